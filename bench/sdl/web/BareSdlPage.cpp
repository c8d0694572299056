// The floor for the page's start: a bare SDL program built to WebAssembly as the game is
// (the same libraries, flags and server), which opens its canvas, presents one cleared frame
// and tells the page when. bench/web/figures.mjs times both from navigation.

#include <SDL.h>
#include <emscripten.h>

namespace {

SDL_Renderer* renderer = nullptr;

void frame() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    EM_ASM(if (!Module.firstFrameAt) Module.firstFrameAt = performance.now(););
}

}  // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          450, 710, SDL_WINDOW_RESIZABLE);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr)
        return 1;
    emscripten_set_main_loop(frame, 0, 1);
    return 0;
}

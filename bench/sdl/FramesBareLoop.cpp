// The floor a moving frame is measured against: a bare SDL program that clears and presents
// a frame 60 times a second in a window, on the renderer the game would pick (vsync where
// the display paces, else a sleep to each frame boundary), drawing nothing else.
//
//   bench_frames_bare [--size WxH] [--seconds S] [--copy]
//
// With --copy each frame also copies a window-sized texture over the window, unblended: what
// showing a picture kept between frames costs at the least.

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

struct Options {
    int width = 450;
    int height = 710;
    double seconds = 10;
    bool copy = false;
};

Options readOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--size") == 0 && hasValue) {
            std::sscanf(argv[++i], "%dx%d", &options.width, &options.height);
        } else if (std::strcmp(argv[i], "--seconds") == 0 && hasValue) {
            options.seconds = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--copy") == 0) {
            options.copy = true;
        }
    }
    return options;
}

// A window-sized target texture filled once, or null.
SDL_Texture* keptPicture(SDL_Renderer* renderer, int width, int height) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture || SDL_SetRenderTarget(renderer, texture) != 0)
        return texture;
    SDL_SetRenderDrawColor(renderer, 40, 90, 140, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderTarget(renderer, nullptr);
    return texture;
}

int run(const Options& options) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_Window* window =
        SDL_CreateWindow("Bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window
            ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
            : nullptr;
    if (!renderer)
        return 1;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    // As the game's loop: the software renderer claims vsync but presents at once.
    const bool paced =
        (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    SDL_GetRendererOutputSize(renderer, &pixelWidth, &pixelHeight);
    SDL_Texture* kept = options.copy ? keptPicture(renderer, pixelWidth, pixelHeight) : nullptr;
    if (options.copy && !kept)
        return 1;
    if (kept)
        SDL_SetTextureBlendMode(kept, SDL_BLENDMODE_NONE);

    using Clock = std::chrono::steady_clock;
    const auto frame =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(options.seconds));
    auto next = Clock::now();
    bool quit = false;
    while (!quit && Clock::now() < end) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            quit = quit || event.type == SDL_QUIT;
        if (!paced) {
            next = std::max(next + frame, Clock::now());
            std::this_thread::sleep_until(next);
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        if (kept)
            SDL_RenderCopy(renderer, kept, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }
    if (kept)
        SDL_DestroyTexture(kept);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int code = run(readOptions(argc, argv));
    if (code != 0)
        std::fprintf(stderr, "bare: %s\n", SDL_GetError());
    return code;
}

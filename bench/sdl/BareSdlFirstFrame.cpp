// The floor for cold start: a bare SDL program that presents one cleared frame and quits,
// in a window (default) or, with --headless, on a software renderer over a surface. With
// --audio it also opens an audio device the way the game's mixer does, since closing one
// waits for its last buffers to drain. With --idle SECONDS it presents that frame in a window
// and then, for that long, only polls events at 60 frames a second and draws nothing: the
// floor for what a still window may cost.

#include <SDL.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

void silence(void* /*user*/, Uint8* stream, int length) {
    std::memset(stream, 0, static_cast<std::size_t>(length));
}

SDL_AudioDeviceID openAudio() {
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = silence;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device != 0)
        SDL_PauseAudioDevice(device, 0);
    return device;
}

// Clears, presents and destroys the renderer; false when there is none.
bool presentBlackFrame(SDL_Renderer* renderer) {
    if (!renderer)
        return false;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_DestroyRenderer(renderer);
    return true;
}

int presentInWindow(bool audio) {
    if (SDL_Init(SDL_INIT_VIDEO | (audio ? SDL_INIT_AUDIO : 0)) != 0)
        return 1;
    const SDL_AudioDeviceID device = audio ? openAudio() : 0;
    if (audio && device == 0)
        return 1;
    SDL_Window* window = SDL_CreateWindow("Bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          450, 710, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!presentBlackFrame(renderer))
        return 1;
    SDL_DestroyWindow(window);
    if (device != 0)
        SDL_CloseAudioDevice(device);
    SDL_Quit();
    return 0;
}

// Polls events to the frame boundary, as the game's loop does, for `seconds`.
int idleInWindow(double seconds) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_Window* window = SDL_CreateWindow("Bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          450, 710, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer)
        return 1;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    using Clock = std::chrono::steady_clock;
    const auto frame =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(seconds));
    auto next = Clock::now();
    bool quit = false;
    while (!quit && Clock::now() < end) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            quit = quit || event.type == SDL_QUIT;
        next += frame;
        std::this_thread::sleep_until(next);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

int presentOffscreen() {
    if (SDL_Init(SDL_INIT_EVENTS) != 0)
        return 1;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 720, 1136, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!presentBlackFrame(renderer))
        return 1;
    SDL_FreeSurface(surface);
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    bool headless = false;
    bool audio = false;
    double idle = 0;
    for (int i = 1; i < argc; ++i) {
        headless = headless || std::strcmp(argv[i], "--headless") == 0;
        audio = audio || std::strcmp(argv[i], "--audio") == 0;
        if (std::strcmp(argv[i], "--idle") == 0 && i + 1 < argc)
            idle = std::atof(argv[++i]);
    }
    const int code = idle > 0   ? idleInWindow(idle)
                     : headless ? presentOffscreen()
                                : presentInWindow(audio);
    if (code != 0)
        std::fprintf(stderr, "bare: %s\n", SDL_GetError());
    return code;
}

#include "engine/backends/sdl/SdlDisplay.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace lark {

namespace {

constexpr Size kDesign = ViewTransform::kDesignSize;
// The window size we like on a desktop: design height 1136 shown at 710 pixels.
constexpr int kPreferredWindowHeight = 710;

bool fail(std::string* error, std::string_view what) {
    if (error)
        *error = std::string(what) + ": " + SDL_GetError();
    return false;
}

// The largest design-shaped window up to the preferred height that fits the usable desktop.
SDL_Point defaultWindowSize() {
    SDL_Rect usable{0, 0, 0, 0};
    int height = kPreferredWindowHeight;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        const int margin = usable.h / 10;
        height = std::min(height, usable.h - margin);
        const int widthLimit = usable.w - usable.w / 10;
        height = std::min(height, static_cast<int>(widthLimit * kDesign.height / kDesign.width));
    }
    height = std::max(height, 100);
    const int width = static_cast<int>(std::lround(height * kDesign.width / kDesign.height));
    return {width, height};
}

// Drivers with no GPU behind them: SDL's software renderer is the fastest there, and its
// window surface must not be uploaded through GL every frame.
bool isSoftwareOnlyDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver)
        return true;
    const std::string_view name(driver);
    return name == "dummy" || name == "offscreen";
}

}  // namespace

std::shared_ptr<SdlDisplay> SdlDisplay::open(const SdlBackendOptions& options, std::string* error) {
    // One press must give one event: no touch-to-mouse or mouse-to-touch echoes.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    std::shared_ptr<SdlDisplay> display(new SdlDisplay());
    const bool ok =
        options.headless ? display->openOffscreen(error) : display->openWindow(options, error);
    if (!ok)
        return nullptr;
    display->refreshView();
    return display;
}

bool SdlDisplay::openOffscreen(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
        return fail(error, "SDL events");
    subsystems_ = SDL_INIT_EVENTS;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(kDesign.width),
                                              static_cast<int>(kDesign.height), 32,
                                              SDL_PIXELFORMAT_ARGB8888);
    if (!surface_)
        return fail(error, "offscreen surface");
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_)
        return fail(error, "software renderer");
    return true;
}

bool SdlDisplay::openWindow(const SdlBackendOptions& options, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(error, "SDL video");
    subsystems_ = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    SDL_Point size{options.windowWidth, options.windowHeight};
    if (size.x <= 0 || size.y <= 0)
        size = defaultWindowSize();
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    if (!window_)
        return fail(error, "window");

    if (isSoftwareOnlyDriver()) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    } else {
        renderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_)
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_)
        return fail(error, "renderer");
    // The software renderer claims vsync but presents at once, so only a GPU paces frames.
    SDL_RendererInfo info;
    vsync_ = SDL_GetRendererInfo(renderer_, &info) == 0 &&
             (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 &&
             (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    return true;
}

void SdlDisplay::refreshView() {
    int pixelWidth = 0;
    int pixelHeight = 0;
    if (SDL_GetRendererOutputSize(renderer_, &pixelWidth, &pixelHeight) != 0)
        return;
    view_ = ViewTransform(Size{static_cast<float>(pixelWidth), static_cast<float>(pixelHeight)});
    pixelsPerPoint_ = {1, 1};
    if (!window_)
        return;
    int pointWidth = 0;
    int pointHeight = 0;
    SDL_GetWindowSize(window_, &pointWidth, &pointHeight);
    if (pointWidth > 0 && pointHeight > 0) {
        pixelsPerPoint_ = {static_cast<float>(pixelWidth) / static_cast<float>(pointWidth),
                           static_cast<float>(pixelHeight) / static_cast<float>(pointHeight)};
    }
}

SdlDisplay::~SdlDisplay() {
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (surface_)
        SDL_FreeSurface(surface_);
    if (window_)
        SDL_DestroyWindow(window_);
    if (subsystems_)
        SDL_QuitSubSystem(subsystems_);
}

}  // namespace lark

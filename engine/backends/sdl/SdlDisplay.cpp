#include "engine/backends/sdl/SdlDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "engine/backends/sdl/PngFile.h"
#include "engine/services/Log.h"

namespace lark {

namespace {

constexpr Size kDesign = ViewTransform::kDesignSize;
// The window size we like on a desktop: design height 1136 shown at 710 pixels.
constexpr int kPreferredWindowHeight = 710;
// How long a window manager may take to give the window the whole screen.
constexpr Uint64 kFullscreenGrantMs = 500;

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

// True when the renderer's OpenGL draws on the CPU (Mesa's llvmpipe and softpipe, ...). There
// a texture copied over the window costs several times what presenting does, while SDL's
// software renderer keeps the window's pixels and draws only what changed.
bool openGlOnTheCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
        std::string_view(info.name).substr(0, 6) != "opengl")
        return false;
    // The renderer's context is current once it is made.
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    if (name == nullptr)
        return false;
    const std::string_view gl(reinterpret_cast<const char*>(name));
    for (const std::string_view cpu :
         {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"}) {
        if (gl.find(cpu) != std::string_view::npos) {
            log("window", "OpenGL draws on the CPU here (" + std::string(gl) +
                              "): drawing with SDL's software renderer");
            return true;
        }
    }
    return false;
}

// Every video driver that shows a window on a screen, best first, as SDL_VIDEODRIVER lists
// them. Left to itself SDL falls back to its offscreen driver when no display answers,
// and the game would run on, invisible. Wayland is left out when it cannot be reached at
// all, as asking for it then only prints an error of its own.
std::string screenDrivers() {
    const bool waylandReachable =
        std::getenv("WAYLAND_DISPLAY") != nullptr || std::getenv("XDG_RUNTIME_DIR") != nullptr;
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string_view name = SDL_GetVideoDriver(i);
        if (name == "offscreen" || name == "dummy" || name == "evdev" ||
            (name == "wayland" && !waylandReachable))
            continue;
        if (!list.empty())
            list += ',';
        list += name;
    }
    return list;
}

// Opens video on a screen; a driver asked for by name (tests ask for "dummy") is used as is.
bool initScreenVideo() {
    if (SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr)
        return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    const std::string drivers = screenDrivers();
    if (drivers.empty()) {
        SDL_SetError("no video driver that shows a window");
        return false;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    const bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return ok;
}

// The desktop matches a window with its menu entry by this name. SDL reads it from the
// environment once, as its video starts.
void useWindowClass(const std::string& name) {
    if (name.empty())
        return;
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", name.c_str(), 1);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", name.c_str(), 1);
}

// True when some of the window's rectangle lies on a display that exists now.
bool onSomeDisplay(const WindowPlace& place) {
    const SDL_Rect window{place.x, place.y, place.width, place.height};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_HasIntersection(&window, &bounds))
            return true;
    }
    return false;
}

}  // namespace

std::shared_ptr<SdlDisplay> SdlDisplay::open(const SdlBackendOptions& options, std::string* error,
                                             bool* noDisplay) {
    if (noDisplay)
        *noDisplay = false;
    // One press must give one event: no touch-to-mouse or mouse-to-touch echoes.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    std::shared_ptr<SdlDisplay> display(new SdlDisplay());
    const bool ok = options.headless ? display->openOffscreen(error)
                                     : display->openWindow(options, error, noDisplay);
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

bool SdlDisplay::openWindow(const SdlBackendOptions& options, std::string* error, bool* noDisplay) {
    useWindowClass(options.windowClass);
    askServer_ = options.askServer;
    if (!initScreenVideo()) {
        if (noDisplay)
            *noDisplay = true;
        return fail(error, "no display to open a window on");
    }
    subsystems_ = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    placeFile_ = options.placeFile;
    const std::optional<WindowPlace> kept =
        placeFile_.empty() ? std::nullopt : readWindowPlace(placeFile_);
    SDL_Point size{options.windowWidth, options.windowHeight};
    if (size.x <= 0 || size.y <= 0)
        size = kept ? SDL_Point{kept->width, kept->height} : defaultWindowSize();
    SDL_Point at{static_cast<int>(SDL_WINDOWPOS_CENTERED),
                 static_cast<int>(SDL_WINDOWPOS_CENTERED)};
    // A place on a monitor that has gone since would leave the window out of sight.
    if (kept && onSomeDisplay({kept->x, kept->y, size.x, size.y, false}))
        at = {kept->x, kept->y};
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow(options.title.c_str(), at.x, at.y, size.x, size.y, flags);
    if (!window_)
        return fail(error, "window");
    showIcon(options.iconPath);
    noteWindowedPlace();
    if (kept && kept->fullscreen)
        toggleFullscreen();

    renderer_ =
        isSoftwareOnlyDriver()
            ? nullptr
            : SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // A render driver asked for by name is used as is.
    if (renderer_ && SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr && openGlOnTheCpu(renderer_)) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (!renderer_) {
        // The window's pixels go straight to the display, never through OpenGL.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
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
    const Size output{static_cast<float>(pixelWidth), static_cast<float>(pixelHeight)};
    if (!window_) {
        view_ = ViewTransform(output);
        return;
    }
    if (output != view_.windowSize()) {
        view_ = ViewTransform(output, kDesign, ViewFit::Bars);
        // Nothing drawn may spill into the bars; clearing ignores this and blacks them.
        const std::optional<SDL_Rect> clip = pictureClip();
        SDL_RenderSetClipRect(renderer_, clip ? &*clip : nullptr);
    }
    int pointWidth = 0;
    int pointHeight = 0;
    SDL_GetWindowSize(window_, &pointWidth, &pointHeight);
    if (pointWidth > 0 && pointHeight > 0) {
        pixelsPerPoint_ = {static_cast<float>(pixelWidth) / static_cast<float>(pointWidth),
                           static_cast<float>(pixelHeight) / static_cast<float>(pointHeight)};
    }
}

std::optional<SDL_Rect> SdlDisplay::pictureClip() const {
    const Vec2 origin = view_.pictureOrigin();
    const Size picture = view_.pictureSize();
    if (!window_ || picture == view_.windowSize())
        return std::nullopt;
    return SDL_Rect{static_cast<int>(origin.x), static_cast<int>(origin.y),
                    static_cast<int>(picture.width), static_cast<int>(picture.height)};
}

void SdlDisplay::noteWindowedPlace() {
    if (!window_ || fullscreen())
        return;
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
}

bool SdlDisplay::fullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlDisplay::showIcon(const std::string& path) {
    if (path.empty())
        return;
    SDL_Surface* icon = readPng(path);
    if (!icon) {
        log("window", "cannot read the window's icon " + path);
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
    hasIcon_ = true;
}

void SdlDisplay::toggleFullscreen() {
    if (!window_)
        return;
    if (fullscreen()) {
        backToWindow();
    } else {
        noteWindowedPlace();
        // The desktop's own mode: no mode switch, the game keeps its shape with bars.
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        if (!fullscreenGranted({windowed_.width, windowed_.height})) {
            log("window", "full screen was not granted; staying in the window");
            backToWindow();
        }
    }
    refreshView();
}

void SdlDisplay::backToWindow() {
    SDL_SetWindowFullscreen(window_, 0);
    // Not every window manager gives the old window back by itself.
    SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
}

// SDL records full screen as soon as it is asked for, at the screen's size. Only the display
// server knows whether the window really grew: without a window manager it keeps its size,
// and a picture drawn for the whole screen shows a slice of itself.
bool SdlDisplay::fullscreenGranted(SDL_Point windowed) {
    std::optional<ServerWindow> server = askServer_ ? askServer_(window_) : std::nullopt;
    if (!server)
        return true;
    if (!server->managed)
        return false;
    SDL_Point asked{0, 0};
    SDL_GetWindowSize(window_, &asked.x, &asked.y);
    // The size asked for, or any other the manager chose over the window's own.
    const auto took = [&] {
        return (server->width == asked.x && server->height == asked.y) ||
               server->width != windowed.x || server->height != windowed.y;
    };
    const Uint64 deadline = SDL_GetTicks64() + kFullscreenGrantMs;
    while (!took() && SDL_GetTicks64() < deadline) {
        SDL_Delay(10);
        server = askServer_(window_);
        if (!server)
            return true;
    }
    return took();
}

SdlDisplay::~SdlDisplay() {
    if (window_ && !placeFile_.empty()) {
        noteWindowedPlace();
        WindowPlace place = windowed_;
        place.fullscreen = fullscreen();
        writeWindowPlace(placeFile_, place);
    }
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

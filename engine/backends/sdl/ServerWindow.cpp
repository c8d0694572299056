/*
 * Asks the X server for a window's size and whether a window manager runs, calling Xlib through
 * pointers looked up at run time. askX11Server has SDL confirm that the window is on X11, fills
 * the function table, then reads the attributes, whose root window hasWindowManager needs. Builds
 * without SDL's X11 driver always answer none.
 */
#include "engine/backends/sdl/ServerWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace lark {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// The few X library calls the question needs, found in the copy SDL has already loaded.
struct XLibrary {
    decltype(&XGetWindowAttributes) getWindowAttributes = nullptr;
    decltype(&XInternAtom) internAtom = nullptr;
    decltype(&XGetWindowProperty) getWindowProperty = nullptr;
    decltype(&XFree) free = nullptr;
};

template <typename Function>
bool find(void* library, const char* name, Function* out) {
    *out = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
    return *out != nullptr;
}

// A window manager that follows the desktop conventions (the only kind SDL asks for full
// screen) names its check window on the root window.
bool hasWindowManager(const XLibrary& x, Display* display, Window root) {
    // True means "only if it exists": None says no client has ever named this atom, so the
    // property cannot be set.
    const Atom check = x.internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    // Offset 0 and length 1 ask for a single window id. A missing property still returns Success,
    // but with type None and count 0, hence the three checks below.
    const bool read = x.getWindowProperty(display, root, check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &left, &data) == Success;
    if (data)
        x.free(data);
    return read && type == XA_WINDOW && count == 1;
}

}  // namespace

std::optional<ServerWindow> askX11Server(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads this version to know the struct's layout, so it must be set before the call.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    void* library = SDL_LoadObject("libX11.so.6");
    if (!library)
        return std::nullopt;
    XLibrary x;
    std::optional<ServerWindow> answer;
    XWindowAttributes attributes{};
    // The chain stops at the first function not found, so a null pointer is never called.
    if (find(library, "XGetWindowAttributes", &x.getWindowAttributes) &&
        find(library, "XInternAtom", &x.internAtom) &&
        find(library, "XGetWindowProperty", &x.getWindowProperty) &&
        find(library, "XFree", &x.free) &&
        x.getWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) != 0) {
        answer = ServerWindow{attributes.width, attributes.height,
                              hasWindowManager(x, info.info.x11.display, attributes.root)};
    }
    SDL_UnloadObject(library);
    return answer;
}

#else

std::optional<ServerWindow> askX11Server(SDL_Window*) {
    return std::nullopt;
}

#endif

}  // namespace lark

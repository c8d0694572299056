#include "engine/backends/sdl/SdlInputMapper.h"

namespace lark {

namespace {

InputEvent touch(InputEvent::Kind kind, int id, Vec2 position) {
    InputEvent event;
    event.kind = kind;
    event.touchId = id;
    event.position = position;
    return event;
}

InputEvent simple(InputEvent::Kind kind) {
    InputEvent event;
    event.kind = kind;
    return event;
}

// The centre of the pixel the mouse points at.
Vec2 mousePosition(int x, int y, const ViewTransform& view, Vec2 pixelsPerPoint) {
    return view.toDesign({(static_cast<float>(x) + 0.5f) * pixelsPerPoint.x,
                          (static_cast<float>(y) + 0.5f) * pixelsPerPoint.y});
}

// Window changes after which what the window shows must be drawn again.
bool losesPicture(Uint8 windowEvent) {
    switch (windowEvent) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return true;
        default:
            return false;
    }
}

}  // namespace

KeyCode keyCodeFor(SDL_Scancode scancode) {
    switch (scancode) {
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_BACKSPACE:
        case SDL_SCANCODE_AC_BACK:
            return KeyCode::Back;
        case SDL_SCANCODE_MENU:
        case SDL_SCANCODE_APPLICATION:
            return KeyCode::Menu;
        default:
            return KeyCode::Other;
    }
}

void SdlInputMapper::map(const SDL_Event& event, const ViewTransform& view, Vec2 pixelsPerPoint,
                         std::vector<InputEvent>& out) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            mapMouse(event, view, pixelsPerPoint, out);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            mapFinger(event.tfinger, event.type, view, out);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key repeats; the game wants one Back per press.
            if (event.key.repeat)
                break;
            InputEvent key = simple(event.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown
                                                              : InputEvent::Kind::KeyUp);
            key.key = keyCodeFor(event.key.keysym.scancode);
            out.push_back(key);
            break;
        }
        case SDL_QUIT:
            out.push_back(simple(InputEvent::Kind::Quit));
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                forgetTouches();
                out.push_back(simple(InputEvent::Kind::FocusLost));
            } else if (losesPicture(event.window.event)) {
                out.push_back(simple(InputEvent::Kind::Exposed));
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            out.push_back(simple(InputEvent::Kind::Exposed));
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            forgetTouches();
            out.push_back(simple(InputEvent::Kind::FocusLost));
            break;
        default:
            break;
    }
}

void SdlInputMapper::mapMouse(const SDL_Event& event, const ViewTransform& view,
                              Vec2 pixelsPerPoint, std::vector<InputEvent>& out) {
    // Mouse events SDL made up from a finger would double the finger's own events.
    if (event.type == SDL_MOUSEMOTION) {
        if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseHeld_)
            return;
        out.push_back(touch(InputEvent::Kind::TouchMove, kMouseTouchId,
                            mousePosition(event.motion.x, event.motion.y, view, pixelsPerPoint)));
        return;
    }
    const SDL_MouseButtonEvent& button = event.button;
    if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT)
        return;
    const Vec2 at = mousePosition(button.x, button.y, view, pixelsPerPoint);
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        if (mouseHeld_)
            return;
        mouseHeld_ = true;
        out.push_back(touch(InputEvent::Kind::TouchDown, kMouseTouchId, at));
    } else if (mouseHeld_) {
        mouseHeld_ = false;
        out.push_back(touch(InputEvent::Kind::TouchUp, kMouseTouchId, at));
    }
}

int SdlInputMapper::fingerSlot(SDL_FingerID finger) const {
    for (std::size_t i = 0; i < fingers_.size(); ++i) {
        if (fingerDown_[i] && fingers_[i] == finger)
            return static_cast<int>(i);
    }
    return -1;
}

void SdlInputMapper::mapFinger(const SDL_TouchFingerEvent& finger, Uint32 type,
                               const ViewTransform& view, std::vector<InputEvent>& out) {
    // Finger positions come normalised to the window, 0..1 each way.
    const Size window = view.windowSize();
    const Vec2 at = view.toDesign({finger.x * window.width, finger.y * window.height});
    int slot = fingerSlot(finger.fingerId);
    if (type == SDL_FINGERDOWN) {
        if (slot >= 0)
            return;
        for (slot = 0; slot < static_cast<int>(fingers_.size()) && fingerDown_[slot]; ++slot) {
        }
        if (slot == static_cast<int>(fingers_.size())) {
            fingers_.push_back(finger.fingerId);
            fingerDown_.push_back(true);
        }
        fingers_[slot] = finger.fingerId;
        fingerDown_[slot] = true;
        out.push_back(touch(InputEvent::Kind::TouchDown, slot + 1, at));
        return;
    }
    if (slot < 0)
        return;
    if (type == SDL_FINGERUP) {
        fingerDown_[slot] = false;
        out.push_back(touch(InputEvent::Kind::TouchUp, slot + 1, at));
    } else {
        out.push_back(touch(InputEvent::Kind::TouchMove, slot + 1, at));
    }
}

void SdlInputMapper::forgetTouches() {
    mouseHeld_ = false;
    fingers_.clear();
    fingerDown_.clear();
}

}  // namespace lark

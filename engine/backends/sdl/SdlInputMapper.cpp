/*
 * Sorts each SDL event by type and appends at most one engine event for it to the caller's list,
 * so mouse and fingers reach the game as the same kinds of touch events. Positions are brought to
 * window pixels first and then through the view to design space. Held buttons, held fingers and
 * keys claimed by the window are remembered between calls, which is how a move or release is
 * matched to its press. Losing focus or going to the background drops the held touches before the
 * game is told. Only a key press can ask something of the window; that request is returned instead
 * of being queued.
 */
#include "engine/backends/sdl/SdlInputMapper.h"

#include <algorithm>

namespace lark {

namespace {

// Left button and fingers rely on the default button; only the right button and the wheel name
// their own.
InputEvent touch(InputEvent::Kind kind, int id, Vec2 position,
                 PointerButton button = PointerButton::Primary) {
    InputEvent event;
    event.kind = kind;
    event.touchId = id;
    event.position = position;
    event.button = button;
    return event;
}

InputEvent simple(InputEvent::Kind kind) {
    InputEvent event;
    event.kind = kind;
    return event;
}

// The centre of the pixel the mouse points at.
Vec2 mousePosition(int x, int y, const ViewTransform& view, Vec2 pixelsPerPoint) {
    // The half is added in window points, before scaling: at 2 pixels per point, x = 10 becomes
    // 21, the middle of the two pixels that point spans.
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
        // SDL sends this for every change of size, whether made by the user or by the program, so
        // SDL_WINDOWEVENT_RESIZED need not be listed as well.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return true;
        default:
            return false;
    }
}

// F11, or Alt with either Enter, switches full screen on and off.
bool isFullscreenKey(const SDL_Keysym& keysym) {
    const bool enter =
        keysym.scancode == SDL_SCANCODE_RETURN || keysym.scancode == SDL_SCANCODE_KP_ENTER;
    // F11 counts whatever modifiers are held, while Enter counts only if Alt is down in this very
    // event.
    return keysym.scancode == SDL_SCANCODE_F11 || (enter && (keysym.mod & KMOD_ALT) != 0);
}

}  // namespace

KeyCode keyCodeFor(const SDL_Keysym& keysym) {
    // Letters are tested before the scancodes, so the layout decides: the key that types "c" gives
    // KeyCode::A + 2 wherever it sits. This relies on KeyCode listing its letters in alphabetical
    // order without gaps.
    if (keysym.sym >= SDLK_a && keysym.sym <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (keysym.sym - SDLK_a));
    switch (keysym.scancode) {
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_BACKSPACE:
        case SDL_SCANCODE_AC_BACK:
            return KeyCode::Back;
        case SDL_SCANCODE_MENU:
        case SDL_SCANCODE_APPLICATION:
            return KeyCode::Menu;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return KeyCode::Enter;
        case SDL_SCANCODE_LEFT:
            return KeyCode::Left;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::Right;
        case SDL_SCANCODE_UP:
            return KeyCode::Up;
        case SDL_SCANCODE_DOWN:
            return KeyCode::Down;
        default:
            return KeyCode::Other;
    }
}

KeyMods keyModsFor(Uint16 mod) {
    // Lock states such as Caps Lock and Num Lock also arrive in these bits and are left out.
    KeyMods mods;
    mods.shift = (mod & KMOD_SHIFT) != 0;
    mods.ctrl = (mod & KMOD_CTRL) != 0;
    mods.alt = (mod & KMOD_ALT) != 0;
    return mods;
}

WindowRequest SdlInputMapper::map(const SDL_Event& event, const ViewTransform& view,
                                  Vec2 pixelsPerPoint, std::vector<InputEvent>& out) {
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
        case SDL_MOUSEWHEEL:
            mapWheel(event.wheel, view, pixelsPerPoint, out);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return mapKey(event.key, out);
        case SDL_QUIT:
            out.push_back(simple(InputEvent::Kind::Quit));
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Forgotten first, so a button or finger still held gives no further move or up
                // until it is pressed anew.
                forgetTouches();
                out.push_back(simple(InputEvent::Kind::FocusLost));
            } else if (losesPicture(event.window.event)) {
                out.push_back(simple(InputEvent::Kind::Exposed));
            }
            break;
        // The window may be untouched here, but what was drawn into render targets is gone, so a
        // redraw is asked for in the same way.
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
    return WindowRequest::None;
}

WindowRequest SdlInputMapper::mapKey(const SDL_KeyboardEvent& key, std::vector<InputEvent>& out) {
    // A held key repeats; the game wants one Back per press.
    if (key.repeat)
        return WindowRequest::None;
    // Presses are remembered by scancode because the modifiers, and with them the answer of
    // isFullscreenKey, can differ by the time the key is released.
    const SDL_Scancode scancode = key.keysym.scancode;
    if (key.type == SDL_KEYDOWN && isFullscreenKey(key.keysym)) {
        if (std::find(windowKeysDown_.begin(), windowKeysDown_.end(), scancode) ==
            windowKeysDown_.end())
            windowKeysDown_.push_back(scancode);
        return WindowRequest::ToggleFullscreen;
    }
    // A release follows its press: Alt let go first still keeps Enter's from the game, and
    // an Enter the game saw pressed is seen released even with Alt down by then.
    if (key.type == SDL_KEYUP &&
        (std::erase(windowKeysDown_, scancode) > 0 || scancode == SDL_SCANCODE_F11))
        return WindowRequest::None;
    InputEvent event =
        simple(key.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp);
    event.key = keyCodeFor(key.keysym);
    event.mods = keyModsFor(key.keysym.mod);
    out.push_back(event);
    return WindowRequest::None;
}

void SdlInputMapper::mapWheel(const SDL_MouseWheelEvent& wheel, const ViewTransform& view,
                              Vec2 pixelsPerPoint, std::vector<InputEvent>& out) {
    if (wheel.which == SDL_TOUCH_MOUSEID)
        return;
    // A flipped direction means SDL reports the turn with its sign reversed, so -1.5 becomes 1.5.
    // The precise value keeps the fractions of a step that fine wheels and touchpads send.
    const float steps =
        wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.preciseY : wheel.preciseY;
    // A sideways turn alone says nothing the game takes.
    if (steps == 0)
        return;
    InputEvent event = touch(InputEvent::Kind::Wheel, kWheelTouchId,
                             mousePosition(wheel.mouseX, wheel.mouseY, view, pixelsPerPoint),
                             PointerButton::Wheel);
    event.wheelSteps = steps;
    out.push_back(event);
}

void SdlInputMapper::mapMouse(const SDL_Event& event, const ViewTransform& view,
                              Vec2 pixelsPerPoint, std::vector<InputEvent>& out) {
    // Mouse events SDL made up from a finger would double the finger's own events.
    if (event.type == SDL_MOUSEMOTION) {
        // Movement counts only while the left button is held; plain hovering and right drags yield
        // nothing.
        if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseHeld_)
            return;
        out.push_back(touch(InputEvent::Kind::TouchMove, kMouseTouchId,
                            mousePosition(event.motion.x, event.motion.y, view, pixelsPerPoint)));
        return;
    }
    const SDL_MouseButtonEvent& button = event.button;
    if (button.which == SDL_TOUCH_MOUSEID)
        return;
    // Points at the flag of whichever button this is, so both share the press and release logic
    // below.
    bool* held = nullptr;
    int id = kMouseTouchId;
    PointerButton which = PointerButton::Primary;
    if (button.button == SDL_BUTTON_LEFT) {
        held = &mouseHeld_;
    } else if (button.button == SDL_BUTTON_RIGHT) {
        // Only its down and up: a right drag moves nothing.
        held = &rightHeld_;
        id = kRightButtonTouchId;
        which = PointerButton::Secondary;
    } else {
        // Middle and extra buttons are dropped before any state changes.
        return;
    }
    const Vec2 at = mousePosition(button.x, button.y, view, pixelsPerPoint);
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        // A second down without an up between is ignored, so the game sees downs and ups of one id
        // strictly in turn.
        if (*held)
            return;
        *held = true;
        out.push_back(touch(InputEvent::Kind::TouchDown, id, at, which));
    } else if (*held) {
        *held = false;
        out.push_back(touch(InputEvent::Kind::TouchUp, id, at, which));
    }
}

int SdlInputMapper::fingerSlot(SDL_FingerID finger) const {
    for (std::size_t i = 0; i < fingers_.size(); ++i) {
        // A lifted finger's id stays in its slot, so the flag must be checked too; otherwise a
        // stale entry could match.
        if (fingerDown_[i] && fingers_[i] == finger)
            return static_cast<int>(i);
    }
    return -1;
}

void SdlInputMapper::mapFinger(const SDL_TouchFingerEvent& finger, Uint32 type,
                               const ViewTransform& view, std::vector<InputEvent>& out) {
    // Finger positions come normalised to the window, 0..1 each way.
    const Size window = view.windowSize();
    // Scaled by the window's size in pixels, so pixelsPerPoint has no part here: 0.5 across an 800
    // pixel window is 400.
    const Vec2 at = view.toDesign({finger.x * window.width, finger.y * window.height});
    int slot = fingerSlot(finger.fingerId);
    if (type == SDL_FINGERDOWN) {
        if (slot >= 0)
            return;
        // Takes the lowest free slot. With touches 1 and 2 down, lifting the first and pressing
        // another finger gives the newcomer id 1, while the other keeps 2.
        for (slot = 0; slot < static_cast<int>(fingers_.size()) && fingerDown_[slot]; ++slot) {
        }
        if (slot == static_cast<int>(fingers_.size())) {
            // Both lists grow together, as a slot indexes the two alike.
            fingers_.push_back(finger.fingerId);
            fingerDown_.push_back(true);
        }
        fingers_[slot] = finger.fingerId;
        fingerDown_[slot] = true;
        out.push_back(touch(InputEvent::Kind::TouchDown, slot + 1, at));
        return;
    }
    // The press was never seen or has been forgotten, so its moves and release are dropped.
    if (slot < 0)
        return;
    if (type == SDL_FINGERUP) {
        // Only the flag is cleared: erasing the entry would shift later slots and change the ids
        // of fingers still down.
        fingerDown_[slot] = false;
        out.push_back(touch(InputEvent::Kind::TouchUp, slot + 1, at));
    } else {
        out.push_back(touch(InputEvent::Kind::TouchMove, slot + 1, at));
    }
}

// Sends no ups itself; the callers queue FocusLost right after, which has to end the presses for
// the game. Finger ids start from 1 again afterwards.
void SdlInputMapper::forgetTouches() {
    mouseHeld_ = false;
    rightHeld_ = false;
    fingers_.clear();
    fingerDown_.clear();
}

}  // namespace lark

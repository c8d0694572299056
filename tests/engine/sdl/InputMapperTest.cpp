/*
 * Feeds hand-built SDL events to SdlInputMapper and checks what comes out on two paths: the engine
 * events that map appends to a vector, and the window request it returns. Small builders make the
 * SDL events, tables of named cases string them together, and a summary turns the resulting events
 * into one line of text to compare. The mapper remembers held presses, finger ids and keys between
 * calls, so the order of events within a case matters and every case starts with a new mapper. The
 * cases cover press sequences, key codes with modifiers, full-screen keys and positions in design
 * space.
 */
#include "engine/backends/sdl/SdlInputMapper.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace lark {
namespace {

using Kind = InputEvent::Kind;

// By default a left button of a real mouse. Passing SDL_TOUCH_MOUSEID as which makes it the mouse
// event SDL synthesizes from a finger, which the mapper has to drop or the finger would press
// twice.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The held-button state of the motion event is not filled in, so the mapper can tell a drag from a
// hover only by the button events it saw before.
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1 with y down, unlike the mouse's
// whole coordinates. The id may be any number; the mapper turns it into a small touch id.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Leaves the key symbol unset, so the Back keys in the scripted sequences can be recognised only
// by their scancode.
SDL_Event key(Uint32 type, SDL_Scancode scancode, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.keysym.scancode = scancode;
    e.key.repeat = repeat;
    return e;
}

// Takes place and symbol separately, so a case can describe a keyboard layout where the two
// disagree.
SDL_Event keyWith(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod) {
    SDL_Event e = key(type, scancode);
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

// Sets only the vertical turn, so a preciseY of 0 stands for a purely sideways one. The pointer
// position travels in the event itself, so no motion event has to come first.
SDL_Event wheel(float preciseY, int x, int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL,
                Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.which = which;
    e.wheel.preciseY = preciseY;
    // The cast cuts towards zero, so -0.25 becomes 0 and 2.5 becomes 2. A mapper reading this
    // whole-step field instead of preciseY would lose the small turns and fail the wheel cases.
    e.wheel.y = static_cast<Sint32>(preciseY);
    e.wheel.direction = direction;
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    return e;
}

// All window events share one SDL type; what happened is in the inner event field, which is why
// these need a builder apart from simpleEvent.
SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// For events whose type says everything, such as quitting or a reset of the renderer.
SDL_Event simpleEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

SDL_Event quit() {
    return simpleEvent(SDL_QUIT);
}

// "down0 move0 up0" style summary: kind and touch id, one word per event; "right" before a
// touch of the right button, and a wheel turn's steps after it.
std::string summary(const std::vector<InputEvent>& events) {
    // Stays empty when there are no events, which is how a script shows that its input was
    // dropped. Positions and modifiers are left out and have tests of their own.
    std::string out;
    for (const InputEvent& e : events) {
        if (!out.empty())
            out += ' ';
        // Written for any kind of event that carries the secondary button, so a right-button mark
        // on a wrong event, such as a focus loss, would show up as a mismatch.
        if (e.button == PointerButton::Secondary)
            out += "right:";
        // There is no default branch: a kind added to the engine without a case here would leave
        // no word, only the separating space.
        switch (e.kind) {
            case Kind::TouchDown:
                out += "down" + std::to_string(e.touchId);
                break;
            case Kind::TouchMove:
                out += "move" + std::to_string(e.touchId);
                break;
            case Kind::TouchUp:
                out += "up" + std::to_string(e.touchId);
                break;
            case Kind::TouchCancel:
                out += "cancel" + std::to_string(e.touchId);
                break;
            case Kind::Wheel: {
                // A stream prints 1 as "1" and -0.25 as "-0.25", where std::to_string would pad
                // them to six decimals and break the expected texts.
                std::ostringstream turn;
                turn << "wheel" << e.touchId << "x" << e.wheelSteps;
                out += turn.str();
                break;
            }
            case Kind::KeyDown:
                // Only Back is told apart; Enter, Tab and letters all read "keyDown". Exact key
                // codes are checked by the table of key cases.
                out += e.key == KeyCode::Back ? "backDown" : "keyDown";
                break;
            case Kind::KeyUp:
                out += e.key == KeyCode::Back ? "backUp" : "keyUp";
                break;
            case Kind::Quit:
                out += "quit";
                break;
            case Kind::FocusLost:
                out += "focusLost";
                break;
            case Kind::Exposed:
                out += "exposed";
                break;
        }
    }
    return out;
}

// One sequence played into a single mapper, with the summary it must give as a whole.
struct Script {
    const char* name;
    std::vector<SDL_Event> events;
    std::string expected;
};

TEST(SdlInputMapper, ScriptedSequencesGiveOneEngineEventPerPress) {
    // Touch ids are fixed for the mouse: 0 for the left button, -1 for the right, -2 for the
    // wheel. Fingers count from 1 and take the lowest free id: 900 gets 1, 901 gets 2, and once
    // 900 is lifted 902 gets 1 again. Focus loss gives one focusLost in place of separate ups, and
    // later releases of those presses are dropped. Keys are looser than touches: AC_BACK is
    // released here without having been pressed and still gives backUp.
    const Script scripts[] = {
        {"press drag release",
         {mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), mouseMotion(20, 20),
          mouseButton(SDL_MOUSEBUTTONUP, 20, 20)},
         "down0 move0 up0"},
        {"hover without a press moves nothing", {mouseMotion(5, 5), mouseMotion(6, 6)}, ""},
        {"right button is a press of its own beside the left one, with no moves",
         {mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1),
          mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT), mouseMotion(5, 5),
          mouseButton(SDL_MOUSEBUTTONUP, 5, 5, SDL_BUTTON_RIGHT),
          mouseButton(SDL_MOUSEBUTTONUP, 5, 5)},
         "down0 right:down-1 move0 right:up-1 up0"},
        {"right button alone: a down and an up, however it moves",
         {mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT), mouseMotion(5, 5),
          mouseButton(SDL_MOUSEBUTTONUP, 5, 5, SDL_BUTTON_RIGHT)},
         "right:down-1 right:up-1"},
        {"a right release without its press, and a doubled press, are dropped",
         {mouseButton(SDL_MOUSEBUTTONUP, 1, 1, SDL_BUTTON_RIGHT),
          mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT),
          mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT),
          mouseButton(SDL_MOUSEBUTTONUP, 1, 1, SDL_BUTTON_RIGHT),
          mouseButton(SDL_MOUSEBUTTONUP, 1, 1, SDL_BUTTON_RIGHT)},
         "right:down-1 right:up-1"},
        {"focus loss ends the right press too",
         {mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT),
          windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
          mouseButton(SDL_MOUSEBUTTONUP, 1, 1, SDL_BUTTON_RIGHT)},
         "right:down-1 focusLost"},
        {"the middle button and a right press made up from a finger are not touches",
         {mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_MIDDLE),
          mouseButton(SDL_MOUSEBUTTONUP, 1, 1, SDL_BUTTON_MIDDLE),
          mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT, SDL_TOUCH_MOUSEID),
          mouseButton(SDL_MOUSEBUTTONUP, 1, 1, SDL_BUTTON_RIGHT, SDL_TOUCH_MOUSEID)},
         ""},
        {"wheel steps come from the precise turn, flipped back when the system flips them",
         {wheel(1, 0, 0), wheel(-0.25f, 0, 0), wheel(2.5f, 0, 0, SDL_MOUSEWHEEL_FLIPPED)},
         "wheel-2x1 wheel-2x-0.25 wheel-2x-2.5"},
        {"a sideways turn alone, and a turn made up from a finger, are dropped",
         {wheel(0, 0, 0), wheel(1, 0, 0, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID)},
         ""},
        {"a wheel turn leaves a held press alone",
         {mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1), wheel(1, 3, 3), mouseMotion(2, 2),
          mouseButton(SDL_MOUSEBUTTONUP, 2, 2)},
         "down0 wheel-2x1 move0 up0"},
        {"mouse echo of a finger is dropped",
         {finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f),
          mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          mouseMotion(2, 2, SDL_TOUCH_MOUSEID), finger(SDL_FINGERUP, 77, 0.5f, 0.5f),
          mouseButton(SDL_MOUSEBUTTONUP, 2, 2, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
         "down1 up1"},
        {"two fingers get their own ids, a freed id is reused",
         {finger(SDL_FINGERDOWN, 900, 0.1f, 0.1f), finger(SDL_FINGERDOWN, 901, 0.2f, 0.2f),
          finger(SDL_FINGERMOTION, 901, 0.3f, 0.3f), finger(SDL_FINGERUP, 900, 0.1f, 0.1f),
          finger(SDL_FINGERDOWN, 902, 0.4f, 0.4f), finger(SDL_FINGERUP, 901, 0, 0),
          finger(SDL_FINGERUP, 902, 0, 0)},
         "down1 down2 move2 up1 down1 up2 up1"},
        {"focus loss ends the held press for good",
         {mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f),
          windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), mouseMotion(30, 30),
          mouseButton(SDL_MOUSEBUTTONUP, 30, 30), finger(SDL_FINGERUP, 5, 0.5f, 0.5f)},
         "down0 down1 focusLost"},
        {"a finger lifted that never went down is ignored",
         {finger(SDL_FINGERMOTION, 3, 0, 0), finger(SDL_FINGERUP, 3, 0, 0)},
         ""},
        {"escape backspace and the android back key are all Back; repeats are dropped",
         {key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE), key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, 1),
          key(SDL_KEYUP, SDL_SCANCODE_ESCAPE), key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE),
          key(SDL_KEYUP, SDL_SCANCODE_AC_BACK), key(SDL_KEYDOWN, SDL_SCANCODE_A)},
         "backDown backUp backDown backUp keyDown"},
        {"quit", {quit()}, "quit"},
        {"an uncovered, resized or restored window asks for its picture again; a move does not",
         {windowEvent(SDL_WINDOWEVENT_EXPOSED), windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED),
          windowEvent(SDL_WINDOWEVENT_RESTORED), windowEvent(SDL_WINDOWEVENT_MOVED),
          windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         "exposed exposed exposed"},
        {"lost render targets ask for the picture again",
         {simpleEvent(SDL_RENDER_TARGETS_RESET), simpleEvent(SDL_RENDER_DEVICE_RESET)},
         "exposed exposed"},
    };
    // As large as the design, though any size would do here, since the summary ignores positions.
    const ViewTransform view({720, 1136});
    for (const Script& script : scripts) {
        // New for each script, because some leave something held, such as the backspace that is
        // pressed but not released; an old mapper would carry that into the next script.
        SdlInputMapper mapper;
        std::vector<InputEvent> out;
        // The returned window request is not looked at here; the key tests below check it.
        for (const SDL_Event& e : script.events)
            (void)mapper.map(e, view, {1, 1}, out);
        EXPECT_EQ(summary(out), script.expected) << script.name;
    }
}

// One key, pressed and released with the same modifiers. The same code and modifiers are expected
// on both events.
struct KeyCase {
    const char* name;
    SDL_Scancode scancode;
    SDL_Keycode sym;
    // SDL's raw mask, in which left and right modifiers have separate bits and the lock keys have
    // theirs too.
    Uint16 mod;
    KeyCode expected;
    // What is left after folding: either side or both sides of a modifier give one flag, so
    // KMOD_LALT | KMOD_RALT is just alt.
    KeyMods mods;
};

TEST(SdlInputMapper, KeysAreTheirSymbolsOrPlacesWithTheModifiersHeld) {
    constexpr KeyMods kNone{};
    // Letters go by symbol alone: scancode Y with SDLK_z is Z, and the letter of another alphabet
    // sits at scancode A yet must be Other, so there is no falling back to the key's place. Caps
    // lock, num lock and the GUI key set no flag. A key the game does not know still arrives, as
    // Other with its modifiers, rather than being dropped.
    const KeyCase cases[] = {
        {"a letter", SDL_SCANCODE_A, SDLK_a, KMOD_NONE, KeyCode::A, kNone},
        {"the last letter", SDL_SCANCODE_Z, SDLK_z, KMOD_NONE, KeyCode::Z, kNone},
        // The layout counts: on AZERTY the key in QWERTY's Q place types A.
        {"a letter by its symbol, not its place", SDL_SCANCODE_Q, SDLK_a, KMOD_NONE, KeyCode::A,
         kNone},
        {"Ctrl+Z on QWERTZ", SDL_SCANCODE_Y, SDLK_z, KMOD_LCTRL, KeyCode::Z, {.ctrl = true}},
        {"right-hand Shift and Ctrl",
         SDL_SCANCODE_Z,
         SDLK_z,
         KMOD_RSHIFT | KMOD_RCTRL,
         KeyCode::Z,
         {.shift = true, .ctrl = true}},
        {"both Alts and Shift",
         SDL_SCANCODE_X,
         SDLK_x,
         KMOD_LALT | KMOD_RALT | KMOD_LSHIFT,
         KeyCode::X,
         {.shift = true, .alt = true}},
        {"caps and num lock are no modifiers", SDL_SCANCODE_B, SDLK_b,
         KMOD_CAPS | KMOD_NUM | KMOD_GUI, KeyCode::B, kNone},
        {"a letter of another alphabet", SDL_SCANCODE_A, 0x444, KMOD_NONE, KeyCode::Other, kNone},
        {"tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, KeyCode::Tab, kNone},
        {"shift+tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, KeyCode::Tab, {.shift = true}},
        {"space", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, KeyCode::Space, kNone},
        {"return", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, KeyCode::Enter, kNone},
        {"keypad enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NONE, KeyCode::Enter, kNone},
        {"ctrl+return is the game's",
         SDL_SCANCODE_RETURN,
         SDLK_RETURN,
         KMOD_LCTRL,
         KeyCode::Enter,
         {.ctrl = true}},
        {"left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, KeyCode::Left, kNone},
        {"right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE, KeyCode::Right, kNone},
        {"up", SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, KeyCode::Up, kNone},
        {"down", SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, KeyCode::Down, kNone},
        {"escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, KeyCode::Back, kNone},
        {"backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, KeyCode::Back, kNone},
        {"the android back key", SDL_SCANCODE_AC_BACK, SDLK_AC_BACK, KMOD_NONE, KeyCode::Back,
         kNone},
        {"menu", SDL_SCANCODE_MENU, SDLK_MENU, KMOD_NONE, KeyCode::Menu, kNone},
        {"application", SDL_SCANCODE_APPLICATION, SDLK_APPLICATION, KMOD_NONE, KeyCode::Menu,
         kNone},
        {"a key the game does not know",
         SDL_SCANCODE_F1,
         SDLK_F1,
         KMOD_LSHIFT,
         KeyCode::Other,
         {.shift = true}},
        {"a digit", SDL_SCANCODE_1, SDLK_1, KMOD_NONE, KeyCode::Other, kNone},
    };
    const ViewTransform view({720, 1136});
    for (const KeyCase& c : cases) {
        SdlInputMapper mapper;
        std::vector<InputEvent> out;
        // Both events go through the same mapper, the press first. Neither may ask anything of the
        // window, not even Ctrl+Return, which differs from the full-screen shortcut only by its
        // modifier.
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            EXPECT_EQ(mapper.map(keyWith(type, c.scancode, c.sym, c.mod), view, {1, 1}, out),
                      WindowRequest::None)
                << c.name;
        }
        // An assertion rather than an expectation, since out[0] and out[1] are read next. It ends
        // the whole test, so the rows after a failing one are not run.
        ASSERT_EQ(out.size(), 2u) << c.name;
        EXPECT_EQ(out[0].kind, Kind::KeyDown) << c.name;
        EXPECT_EQ(out[1].kind, Kind::KeyUp) << c.name;
        // The release must carry the code and modifiers as well, not only the press.
        for (const InputEvent& e : out) {
            EXPECT_EQ(e.key, c.expected) << c.name;
            EXPECT_EQ(e.mods, c.mods) << c.name;
        }
    }
}

// Like Script, with a second result beside the summary, since a key may go to the window instead
// of the game.
struct WindowKeyScript {
    const char* name;
    std::vector<SDL_Event> events;
    std::string expected;
    // How many events of the script made map return ToggleFullscreen. Only a fresh press counts:
    // F11 held through two repeats gives 1.
    int toggles;
};

// F11 and Alt+Enter switch full screen and never reach the game as keys; a key's release
// goes where its press went, whichever modifier was let go first.
TEST(SdlInputMapper, FullScreenKeysGoToTheWindowAndTheirReleasesWithThem) {
    // The symbol is passed as 0, so F11 and both Enter keys have to be recognised by scancode
    // here.
    const auto down = [](SDL_Scancode code, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
        SDL_Event e = keyWith(SDL_KEYDOWN, code, 0, mod);
        e.key.repeat = repeat;
        return e;
    };
    // The modifiers are those held at the moment of release, so leaving them out after an
    // Alt+Enter press means that Alt was let go first.
    const auto up = [](SDL_Scancode code, Uint16 mod = KMOD_NONE) {
        return keyWith(SDL_KEYUP, code, 0, mod);
    };
    // The two mixed orders show that the mapper must remember where a press went instead of
    // judging the release by its own modifiers. Return pressed with Alt and released without it
    // gives the game nothing; Return pressed alone and released with Alt gives keyDown and keyUp.
    // Judged by the release alone, the game would get a stray keyUp in the first and be left with
    // a key stuck down in the second.
    const WindowKeyScript scripts[] = {
        {"F11", {down(SDL_SCANCODE_F11), up(SDL_SCANCODE_F11)}, "", 1},
        {"F11 held repeats but toggles once",
         {down(SDL_SCANCODE_F11), down(SDL_SCANCODE_F11, KMOD_NONE, 1),
          down(SDL_SCANCODE_F11, KMOD_NONE, 1), up(SDL_SCANCODE_F11)},
         "",
         1},
        {"Alt+Return and Alt+keypad Enter",
         {down(SDL_SCANCODE_RETURN, KMOD_LALT), up(SDL_SCANCODE_RETURN, KMOD_LALT),
          down(SDL_SCANCODE_KP_ENTER, KMOD_RALT), up(SDL_SCANCODE_KP_ENTER, KMOD_RALT)},
         "",
         2},
        {"Alt let go before Enter: Enter's release stays with the window",
         {down(SDL_SCANCODE_RETURN, KMOD_LALT), up(SDL_SCANCODE_RETURN)},
         "",
         1},
        {"Enter pressed before Alt: the game sees it pressed and released",
         {down(SDL_SCANCODE_RETURN), up(SDL_SCANCODE_RETURN, KMOD_LALT)},
         "keyDown keyUp",
         0},
        {"plain Enter and Alt with another key are the game's",
         {down(SDL_SCANCODE_RETURN), up(SDL_SCANCODE_RETURN), down(SDL_SCANCODE_TAB, KMOD_LALT),
          up(SDL_SCANCODE_TAB, KMOD_LALT)},
         "keyDown keyUp keyDown keyUp",
         0},
    };
    const ViewTransform view({720, 1136});
    for (const WindowKeyScript& script : scripts) {
        SdlInputMapper mapper;
        std::vector<InputEvent> out;
        int toggles = 0;
        for (const SDL_Event& e : script.events) {
            // One call gives both results: it may append to out and it returns the request.
            // Calling map a second time for the same event would change the held keys.
            toggles += mapper.map(e, view, {1, 1}, out) == WindowRequest::ToggleFullscreen ? 1 : 0;
        }
        // Both checks are needed: a shortcut could switch the window and still leak through to the
        // game as a key.
        EXPECT_EQ(summary(out), script.expected) << script.name;
        EXPECT_EQ(toggles, script.toggles) << script.name;
    }
}

// One event and the design position it must land on, for a given window.
struct PositionCase {
    const char* name;
    // In pixels, while mouse events are in points; the next field is the factor between the two on
    // each axis.
    Size window;
    Vec2 pixelsPerPoint;
    SDL_Event event;
    // In design units with y up from the bottom, so a pointer at window y 1135 of 1136 is expected
    // at 0.5.
    Vec2 expected;
};

TEST(SdlInputMapper, PositionsLandInDesignSpaceOnOddAndHighDpiWindows) {
    // Coordinates are taken at the centre of the pixel or point: in a window 451 wide, x 225 means
    // 225.5, exactly half, hence 360 of 720. The finger case needs no such shift, as 0.5 is
    // already the middle. The 333x999 window is far narrower than the design's shape, yet its
    // top-left corner must still be (0, 1136), with no offset for bars at the edges.
    const PositionCase cases[] = {
        // The bottom-left pixel's centre is just inside the design's bottom-left corner.
        {"bottom-left pixel",
         {720, 1136},
         {1, 1},
         mouseButton(SDL_MOUSEBUTTONDOWN, 0, 1135),
         {0.5f, 0.5f}},
        {"top-right pixel",
         {720, 1136},
         {1, 1},
         mouseButton(SDL_MOUSEBUTTONDOWN, 719, 0),
         {719.5f, 1135.5f}},
        {"centre of an odd window",
         {451, 711},
         {1, 1},
         mouseButton(SDL_MOUSEBUTTONDOWN, 225, 355),
         {360, 568}},
        // On a 2x screen the mouse reports points: point 225 is pixels 450..452.
        {"high-DPI centre",
         {902, 1422},
         {2, 2},
         mouseButton(SDL_MOUSEBUTTONDOWN, 225, 355),
         {360, 568}},
        {"finger at the window's middle",
         {451, 711},
         {1, 1},
         finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f),
         {360, 568}},
        {"finger at the top-left", {333, 999}, {1, 1}, finger(SDL_FINGERDOWN, 1, 0, 0), {0, 1136}},
        {"right button, odd window",
         {451, 711},
         {1, 1},
         mouseButton(SDL_MOUSEBUTTONDOWN, 225, 355, SDL_BUTTON_RIGHT),
         {360, 568}},
        {"wheel at the pointer, odd window", {451, 711}, {1, 1}, wheel(1, 225, 355), {360, 568}},
        {"wheel at the pointer, bottom-left pixel",
         {720, 1136},
         {1, 1},
         wheel(1, 0, 1135),
         {0.5f, 0.5f}},
        {"wheel at the pointer, high-DPI", {902, 1422}, {2, 2}, wheel(-1, 225, 355), {360, 568}},
    };
    for (const PositionCase& c : cases) {
        // New for each row, as the rows send presses without releases and an old mapper would
        // still hold the earlier ones.
        SdlInputMapper mapper;
        std::vector<InputEvent> out;
        (void)mapper.map(c.event, ViewTransform(c.window), c.pixelsPerPoint, out);
        // Each event must give exactly one engine event; out[0] below relies on it.
        ASSERT_EQ(out.size(), 1u) << c.name;
        // Half a window pixel of slack, in design units.
        const float slackX = 0.5f * 720 / c.window.width + 0.01f;
        // Grows as the window shrinks, because one window pixel then spans more of the design: at
        // a height of 711 it is 0.5 * 1136 / 711 + 0.01, about 0.81. The 0.01 leaves room for
        // float rounding.
        const float slackY = 0.5f * 1136 / c.window.height + 0.01f;
        EXPECT_NEAR(out[0].position.x, c.expected.x, slackX) << c.name;
        EXPECT_NEAR(out[0].position.y, c.expected.y, slackY) << c.name;
    }
}

}  // namespace
}  // namespace lark

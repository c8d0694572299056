#include "engine/backends/sdl/SdlInputMapper.h"

#include <gtest/gtest.h>

#include <string>

namespace lark {
namespace {

using Kind = InputEvent::Kind;

SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Scancode scancode, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = scancode;
    e.key.repeat = repeat;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event simpleEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

SDL_Event quit() {
    return simpleEvent(SDL_QUIT);
}

// "down0 move0 up0" style summary: kind and touch id, one word per event.
std::string summary(const std::vector<InputEvent>& events) {
    std::string out;
    for (const InputEvent& e : events) {
        if (!out.empty())
            out += ' ';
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
            case Kind::Wheel:
                out += "wheel";
                break;
            case Kind::KeyDown:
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

struct Script {
    const char* name;
    std::vector<SDL_Event> events;
    std::string expected;
};

TEST(SdlInputMapper, ScriptedSequencesGiveOneEngineEventPerPress) {
    const Script scripts[] = {
        {"press drag release",
         {mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), mouseMotion(20, 20),
          mouseButton(SDL_MOUSEBUTTONUP, 20, 20)},
         "down0 move0 up0"},
        {"hover without a press moves nothing", {mouseMotion(5, 5), mouseMotion(6, 6)}, ""},
        {"right button is not a touch",
         {mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT),
          mouseButton(SDL_MOUSEBUTTONUP, 1, 1, SDL_BUTTON_RIGHT)},
         ""},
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
    const ViewTransform view({720, 1136});
    for (const Script& script : scripts) {
        SdlInputMapper mapper;
        std::vector<InputEvent> out;
        for (const SDL_Event& e : script.events)
            mapper.map(e, view, {1, 1}, out);
        EXPECT_EQ(summary(out), script.expected) << script.name;
    }
}

struct PositionCase {
    const char* name;
    Size window;
    Vec2 pixelsPerPoint;
    SDL_Event event;
    Vec2 expected;
};

TEST(SdlInputMapper, PositionsLandInDesignSpaceOnOddAndHighDpiWindows) {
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
    };
    for (const PositionCase& c : cases) {
        SdlInputMapper mapper;
        std::vector<InputEvent> out;
        mapper.map(c.event, ViewTransform(c.window), c.pixelsPerPoint, out);
        ASSERT_EQ(out.size(), 1u) << c.name;
        // Half a window pixel of slack, in design units.
        const float slackX = 0.5f * 720 / c.window.width + 0.01f;
        const float slackY = 0.5f * 1136 / c.window.height + 0.01f;
        EXPECT_NEAR(out[0].position.x, c.expected.x, slackX) << c.name;
        EXPECT_NEAR(out[0].position.y, c.expected.y, slackY) << c.name;
    }
}

}  // namespace
}  // namespace lark

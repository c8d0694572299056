#pragma once

/// The small interface every backend implements for drawing and input (its sound device is
/// the audio service's). The engine above it never sees SDL; the null backend records instead.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/AffineTransform.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"

namespace lark {

/// A texture owned by the renderer; 0 means none.
using TextureId = std::uint32_t;

/// One textured (or, with texture 0, solid) quad in design space.
struct TexturedQuad {
    /// Bottom-left, bottom-right, top-right, top-left corners of the image, in design space.
    Vec2 corners[4];
    /// Texture coordinates of the bottom-left and top-right corners (0..1, v down the image).
    /// A flipped sprite simply swaps them.
    float u0 = 0, v0 = 1, u1 = 1, v1 = 0;
    /// Tint; alpha is the opacity (0 to 255).
    Color4B color;
    /// Draw without blending (for opaque full-screen backgrounds).
    bool opaque = false;

    /// The quad over a node's content box (origin bottom-left, `size` wide and high), placed
    /// by the node's transform to the world.
    static TexturedQuad overBox(const AffineTransform& toWorld, Size size) {
        TexturedQuad quad;
        quad.corners[0] = toWorld.apply({0, 0});
        quad.corners[1] = toWorld.apply({size.width, 0});
        quad.corners[2] = toWorld.apply({size.width, size.height});
        quad.corners[3] = toWorld.apply({0, size.height});
        return quad;
    }
};

/// Where the lines of a text stand against each other.
enum class TextAlign { Left, Centre };

/// How a text is laid out in lines: it breaks at its own line breaks and, given a width, where
/// a line would run past it (Latin at spaces, CJK between any two characters, a word longer
/// than a line inside it). Past the last line allowed the text is cut, and the last line kept
/// ends with an ellipsis.
struct TextLayout {
    /// 0: lines break only at the text's own line breaks.
    float wrapWidth = 0;
    /// 0: every line is kept.
    int maxLines = 0;
    TextAlign align = TextAlign::Left;
};

/// The size a laid-out text takes, and its number of lines.
struct TextExtent {
    Size size;
    int lines = 0;
};

/// Draws frames; every coordinate it takes is in design space.
class Renderer {
  public:
    virtual ~Renderer() = default;
    /// Loads an image file at a full path. Returns 0 when it cannot be read.
    virtual TextureId loadTexture(const std::string& path, int* width, int* height) = 0;
    /// Renders one text (UTF-8), laid out in lines, to a texture. An empty font file means a
    /// system font that covers the whole text. Returns 0 for an empty text or a font that
    /// cannot be loaded.
    virtual TextureId renderText(const std::string& text, const std::string& fontFile, float size,
                                 Color3B color, const TextLayout& layout, int* width,
                                 int* height) = 0;
    /// The size renderText would give the same text, with no texture made; nothing (0 lines)
    /// where it would return 0.
    virtual TextExtent measureText(const std::string& text, const std::string& fontFile, float size,
                                   const TextLayout& layout) = 0;
    virtual void releaseTexture(TextureId texture) = 0;
    /// Starts a frame cleared to black (a frame whose first draw covers the screen opaquely
    /// may skip the clear).
    virtual void beginFrame() = 0;
    virtual void drawQuad(TextureId texture, const TexturedQuad& quad) = 0;
    /// Ends and presents the frame.
    virtual void endFrame() = 0;

    /// A canvas: an offscreen picture at the output's own resolution, for a part of the
    /// frame that rarely changes. Returns 0 when this renderer has none; releaseTexture
    /// frees it.
    virtual TextureId createCanvas() = 0;
    /// Sends the draws that follow into the canvas, sized to the output as it is now and
    /// cleared to transparent, until endCanvas. Only inside a frame; canvases do not nest.
    /// False when it cannot (another canvas open, no offscreen targets): draws then go to
    /// the frame, and endCanvas must not be called.
    virtual bool beginCanvas(TextureId canvas) = 0;
    virtual void endCanvas() = 0;
    /// True while the canvas holds a picture drawn at the output's current size.
    virtual bool isCanvasCurrent(TextureId canvas) const = 0;
    /// Copies the canvas over the whole frame, pixel for pixel; `opaque` copies it without
    /// blending (its picture covers the screen).
    virtual void drawCanvas(TextureId canvas, bool opaque) = 0;

    /// Writes the last finished frame as a PNG of the design size. False when this renderer
    /// keeps no pixels or the file cannot be written.
    virtual bool saveScreenshot(const std::string& path) = 0;
};

/// Keys the engine tells apart: the phone's Back and Menu, and the keys desktop play uses.
/// Letters follow the keyboard's layout, so Ctrl+Z is the key that reads Z.
enum class KeyCode {
    Back,
    Menu,
    Other,
    Tab,
    Space,
    Enter,
    Left,
    Right,
    Up,
    Down,
    // clang-format off
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    // clang-format on
};

/// Modifier keys held with a key (either of a pair counts).
struct KeyMods {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    friend bool operator==(const KeyMods&, const KeyMods&) = default;
};

/// The button behind a pointer event: the finger or left button, the right button, or a
/// turn of the wheel (which presses nothing).
enum class PointerButton { Primary, Secondary, Wheel };

/// Touch ids of the mouse: the left button is touch 0 (fingers count from 1); the right
/// button and the wheel have ids of their own, so neither ends a press of the left.
inline constexpr int kLeftButtonTouchId = 0;
inline constexpr int kRightButtonTouchId = -1;
inline constexpr int kWheelTouchId = -2;

/// One input event, already in design space.
struct InputEvent {
    /// Exposed: the window was uncovered, resized or lost its picture, so it must be drawn.
    enum class Kind {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        Wheel,
        KeyDown,
        KeyUp,
        Quit,
        FocusLost,
        Exposed
    };
    Kind kind = Kind::Quit;
    int touchId = 0;
    Vec2 position;
    /// For touches: which button; the right button gives only a down and an up.
    PointerButton button = PointerButton::Primary;
    /// For Wheel: steps turned, positive away from the user; `position` is the pointer.
    float wheelSteps = 0;
    KeyCode key = KeyCode::Other;
    KeyMods mods;
};

/// The window (or its offscreen stand-in) and its input.
class Window {
  public:
    virtual ~Window() = default;
    /// Appends the events that arrived since the last call.
    virtual void pollEvents(std::vector<InputEvent>& out) = 0;
    /// True when presenting already waits for the display (vsync).
    virtual bool pacedByDisplay() const = 0;
};

}  // namespace lark

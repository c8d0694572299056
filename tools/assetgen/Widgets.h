#pragma once

/// Reusable drawing pieces: glossy buttons, icons, coins, stars, panels and the characters.

#include <string_view>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/TextRenderer.h"
#include "tools/assetgen/VectorArt.h"

namespace lark::art {

/// A rounded glossy button body with a dark rim and a drop shadow; pressed sits lower and darker.
void glossyBox(Canvas& c, float x, float y, float w, float h, float radius, Rgba base,
               bool pressed = false);
/// A round glossy button body filling a square canvas.
void glossyDisc(Canvas& c, float cx, float cy, float r, Rgba base, bool pressed = false);
/// A dialog panel: cream paper, dark rim, coloured header band of the given height.
void paperPanel(Canvas& c, float x, float y, float w, float h, Rgba header, float headerHeight);

/// Simple icons, drawn white with a dark rim unless stated.
enum class Icon {
    ArrowLeft,
    ArrowRight,
    Play,
    Note,
    Speaker,
    Bulb,
    Gear,
    Cross,
    Check,
    Thumb,
    Share,
    Lock,
    Grid,
    Plus,
    Rotate,
    Hand
};
void drawIcon(Canvas& c, Icon icon, float cx, float cy, float size, Rgba colour = {255, 255, 255});
/// A square round button: a glossy disc with a white icon iconScale of its size across.
Canvas iconDisc(int size, Rgba base, Icon icon, float iconScale, bool pressed = false);

/// A gold coin.
void drawCoin(Canvas& c, float cx, float cy, float r);
/// A yellow star with a rim and a shine.
void drawStarBadge(Canvas& c, float cx, float cy, float r);

/// The three voiced characters.
enum class Character { Ma, Zo, Gm };
/// A character's head, centred at (cx, cy), size = face diameter; mouthOpen for the talking frame.
void drawHead(Canvas& c, Character who, float cx, float cy, float size, bool mouthOpen);
/// A smiling cube mascot; mood 0 happy, 1 determined, 2 fierce.
void drawMascot(Canvas& c, float cx, float cy, float size, Rgba colour, int mood);
/// The mascot as drawMascot paints it, part by part.
Drawing mascotDrawing(float cx, float cy, float size, Rgba colour, int mood);

/// Big friendly text: white with a dark outline and a soft shadow.
TextStyle titleStyle(float size, Rgba outline = {38, 34, 66});
/// Plain dark text for paper backgrounds.
TextStyle inkStyle(float size);

}  // namespace lark::art

namespace lark::art {

/// A full-canvas friendly backdrop: gradient sky, soft bubbles and floating blocks from a seed.
void skyBackdrop(Canvas& c, Rgba top, Rgba bottom, Rgba accent, unsigned seed);

}  // namespace lark::art

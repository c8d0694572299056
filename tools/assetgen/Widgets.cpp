/*
 * Paints interface art onto a Canvas: buttons, panels, icons, character heads, a coin, a badge, a
 * mascot and a backdrop. Each picture is a stack of signed distance shapes filled from back to
 * front, so the order of the calls decides what covers what. Most measures are fractions of a size
 * argument around a centre, with y growing downwards, while some borders and offsets are fixed
 * pixels and do not scale. Mouths, cheeks and the mascot are first built as a Drawing and then
 * painted, so those shapes also exist as parts that can be scaled or written as SVG.
 */
#include "tools/assetgen/Widgets.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/assetgen/Palette.h"

namespace lark::art {
namespace {

using namespace palette;

constexpr Rgba kSkin{255, 222, 192};
// Partly transparent, so the colour beneath tints the cheeks.
constexpr Rgba kBlush{255, 150, 150, 150};

// Fills a shape with a rim of the ink colour around it.
void rimmed(Canvas& c, const Sdf& shape, const Paint& paint, float rim, Rgba rimColour = kInk) {
    // Lowering the distance by `rim` pushes the edge out by that much, and the bounds widen to
    // match.
    Sdf grown{[&shape, rim](float x, float y) { return shape(x, y) - rim; }, shape.x0 - rim,
              shape.y0 - rim, shape.x1 + rim, shape.y1 + rim};
    // The rim colour fills the whole grown shape and the next fill covers its middle. A
    // translucent paint would therefore let the rim colour show through.
    c.fill(grown, rimColour);
    c.fill(shape, paint);
}

void rimmed(Canvas& c, const Sdf& shape, Rgba colour, float rim) {
    rimmed(c, shape, solid(colour), rim);
}

// `spread` is a fraction of `size`: with size 100 and spread 0.15 the eyes sit 15 pixels either
// side of cx. The highlight's offset ignores `side`, so both eyes catch the light on the same
// side.
void eyes(Canvas& c, float cx, float cy, float size, float spread) {
    for (float side : {-1.f, 1.f}) {
        const float ex = cx + side * spread * size;
        c.fill(ellipse(ex, cy, size * 0.075f, size * 0.095f), kInk);
        c.fill(circle(ex + size * 0.025f, cy - size * 0.035f, size * 0.028f), kWhite);
    }
}

// Appends to the drawing without painting, which lets the canvas heads and the mascot share one
// mouth.
void addMouth(Drawing& d, float cx, float cy, float size, bool open) {
    if (open) {
        d.push_back({EllipsePart{cx, cy, size * 0.1f, size * 0.085f}, Rgba{150, 40, 60}});
        d.push_back(
            {EllipsePart{cx, cy + size * 0.04f, size * 0.06f, size * 0.035f}, Rgba{255, 120, 130}});
    } else {
        // The smile is what remains of one ellipse below another. At size 100 the kept one ends 5
        // pixels below cy and the cut one 1.5 below, leaving a crescent 3.5 thick in the middle.
        // The cut is wider than the kept ellipse, so the ends taper to points.
        d.push_back({CutEllipsePart{{cx, cy - size * 0.02f, size * 0.1f, size * 0.07f},
                                    {cx, cy - size * 0.06f, size * 0.12f, size * 0.075f}},
                     kInk});
    }
}

void addCheeks(Drawing& d, float cx, float cy, float size) {
    for (float side : {-1.f, 1.f}) {
        d.push_back(
            {EllipsePart{cx + side * size * 0.24f, cy, size * 0.07f, size * 0.045f}, kBlush});
    }
}

// Builds a throwaway drawing so that the shapes stay defined in addMouth() alone.
void mouth(Canvas& c, float cx, float cy, float size, bool open) {
    Drawing d;
    addMouth(d, cx, cy, size, open);
    paint(c, d);
}

void cheeks(Canvas& c, float cx, float cy, float size) {
    Drawing d;
    addCheeks(d, cx, cy, size);
    paint(c, d);
}

// The hair at the sides goes first, so the face overlaps its inner parts; the fringe then covers
// the top of the face, and the features come last.
void drawMa(Canvas& c, float cx, float cy, float s, bool open) {
    const Rgba hair{236, 92, 156};
    for (float side : {-1.f, 1.f}) {
        rimmed(c, circle(cx + side * s * 0.34f, cy - s * 0.3f, s * 0.15f), hair, 3);
    }
    rimmed(c, circle(cx, cy + s * 0.04f, s * 0.4f), kSkin, 3);
    // Fringe over the forehead.
    const Sdf fringe = subtract(circle(cx, cy - s * 0.02f, s * 0.42f),
                                ellipse(cx, cy + s * 0.2f, s * 0.5f, s * 0.36f));
    // At s = 100 the fringe reaches from 44 above cy down to 16 above it in the middle, and hangs
    // lower towards the sides, where the cut-out ellipse curves away.
    c.fill(fringe, vertical(shade(hair, 1.15f), hair, cy - s * 0.4f, cy));
    c.fill(ring(fringe, 0.8f), kInk);
    c.fill(star(cx + s * 0.25f, cy - s * 0.27f, s * 0.09f, s * 0.04f), kSun);
    eyes(c, cx, cy + s * 0.06f, s, 0.15f);
    cheeks(c, cx, cy + s * 0.2f, s);
    mouth(c, cx, cy + s * 0.27f, s, open);
}

void drawZo(Canvas& c, float cx, float cy, float s, bool open) {
    const Rgba cap{64, 150, 236};
    rimmed(c, circle(cx, cy + s * 0.06f, s * 0.39f), kSkin, 3);
    // Cap crown and brim.
    const Sdf crown = subtract(circle(cx, cy - s * 0.02f, s * 0.41f),
                               roundRect(cx - s, cy - s * 0.1f, 2 * s, s, 0));
    // The square-cornered rectangle removes everything below cy - 0.1s, so the circle leaves a
    // flat-bottomed dome. The gradient ends at that same cut.
    rimmed(c, crown, vertical(shade(cap, 1.2f), cap, cy - s * 0.42f, cy - s * 0.1f), 3);
    // Runs from just left of the centre to cx + 0.45s, so the brim points right. It is painted
    // after the crown to cover part of its lower edge.
    rimmed(c, roundRect(cx - s * 0.05f, cy - s * 0.17f, s * 0.5f, s * 0.1f, s * 0.05f), cap, 3);
    c.fill(circle(cx, cy - s * 0.43f, s * 0.05f), kSun);
    eyes(c, cx, cy + s * 0.08f, s, 0.14f);
    // Freckles and a cheeky grin.
    for (float side : {-1.f, 1.f}) {
        c.fill(circle(cx + side * s * 0.22f, cy + s * 0.2f, s * 0.018f), Rgba{200, 120, 90});
        c.fill(circle(cx + side * s * 0.26f, cy + s * 0.17f, s * 0.016f), Rgba{200, 120, 90});
    }
    mouth(c, cx, cy + s * 0.28f, s, open);
}

// The beard is laid over the face before the features because the mouth is centred at the same
// height, cy + 0.3s, and has to land on top of it.
void drawGm(Canvas& c, float cx, float cy, float s, bool open) {
    const Rgba hat{128, 84, 200};
    rimmed(c, circle(cx, cy + s * 0.08f, s * 0.36f), kSkin, 3);
    // Beard below the mouth.
    rimmed(c, ellipse(cx, cy + s * 0.3f, s * 0.3f, s * 0.17f), Rgba{245, 245, 250}, 3);
    // The tip is shifted right by 0.06s, so the hat leans. Its base at cy - 0.1s lies inside the
    // band painted afterwards, which spans cy - 0.14s to cy - 0.05s and hides the seam.
    rimmed(c,
           polygon({cx - s * 0.42f, cy - s * 0.1f, cx + s * 0.42f, cy - s * 0.1f, cx + s * 0.06f,
                    cy - s * 0.5f}),
           vertical(shade(hat, 1.25f), hat, cy - s * 0.5f, cy - s * 0.1f), 3);
    c.fill(star(cx + s * 0.02f, cy - s * 0.25f, s * 0.08f, s * 0.035f), kSun);
    rimmed(c, roundRect(cx - s * 0.46f, cy - s * 0.14f, s * 0.92f, s * 0.09f, s * 0.045f),
           shade(hat, 0.8f), 2);
    // Bushy brows and round glasses.
    for (float side : {-1.f, 1.f}) {
        c.fill(ellipse(cx + side * s * 0.14f, cy + s * 0.02f, s * 0.08f, s * 0.03f), kWhite);
        c.fill(ring(circle(cx + side * s * 0.14f, cy + s * 0.1f, s * 0.085f), 1.5f), kInk);
    }
    // Height and spread repeat the lens centres above, 0.1s down and 0.14s out, so the pupils sit
    // in the middle of the glasses. Change them together.
    eyes(c, cx, cy + s * 0.1f, s, 0.14f);
    c.fill(ellipse(cx, cy + s * 0.2f, s * 0.05f, s * 0.04f), Rgba{240, 170, 150});
    mouth(c, cx, cy + s * 0.3f, s, open);
}

}  // namespace

// Stacks a dark slab, an ink body, a shaded face and a gloss. With h = 60 and not pressed, the
// slab spans y + 7 to y + 60 and the body y + 1 to y + 53, so 7 pixels of slab show below as the
// button's depth. Pressing lowers the body by 4 and raises the slab by 4. The insets need w above
// 20 and h above 14 to leave positive sizes.
void glossyBox(Canvas& c, float x, float y, float w, float h, float radius, Rgba base,
               bool pressed) {
    const float drop = pressed ? 2 : 6;
    const float top = y + (pressed ? 4 : 0);
    const float bodyH = h - 6;
    // Alpha is forced to 255, so the slab is opaque whatever alpha `base` has.
    c.fill(roundRect(x + 1, y + drop + 1, w - 2, bodyH - 1, radius),
           withAlpha(shade(base, 0.45f), 255));
    const Rgba face = pressed ? shade(base, 0.85f) : base;
    const Sdf body = roundRect(x + 1, top + 1, w - 2, bodyH - 2, radius);
    c.fill(body, kInk);
    // Inset 3 pixels from the ink body on each side, with the radius reduced by the same 3 so the
    // border keeps its thickness round the corners. The floor of 2 keeps small radii from reaching
    // zero or below.
    const Sdf inner = roundRect(x + 4, top + 4, w - 8, bodyH - 8, std::max(radius - 3, 2.f));
    c.fill(inner, vertical(shade(face, 1.18f), shade(face, 0.92f), top, top + bodyH));
    // The gloss covers 42% of the face height, and its radius is capped at half its own height,
    // the most a rounded rectangle can use.
    const float gh = (bodyH - 8) * 0.42f;
    c.fill(roundRect(x + 10, top + 8, w - 20, gh, std::min(radius, gh / 2)), withAlpha(kWhite, 70));
}

// The dark disc stays put while the face moves: its centre lies 6 pixels above the dark one
// normally and 3 when pressed, so the visible lip halves. The ink border takes 3 pixels of radius,
// and r must be above 4 for a face to remain.
void glossyDisc(Canvas& c, float cx, float cy, float r, Rgba base, bool pressed) {
    const float dy = pressed ? 3 : 0;
    c.fill(circle(cx, cy + 4, r - 1), shade(base, 0.45f));
    const Rgba face = pressed ? shade(base, 0.85f) : base;
    c.fill(circle(cx, cy - 2 + dy, r - 1), kInk);
    c.fill(circle(cx, cy - 2 + dy, r - 4),
           vertical(shade(face, 1.2f), shade(face, 0.9f), cy - r, cy + r));
    c.fill(ellipse(cx, cy - r * 0.42f + dy, r * 0.62f, r * 0.3f), withAlpha(kWhite, 70));
}

void paperPanel(Canvas& c, float x, float y, float w, float h, Rgba header, float headerHeight) {
    c.shadow(roundRect(x, y, w, h, 28), 8, 14, 90);
    c.fill(roundRect(x, y, w, h, 28), kInk);
    c.fill(roundRect(x + 5, y + 5, w - 10, h - 10, 24), kCream);
    if (headerHeight > 0) {
        // The header is the panel's inner shape painted again through a clip. It thus inherits the
        // rounded top corners, while the clip cuts its lower edge straight. The clip has to be
        // cleared before the divider and the dots, which lie partly or wholly below it.
        c.clip(0, static_cast<int>(y), c.width(), static_cast<int>(y + headerHeight));
        c.fill(roundRect(x + 5, y + 5, w - 10, h - 10, 24),
               vertical(shade(header, 1.15f), header, y, y + headerHeight));
        c.clearClip();
        // Straddles the header's lower edge by 2 pixels each way, covering the clip's cut.
        c.fill(roundRect(x + 5, y + headerHeight - 2, w - 10, 4, 0), withAlpha(kInk, 200));
    }
    // A soft dotted texture on the paper.
    for (int row = 0; y + headerHeight + 24 + 28.f * row < y + h - 16; ++row) {
        for (int col = 0; x + 24 + 28.f * col < x + w - 16; ++col) {
            c.fill(circle(x + 24 + 28.f * col, y + headerHeight + 24 + 28.f * row, 2),
                   Rgba{240, 226, 200});
        }
    }
}

void drawIcon(Canvas& c, Icon icon, float cx, float cy, float s, Rgba colour) {
    // Offsets below are multiples of this half size, measured from the centre.
    const float h = s / 2;
    // The rim is 6% of the icon size but at least 2 pixels: 6 at s = 100, 2 at s = 20. Every call
    // draws its own rim, so pieces joined with unite() first share one outline, while pieces
    // passed separately are outlined one over another.
    auto shape = [&](const Sdf& sdf) { rimmed(c, sdf, colour, std::max(2.f, s * 0.06f)); };
    switch (icon) {
        case Icon::ArrowLeft:
        case Icon::ArrowRight: {
            // Mirrors the x offsets, so one point list serves both arrows. The mirrored list runs
            // round the other way, so polygon() receives both windings.
            const float d = icon == Icon::ArrowLeft ? -1.f : 1.f;
            shape(polygon({cx - d * h * 0.7f, cy - h * 0.28f, cx + d * h * 0.05f, cy - h * 0.28f,
                           cx + d * h * 0.05f, cy - h * 0.75f, cx + d * h * 0.85f, cy,
                           cx + d * h * 0.05f, cy + h * 0.75f, cx + d * h * 0.05f, cy + h * 0.28f,
                           cx - d * h * 0.7f, cy + h * 0.28f}));
            break;
        }
        case Icon::Play:
            // Reaches further right than left because a triangle's weight lies near its flat side;
            // the centroid's x offset is (-0.45 - 0.45 + 0.75) / 3 = -0.05 of h, close to the
            // centre.
            shape(polygon({cx - h * 0.45f, cy - h * 0.7f, cx + h * 0.75f, cy, cx - h * 0.45f,
                           cy + h * 0.7f}));
            break;
        case Icon::Note:
            shape(unite(
                unite(
                    ellipse(cx - h * 0.35f, cy + h * 0.45f, h * 0.3f, h * 0.24f),
                    capsule(cx - h * 0.1f, cy + h * 0.45f, cx - h * 0.1f, cy - h * 0.7f, h * 0.1f)),
                capsule(cx - h * 0.1f, cy - h * 0.7f, cx + h * 0.55f, cy - h * 0.4f, h * 0.12f)));
            break;
        case Icon::Speaker:
            shape(polygon({cx - h * 0.8f, cy - h * 0.25f, cx - h * 0.4f, cy - h * 0.25f, cx,
                           cy - h * 0.65f, cx, cy + h * 0.65f, cx - h * 0.4f, cy + h * 0.25f,
                           cx - h * 0.8f, cy + h * 0.25f}));
            for (float r : {0.35f, 0.65f}) {
                // The rectangle ends at cx + 0.2h and removes the rest of each ring to its left,
                // leaving only the part that faces away from the speaker.
                const Sdf arc = subtract(ring(circle(cx + h * 0.05f, cy, h * r), h * 0.07f),
                                         roundRect(cx - s, cy - s, s + h * 0.2f, 2 * s, 0));
                shape(arc);
            }
            break;
        case Icon::Bulb:
            shape(unite(circle(cx, cy - h * 0.2f, h * 0.52f),
                        roundRect(cx - h * 0.25f, cy + h * 0.2f, h * 0.5f, h * 0.5f, h * 0.1f)));
            // The band and the highlight are filled directly, so they get no rim.
            c.fill(roundRect(cx - h * 0.25f, cy + h * 0.42f, h * 0.5f, h * 0.08f, 1), kInk);
            c.fill(circle(cx - h * 0.18f, cy - h * 0.35f, h * 0.12f), withAlpha(kWhite, 200));
            break;
        case Icon::Gear: {
            Sdf teeth = circle(cx, cy, h * 0.55f);
            for (int i = 0; i < 8; ++i) {
                const float a = static_cast<float>(M_PI) * i / 4;
                // Eight spokes 45 degrees apart start at the centre, so each overlaps the disc,
                // and their round ends reach 0.72h + 0.13h = 0.85h.
                teeth = unite(teeth, capsule(cx, cy, cx + std::cos(a) * h * 0.72f,
                                             cy + std::sin(a) * h * 0.72f, h * 0.13f));
            }
            // The hole is cut after the union; cut earlier, the spokes would fill it again.
            shape(subtract(teeth, circle(cx, cy, h * 0.22f)));
            break;
        }
        case Icon::Cross:
            shape(unite(
                capsule(cx - h * 0.5f, cy - h * 0.5f, cx + h * 0.5f, cy + h * 0.5f, h * 0.16f),
                capsule(cx - h * 0.5f, cy + h * 0.5f, cx + h * 0.5f, cy - h * 0.5f, h * 0.16f)));
            break;
        case Icon::Check:
            shape(unite(
                capsule(cx - h * 0.55f, cy, cx - h * 0.15f, cy + h * 0.45f, h * 0.15f),
                capsule(cx - h * 0.15f, cy + h * 0.45f, cx + h * 0.6f, cy - h * 0.5f, h * 0.15f)));
            break;
        case Icon::Thumb:
            // The gap of 0.1h between cuff and hand is narrower than the rims growing into it from
            // both sides, at least 0.12h each, so it fills with ink and reads as a dividing line.
            shape(
                unite(roundRect(cx - h * 0.75f, cy - h * 0.1f, h * 0.35f, h * 0.85f, h * 0.08f),
                      unite(roundRect(cx - h * 0.3f, cy - h * 0.15f, h * 1.0f, h * 0.9f, h * 0.2f),
                            capsule(cx - h * 0.2f, cy - h * 0.1f, cx + h * 0.05f, cy - h * 0.75f,
                                    h * 0.17f))));
            break;
        case Icon::Share:
            for (auto [x0, y0, x1, y1] : {std::array<float, 4>{-0.45f, 0, 0.45f, -0.5f},
                                          std::array<float, 4>{-0.45f, 0, 0.45f, 0.5f}}) {
                // The links go first so that the circles cover their ends.
                shape(capsule(cx + x0 * h, cy + y0 * h, cx + x1 * h, cy + y1 * h, h * 0.08f));
            }
            shape(circle(cx - h * 0.45f, cy, h * 0.22f));
            shape(circle(cx + h * 0.45f, cy - h * 0.5f, h * 0.22f));
            shape(circle(cx + h * 0.45f, cy + h * 0.5f, h * 0.22f));
            break;
        case Icon::Lock:
            // Leaves the upper half of the ring as the shackle. The two legs continue from its
            // ends with the same half width, and the body comes after them to hide their lower
            // ends.
            shape(subtract(ring(circle(cx, cy - h * 0.15f, h * 0.38f), h * 0.1f),
                           roundRect(cx - s, cy - h * 0.15f, 2 * s, s, 0)));
            shape(capsule(cx - h * 0.38f, cy - h * 0.15f, cx - h * 0.38f, cy + h * 0.1f, h * 0.1f));
            shape(capsule(cx + h * 0.38f, cy - h * 0.15f, cx + h * 0.38f, cy + h * 0.1f, h * 0.1f));
            shape(roundRect(cx - h * 0.6f, cy, h * 1.2f, h * 0.8f, h * 0.15f));
            c.fill(circle(cx, cy + h * 0.35f, h * 0.12f), kInk);
            break;
        case Icon::Grid:
            for (int i = 0; i < 4; ++i) {
                // Columns come from i % 2 and rows from i < 2. Cells of 0.54h starting at -0.62h
                // and 0.08h lie evenly about the centre, with 0.16h between them.
                const float gx = cx + (i % 2 == 0 ? -h * 0.62f : h * 0.08f);
                const float gy = cy + (i < 2 ? -h * 0.62f : h * 0.08f);
                shape(roundRect(gx, gy, h * 0.54f, h * 0.54f, h * 0.1f));
            }
            break;
        case Icon::Plus:
            shape(unite(capsule(cx - h * 0.55f, cy, cx + h * 0.55f, cy, h * 0.17f),
                        capsule(cx, cy - h * 0.55f, cx, cy + h * 0.55f, h * 0.17f)));
            break;
        case Icon::Rotate: {
            // The triangle takes the 45 degree wedge between straight left and up-left out of the
            // ring. Its corners lie at distance s or more, well past the ring's outer radius of
            // 0.67h, so the cut goes right through.
            const Sdf arc = subtract(ring(circle(cx, cy, h * 0.55f), h * 0.12f),
                                     polygon({cx, cy, cx - s, cy - s, cx - s, cy}));
            shape(arc);
            shape(polygon({cx - h * 0.85f, cy - h * 0.05f, cx - h * 0.25f, cy - h * 0.05f,
                           cx - h * 0.55f, cy + h * 0.4f}));
            break;
        }
        case Icon::Hand:
            shape(unite(roundRect(cx - h * 0.45f, cy - h * 0.05f, h * 0.9f, h * 0.8f, h * 0.3f),
                        capsule(cx - h * 0.15f, cy, cx - h * 0.15f, cy - h * 0.75f, h * 0.15f)));
            break;
    }
}

// The shadow has the coin's own radius, so only a crescent shows below: 6 pixels at r = 50. The
// ink border is a fixed 2.5 pixels, so r must be larger than that.
void drawCoin(Canvas& c, float cx, float cy, float r) {
    c.fill(circle(cx, cy + r * 0.12f, r), shade(kSun, 0.55f));
    c.fill(circle(cx, cy, r), kInk);
    c.fill(circle(cx, cy, r - 2.5f),
           vertical(Rgba{255, 232, 110}, Rgba{240, 170, 20}, cy - r, cy + r));
    c.fill(ring(circle(cx, cy, r * 0.66f), 1.5f), Rgba{200, 130, 10});
    c.fill(star(cx, cy + r * 0.03f, r * 0.42f, r * 0.19f), Rgba{255, 244, 180});
    c.fill(ring(star(cx, cy + r * 0.03f, r * 0.42f, r * 0.19f), 0.8f), Rgba{200, 130, 10});
}

void drawStarBadge(Canvas& c, float cx, float cy, float r) {
    const Sdf outer = star(cx, cy + r * 0.08f, r, r * 0.48f);
    c.fill(star(cx, cy + r * 0.16f, r, r * 0.48f), shade(kSun, 0.5f));
    // The edge grows by 0.07r but the bounds by 0.1r, leaving some slack around the rim. The
    // lambda refers to `outer`, which has to outlive the fill.
    Sdf rim{[&outer, r](float x, float y) { return outer(x, y) - r * 0.07f; }, outer.x0 - r * 0.1f,
            outer.y0 - r * 0.1f, outer.x1 + r * 0.1f, outer.y1 + r * 0.1f};
    c.fill(rim, kInk);
    c.fill(outer, vertical(Rgba{255, 240, 130}, Rgba{255, 176, 30}, cy - r, cy + r));
    c.fill(ellipse(cx - r * 0.2f, cy - r * 0.15f, r * 0.16f, r * 0.1f), withAlpha(kWhite, 190));
}

void drawHead(Canvas& c, Character who, float cx, float cy, float size, bool mouthOpen) {
    switch (who) {
        case Character::Ma:
            drawMa(c, cx, cy, size, mouthOpen);
            break;
        case Character::Zo:
            drawZo(c, cx, cy, size, mouthOpen);
            break;
        case Character::Gm:
            drawGm(c, cx, cy, size, mouthOpen);
            break;
    }
}

// Returns parts instead of painting, so a caller can scale them or write them as SVG. A mood of 0
// or less has no brows and an open mouth, 1 has slightly tilted brows and a closed smile, and
// higher values tilt the brows more and open the mouth. Rims and eye outlines are fixed widths: a
// larger s leaves them as they are, whereas scaled() enlarges them too.
Drawing mascotDrawing(float cx, float cy, float s, Rgba colour, int mood) {
    const float h = s / 2;
    Drawing d;
    d.push_back({EllipsePart{cx, cy + h * 0.95f, h * 0.8f, h * 0.12f}, Rgba{0, 0, 0, 50}});
    // Little feet, then the cube body with a bevel.
    for (float side : {-1.f, 1.f}) {
        addRimmed(d, EllipsePart{cx + side * h * 0.4f, cy + h * 0.82f, h * 0.22f, h * 0.13f},
                  shade(colour, 0.8f), 3, kInk);
    }
    // Its lower edge at cy + 0.75h overlaps the feet, which start at cy + 0.69h and were added
    // earlier, so they look tucked under the body.
    addRimmed(d, RoundRectPart{cx - h * 0.8f, cy - h * 0.8f, h * 1.6f, h * 1.55f, h * 0.22f},
              Gradient{shade(colour, 1.3f), shade(colour, 0.85f), cy - h, cy + h}, 4, kInk);
    d.push_back({RoundRectPart{cx - h * 0.62f, cy - h * 0.66f, h * 1.24f, h * 0.3f, h * 0.14f},
                 withAlpha(kWhite, 80)});
    const float ey = cy - h * 0.05f;
    for (float side : {-1.f, 1.f}) {
        const float ex = cx + side * h * 0.32f;
        d.push_back({CirclePart{ex, ey, h * 0.17f}, kWhite});
        d.push_back({CirclePart{ex, ey, h * 0.17f}, kInk, PartStyle::Edge, 1.5f});
        d.push_back({CirclePart{ex + side * h * 0.02f, ey + h * 0.03f, h * 0.09f}, kInk});
        d.push_back({CirclePart{ex + h * 0.03f, ey - h * 0.02f, h * 0.035f}, kWhite});
        if (mood > 0) {
            // Slanted brows: keen, or fierce when tilted more.
            const float tilt = mood == 1 ? 0.06f : 0.14f;
            d.push_back({CapsulePart{ex - h * 0.16f, ey - h * 0.27f - side * h * tilt,
                                     ex + h * 0.16f, ey - h * 0.27f + side * h * tilt, h * 0.04f},
                         kInk});
        }
    }
    // Reuses the parts of the character heads at 90% of the mascot's size.
    addCheeks(d, cx, cy + h * 0.25f, s * 0.9f);
    addMouth(d, cx, cy + h * 0.32f, s * 0.9f, mood != 1);
    return d;
}

void drawMascot(Canvas& c, float cx, float cy, float s, Rgba colour, int mood) {
    paint(c, mascotDrawing(cx, cy, s, colour, mood));
}

TextStyle titleStyle(float size, Rgba outline) {
    TextStyle style;
    style.size = size;
    style.fill = kWhite;
    style.outline = outline;
    // Outline and shadow follow the text size but never drop below 2 pixels: size 40 gives 3.6 and
    // 2.8, size 20 gives 2 for both.
    style.outlineWidth = std::max(2.f, size * 0.09f);
    style.shadow = Rgba{0, 0, 0, 90};
    style.shadowDy = std::max(2.f, size * 0.07f);
    return style;
}

// Outline and shadow keep their default alpha of 0, so neither is drawn.
TextStyle inkStyle(float size) {
    TextStyle style;
    style.size = size;
    style.fill = kInk;
    return style;
}

Canvas iconDisc(int size, Rgba base, Icon icon, float iconScale, bool pressed) {
    Canvas c(size, size);
    const float r = size / 2.f;
    glossyDisc(c, r, r, r - 2, base, pressed);
    // The icon moves down 3 pixels when pressed, the same distance glossyDisc() moves its face, so
    // the two stay together. `iconScale` is a fraction of the disc's size.
    drawIcon(c, icon, r, r - 3 + (pressed ? 3.f : 0.f), size * iconScale);
    return c;
}

}  // namespace lark::art

namespace lark::art {

void skyBackdrop(Canvas& c, Rgba top, Rgba bottom, Rgba accent, unsigned seed) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    // Covers the whole canvas, so the backdrop has to be painted before anything else.
    c.fillAll(vertical(top, bottom, 0, h));
    // A small linear congruential generator, seeded by the caller, so one seed repeats one
    // sequence of numbers. Unsigned arithmetic wraps by definition, which the multiplications rely
    // on.
    unsigned state = seed * 2654435761u + 12345u;
    auto next = [&state](float lo, float hi) {
        state = state * 1103515245u + 12345u;
        // Takes 16 bits from the middle of the state, as the lowest bits of such a generator
        // repeat quickly, and maps 0 to lo and 65535 to hi. Adding or removing a call shifts every
        // number after it and so changes the rest of the picture.
        return lo + (hi - lo) * static_cast<float>((state >> 8) & 0xFFFF) / 65535.f;
    };
    // Diagonal light rays.
    for (int i = 0; i < 6; ++i) {
        // Starts may lie left of the canvas. Each ray is 70 pixels wide and leans left by 0.4h on
        // its way down; where rays overlap, their faint white adds up.
        const float x = next(-w * 0.2f, w);
        c.fill(polygon({x, 0, x + 70, 0, x + 70 - h * 0.4f, h, x - h * 0.4f, h}),
               withAlpha(palette::kWhite, 18));
    }
    for (int i = 0; i < 18; ++i) {
        const float r = next(14, 60);
        c.fill(circle(next(0, w), next(0, h), r),
               withAlpha(palette::kWhite, static_cast<std::uint8_t>(next(25, 60))));
    }
    for (int i = 0; i < 10; ++i) {
        const float s = next(22, 46);
        // Subtracting s from the range keeps the whole square on the canvas, which needs a canvas
        // of at least 46 pixels each way.
        const float x = next(0, w - s), y = next(0, h - s);
        const Rgba tint = withAlpha(mix(accent, palette::kWhite, 0.35f), 90);
        c.fill(roundRect(x, y, s, s, s * 0.2f), tint);
        c.fill(ring(roundRect(x, y, s, s, s * 0.2f), 1.2f), withAlpha(shade(accent, 0.6f), 90));
    }
}

}  // namespace lark::art

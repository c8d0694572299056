/*
 * Draws UTF-8 text on a canvas with FreeType, choosing between a Latin and a Chinese font per
 * character. A run is decoded to code points, rendered into a coverage mask, centred by its
 * visible ink, and painted as shadow, outline and fill. drawFitted measures and shrinks the style
 * first, then hands over to drawCentred. One instance keeps both faces open, and their pixel size
 * is shared state that measuring and rendering set again on each call. Without both fonts,
 * measuring gives 0 and drawing does nothing.
 */
#include "tools/assetgen/TextRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <vector>

namespace lark::art {
namespace {

constexpr const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kChineseFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

std::vector<char32_t> decodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many continuation bytes follow and how many of its own bits
        // count; each continuation byte adds six. For 云, E4 BA 91, extra is 2, E4 & 0x0F gives 4,
        // then 0x13A, then 0x4E91. A sequence cut short by the end of the string yields the bits
        // read so far.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        ++i;
        for (; extra > 0 && i < s.size(); --extra, ++i) {
            cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
        }
        out.push_back(cp);
    }
    return out;
}

// A coverage mask of one text run, 0..1 per pixel.
struct Mask {
    int w = 0, h = 0;
    std::vector<float> v;
    float at(int x, int y) const {
        return x < 0 || y < 0 || x >= w || y >= h ? 0.f : v[static_cast<size_t>(y) * w + x];
    }
};

// Grows the shape by giving each pixel the strongest coverage within radius r, weighted by a soft
// rim. With r = 9, an offset of 8 counts fully, 9 counts half and 10 not at all. The result keeps
// the mask's size, so the growth has to fit in the margin render left.
Mask dilate(const Mask& m, float r) {
    Mask out{m.w, m.h, std::vector<float>(m.v.size(), 0.f)};
    const int ir = static_cast<int>(std::ceil(r));
    for (int y = 0; y < m.h; ++y) {
        for (int x = 0; x < m.w; ++x) {
            float best = 0;
            for (int dy = -ir; dy <= ir && best < 1; ++dy) {
                for (int dx = -ir; dx <= ir; ++dx) {
                    const float edge = std::clamp(
                        r + 0.5f - std::hypot(static_cast<float>(dx), static_cast<float>(dy)), 0.f,
                        1.f);
                    if (edge > 0) {
                        best = std::max(best, m.at(x + dx, y + dy) * edge);
                    }
                }
            }
            out.v[static_cast<size_t>(y) * m.w + x] = best;
        }
    }
    return out;
}

void paintMask(Canvas& canvas, const Mask& m, int ox, int oy, Rgba c) {
    for (int y = 0; y < m.h; ++y) {
        for (int x = 0; x < m.w; ++x) {
            const float cov = m.at(x, y);
            if (cov > 0) {
                canvas.blend(ox + x, oy + y, c, cov);
            }
        }
    }
}

}  // namespace

struct TextRenderer::Impl {
    FT_Library lib = nullptr;
    FT_Face latin = nullptr;
    FT_Face chinese = nullptr;

    FT_Face faceFor(char32_t cp) const {
        // Code points from 0x2E80 up, where the CJK blocks begin, go straight to the Chinese face;
        // below that it is the fallback for characters the Latin font lacks.
        if (cp < 0x2E80 && FT_Get_Char_Index(latin, cp) != 0) {
            return latin;
        }
        return chinese;
    }

    // Renders the run into a mask with a margin; baseline at margin + ascent.
    Mask render(std::string_view utf8, float size, int margin) {
        const auto cps = decodeUtf8(utf8);
        const int px = static_cast<int>(std::lround(size));
        FT_Set_Pixel_Sizes(latin, 0, static_cast<FT_UInt>(px));
        FT_Set_Pixel_Sizes(chinese, 0, static_cast<FT_UInt>(px));
        // Ink can lean past the last glyph's advance, so px / 4 adds slack on the right. With px =
        // 40 and margin 11 the mask is 82 high and the baseline lies at 55.
        const int width = static_cast<int>(std::ceil(advance(cps, px))) + 2 * margin + px / 4;
        const int height = px * 3 / 2 + 2 * margin;
        Mask m{width, height, std::vector<float>(static_cast<size_t>(width) * height, 0.f)};
        const int baseline = margin + px * 11 / 10;
        float pen = static_cast<float>(margin);
        for (char32_t cp : cps) {
            FT_Face face = faceFor(cp);
            if (FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0) {
                continue;
            }
            const FT_GlyphSlot g = face->glyph;
            const int gx = static_cast<int>(std::lround(pen)) + g->bitmap_left;
            const int gy = baseline - g->bitmap_top;
            for (unsigned row = 0; row < g->bitmap.rows; ++row) {
                for (unsigned col = 0; col < g->bitmap.width; ++col) {
                    const int x = gx + static_cast<int>(col), y = gy + static_cast<int>(row);
                    if (x >= 0 && y >= 0 && x < width && y < height) {
                        float& dst = m.v[static_cast<size_t>(y) * width + x];
                        const float cov =
                            g->bitmap.buffer[row * static_cast<unsigned>(g->bitmap.pitch) + col] /
                            255.f;
                        // Taking the maximum keeps coverage within 0..1 where neighbouring glyphs
                        // overlap.
                        dst = std::max(dst, cov);
                    }
                }
            }
            pen += static_cast<float>(g->advance.x) / 64.f;
        }
        return m;
    }

    float advance(const std::vector<char32_t>& cps, int px) {
        FT_Set_Pixel_Sizes(latin, 0, static_cast<FT_UInt>(px));
        FT_Set_Pixel_Sizes(chinese, 0, static_cast<FT_UInt>(px));
        float pen = 0;
        for (char32_t cp : cps) {
            FT_Face face = faceFor(cp);
            if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT) == 0) {
                pen += static_cast<float>(face->glyph->advance.x) / 64.f;
            }
        }
        return pen;
    }
};

TextRenderer& TextRenderer::getInstance() {
    static TextRenderer instance;
    return instance;
}

TextRenderer::TextRenderer() : impl_(new Impl) {
    // A failed start leaves both faces null, which ready() reports as false.
    if (FT_Init_FreeType(&impl_->lib) != 0) {
        return;
    }
    FT_New_Face(impl_->lib, kLatinFont, 0, &impl_->latin);
    FT_New_Face(impl_->lib, kChineseFont, 0, &impl_->chinese);
}

TextRenderer::~TextRenderer() {
    // Faces go before the library: FT_Done_FreeType destroys any faces still open, which would
    // leave these handles dangling.
    if (impl_->latin != nullptr) {
        FT_Done_Face(impl_->latin);
    }
    if (impl_->chinese != nullptr) {
        FT_Done_Face(impl_->chinese);
    }
    if (impl_->lib != nullptr) {
        FT_Done_FreeType(impl_->lib);
    }
    delete impl_;
}

bool TextRenderer::ready() const {
    return impl_->latin != nullptr && impl_->chinese != nullptr;
}

float TextRenderer::measure(std::string_view utf8, float size) {
    if (!ready()) {
        return 0;
    }
    return impl_->advance(decodeUtf8(utf8), static_cast<int>(std::lround(size)));
}

void TextRenderer::drawCentred(Canvas& canvas, std::string_view utf8, float cx, float cy,
                               const TextStyle& style) {
    if (!ready()) {
        return;
    }
    // Leaves room for the outline, since dilate cannot grow past the mask's edge.
    const int margin = static_cast<int>(std::ceil(style.outlineWidth)) + 2;
    const Mask glyphs = impl_->render(utf8, style.size, margin);
    // Centre the ink, not the em box, so Latin and Chinese runs sit alike.
    int x0 = glyphs.w, y0 = glyphs.h, x1 = -1, y1 = -1;
    for (int y = 0; y < glyphs.h; ++y) {
        for (int x = 0; x < glyphs.w; ++x) {
            if (glyphs.at(x, y) > 0.02f) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    // No ink was found, as with an empty string or spaces.
    if (x1 < 0) {
        return;
    }
    // x0 and x1 are inclusive, hence the + 1. Ink from 10 to 29 with cx = 100 gives ox = 80, so it
    // covers 90 to 109 on the canvas.
    const int ox = static_cast<int>(std::lround(cx - (x0 + x1 + 1) / 2.f));
    const int oy = static_cast<int>(std::lround(cy - (y0 + y1 + 1) / 2.f));
    const Mask outline = style.outlineWidth > 0 ? dilate(glyphs, style.outlineWidth) : glyphs;
    if (style.shadow.a > 0) {
        paintMask(canvas, outline, ox, oy + static_cast<int>(style.shadowDy), style.shadow);
    }
    if (style.outline.a > 0 && style.outlineWidth > 0) {
        paintMask(canvas, outline, ox, oy, style.outline);
    }
    paintMask(canvas, glyphs, ox, oy, style.fill);
}

void TextRenderer::drawFitted(Canvas& canvas, std::string_view utf8, float cx, float cy,
                              float maxWidth, TextStyle style) {
    // The width includes the outline on both sides. A total of 300 with a limit of 250 gives k =
    // 0.83, so size 60 becomes 50. Below k = 0.6 the outline stops shrinking in step with the
    // letters.
    const float w = measure(utf8, style.size) + 2 * style.outlineWidth;
    if (w > maxWidth && w > 0) {
        const float k = maxWidth / w;
        style.size *= k;
        style.outlineWidth *= std::max(k, 0.6f);
    }
    drawCentred(canvas, utf8, cx, cy, style);
}

}  // namespace lark::art

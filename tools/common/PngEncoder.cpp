/*
 * Turns a pixel array into PNG bytes held in a string. encodePng first calls pack, which tries
 * exactPalette, then opaque, and falls back to RGBA; the chosen colour type, palette and row
 * stride travel in Packed. libpng then receives the header, the palette if there is one, and
 * pointers into the packed rows, and sends its output through appendBytes. The entry order set by
 * exactPalette is what lets encodePng write a short transparency list.
 */
#include "tools/common/PngEncoder.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace lark::tools {
namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

// libpng gets this rather than null because a null flush function selects its default one, which
// treats the output pointer as a FILE.
void flushNothing(png_structp) {}

// Red lands in the top byte and alpha in the lowest, so each colour has its own key: opaque red
// gives 0xFF0000FF.
std::uint32_t key(Rgba c) {
    return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) |
           c.a;
}

// The picture's colours when there are at most 256, in a fixed order: see-through entries
// first (so the transparency table stays short), then by value. Empty when there are more.
std::vector<Rgba> exactPalette(const std::vector<Rgba>& pixels) {
    std::unordered_map<std::uint32_t, Rgba> seen;
    for (const Rgba& p : pixels) {
        // Fully transparent pixels all become one entry whatever their colour.
        const Rgba c = p.a == 0 ? Rgba{0, 0, 0, 0} : p;
        seen.emplace(key(c), c);
        // 256 distinct colours still pass; the 257th ends the scan early with an empty result.
        if (seen.size() > 256) {
            return {};
        }
    }
    std::vector<Rgba> colours;
    colours.reserve(seen.size());
    for (const auto& entry : seen) {
        colours.push_back(entry.second);
    }
    // The hash map's iteration order isn't specified, so this sort fixes it; keys are unique, so
    // no two entries tie.
    std::sort(colours.begin(), colours.end(), [](Rgba a, Rgba b) {
        if ((a.a == 255) != (b.a == 255)) {
            return a.a != 255;
        }
        return key(a) < key(b);
    });
    return colours;
}

bool opaque(const std::vector<Rgba>& pixels) {
    return std::all_of(pixels.begin(), pixels.end(), [](const Rgba& p) { return p.a == 255; });
}

// Rows in the smallest lossless layout: palette indices, RGB, or RGBA.
struct Packed {
    int colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    std::vector<Rgba> palette;
    std::vector<png_byte> bytes;
    size_t stride = 0;
};

Packed pack(int width, const std::vector<Rgba>& px) {
    Packed out;
    const size_t w = static_cast<size_t>(width);
    out.palette = exactPalette(px);
    if (!out.palette.empty()) {
        out.colourType = PNG_COLOR_TYPE_PALETTE;
        out.stride = w;
        std::unordered_map<std::uint32_t, png_byte> index;
        for (size_t i = 0; i < out.palette.size(); ++i) {
            index.emplace(key(out.palette[i]), static_cast<png_byte>(i));
        }
        out.bytes.reserve(px.size());
        for (const Rgba& p : px) {
            // Needs the same folding of clear pixels as exactPalette, or at() would throw on a
            // transparent pixel with leftover colour.
            out.bytes.push_back(index.at(key(p.a == 0 ? Rgba{0, 0, 0, 0} : p)));
        }
        return out;
    }
    if (opaque(px)) {
        out.colourType = PNG_COLOR_TYPE_RGB;
        out.stride = w * 3;
        out.bytes.reserve(px.size() * 3);
        for (const Rgba& p : px) {
            out.bytes.insert(out.bytes.end(), {p.r, p.g, p.b});
        }
        return out;
    }
    out.stride = w * 4;
    out.bytes.reserve(px.size() * 4);
    for (const Rgba& p : px) {
        // Hidden colour under zero alpha carries no information: zero it so it packs well.
        if (p.a == 0) {
            out.bytes.insert(out.bytes.end(), {0, 0, 0, 0});
        } else {
            out.bytes.insert(out.bytes.end(), {p.r, p.g, p.b, p.a});
        }
    }
    return out;
}

}  // namespace

std::string encodePng(int width, int height, const std::vector<Rgba>& pixels) {
    Packed packed = pack(width, pixels);
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        return {};
    }
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, where setjmp then returns nonzero and the
    // structs are freed.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 packed.colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colours;
    std::vector<png_byte> alphas;
    if (packed.colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        for (const Rgba& c : packed.palette) {
            colours.push_back({c.r, c.g, c.b});
            // PNG takes palette entries beyond the list as opaque, so only the leading ones are
            // stored: alphas 0, 128, 255 give a list of 0, 128.
            if (c.a != 255) {
                alphas.push_back(c.a);
            }
        }
        png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
        if (!alphas.empty()) {
            png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
        }
    }
    png_write_info(png, info);
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (size_t y = 0; y < rows.size(); ++y) {
        // Rows point into packed.bytes without copying, so pixels must hold width x height entries
        // and packed must stay unchanged until the image is written.
        rows[y] = packed.bytes.data() + y * packed.stride;
    }
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace lark::tools

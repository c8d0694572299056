/*
 * Turns a canvas into PNG bytes held in a string. encodePng describes an 8-bit RGBA image to
 * libpng and passes it one pointer per row; libpng hands the compressed output to appendBytes,
 * which collects it in the string that encodePng returns.
 */
#include "tools/assetgen/PngWriter.h"

#include <png.h>

#include <vector>

namespace lark::art {
namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

// Memory output needs no flushing, but a null callback would make libpng fall back to its stdio
// flush, which treats the io pointer as a FILE.
void flushNothing(png_structp) {}

}  // namespace

std::string encodePng(const Canvas& canvas) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        return {};
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, static_cast<png_uint_32>(canvas.width()),
                 static_cast<png_uint_32>(canvas.height()), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_bytep> rows(static_cast<size_t>(canvas.height()));
    // Rgba is four tightly packed bytes, the layout libpng expects for RGBA rows.
    auto* base = const_cast<Rgba*>(canvas.pixels().data());
    // The row pointers refer straight into the canvas's pixels, so no image copy is made.
    for (int y = 0; y < canvas.height(); ++y) {
        rows[static_cast<size_t>(y)] = reinterpret_cast<png_bytep>(base + static_cast<size_t>(y) * canvas.width());
    }
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace lark::art

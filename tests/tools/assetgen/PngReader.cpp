/*
 * Turns PNG bytes into a Canvas through libpng's simplified API; readPng loads the whole file and
 * passes its bytes to decodePng. A file that cannot be opened and bytes that libpng rejects both
 * give nullopt.
 */
#include "tests/tools/assetgen/PngReader.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace larktest {

std::optional<lark::art::Canvas> decodePng(const std::string& bytes) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        return std::nullopt;
    }
    // Has libpng convert palette, grey and RGB pictures to four bytes a pixel, which the indexing
    // below relies on.
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return std::nullopt;
    }
    const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
    lark::art::Canvas canvas(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Rows follow each other without padding: at width 10, pixel (3, 2) starts at byte (2
            // * 10 + 3) * 4 = 92.
            const png_byte* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
            canvas.set(x, y, {p[0], p[1], p[2], p[3]});
        }
    }
    return canvas;
}

std::optional<lark::art::Canvas> readPng(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    return decodePng(bytes.str());
}

}  // namespace larktest

#pragma once

/// Reads an image's size from a PNG file header without decoding the image.

#include <optional>
#include <string>

namespace lark {

struct ImageSize {
    int width = 0;
    int height = 0;
};

/// The size in a PNG file's header, however large, or nothing when the file is no PNG.
std::optional<ImageSize> readPngSize(const std::string& path);

}  // namespace lark

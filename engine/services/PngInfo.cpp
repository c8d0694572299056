/*
 * Reads the first 24 bytes of a file, checks that they open a PNG whose first chunk is IHDR, and
 * takes the two sides from fixed offsets.
 */
#include "engine/services/PngInfo.h"

#include <array>
#include <cstring>
#include <fstream>

namespace lark {

std::optional<ImageSize> readPngSize(const std::string& path) {
    // Signature (8), IHDR length (4), "IHDR" (4), width (4), height (4).
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::array<unsigned char, 24> header{};
    // A file that cannot be opened or is shorter than 24 bytes fails the single read below.
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size()))
        return std::nullopt;
    if (std::memcmp(header.data(), kSignature, 8) != 0 ||
        std::memcmp(header.data() + 12, "IHDR", 4) != 0) {
        return std::nullopt;
    }
    // PNG stores numbers high byte first: 00 00 01 00 gives 256, whatever the machine's own byte
    // order.
    const auto be32 = [&header](std::size_t at) {
        return (static_cast<unsigned>(header[at]) << 24) |
               (static_cast<unsigned>(header[at + 1]) << 16) |
               (static_cast<unsigned>(header[at + 2]) << 8) | static_cast<unsigned>(header[at + 3]);
    };
    const unsigned width = be32(16), height = be32(20);
    // A PNG's sides are 1 to 2^31 - 1; what callers allow is up to them.
    if (width == 0 || height == 0 || width > 0x7FFFFFFFU || height > 0x7FFFFFFFU)
        return std::nullopt;
    return ImageSize{static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace lark

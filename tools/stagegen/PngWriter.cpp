/*
 * Draws into an RGB buffer and writes it as a PNG using zlib alone. png puts a filter byte before
 * each row, compresses the rows into one stream and wraps it in chunks, each with its length and
 * checksum. The drawing methods all end in set, which ignores points outside the image.
 */
#include "PngWriter.h"

#include <array>
#include <cstdlib>

#include <zlib.h>

namespace stagegen {

namespace {

// The CRC that PNG asks for, worked a byte at a time through a table built on the first call. from
// skips bytes already in the string that the checksum must not cover.
std::uint32_t crc32(const std::string& bytes, std::size_t from) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFU;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        crc = table[(crc ^ static_cast<std::uint8_t>(bytes[i])) & 0xFFU] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFU;
}

// Highest byte first, as PNG stores numbers: 900 becomes 00 00 03 84.
void put32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((v >> shift) & 0xFFU);
}

void chunk(std::string& out, const char* type, const std::string& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    // Taken after the length is written, because the checksum covers the type and data but not the
    // length.
    const std::size_t start = out.size();
    out += type;
    out += data;
    put32(out, crc32(out, start));
}

// The image rows as one zlib stream.
std::string deflate(const std::string& raw) {
    // compressBound gives the largest size the result can need. compress2 then puts the real size
    // into the same variable, and the resize cuts the unused tail.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size,
              reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 9);
    out.resize(size);
    return out;
}

}  // namespace

Canvas::Canvas(int width, int height, std::uint32_t background)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height * 3)) {
    fill(0, 0, width - 1, height - 1, background);
}

void Canvas::set(int x, int y, std::uint32_t color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                           static_cast<std::size_t>(x)) *
                          3;
    pixels_[i] = static_cast<std::uint8_t>(color >> 16);
    pixels_[i + 1] = static_cast<std::uint8_t>(color >> 8);
    pixels_[i + 2] = static_cast<std::uint8_t>(color);
}

void Canvas::fill(int x0, int y0, int x1, int y1, std::uint32_t color) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) {
        for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x)
            set(x, y, color);
    }
}

// Works for steep lines as well: (0,0) to (1,3) visits (0,0), (0,1), (1,2) and (1,3). A thickness
// of 3 reaches one pixel to either side of each point.
void Canvas::line(int x0, int y0, int x1, int y1, std::uint32_t color, int thickness) {
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    const int half = thickness / 2;
    for (;;) {
        fill(x0 - half, y0 - half, x0 - half + thickness - 1, y0 - half + thickness - 1, color);
        if (x0 == x1 && y0 == y1)
            break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

std::string Canvas::png() const {
    std::string raw;
    for (int y = 0; y < height_; ++y) {
        raw += '\0';  // no filter
        raw.append(reinterpret_cast<const char*>(pixels_.data()) +
                       static_cast<std::size_t>(y) * width_ * 3,
                   static_cast<std::size_t>(width_) * 3);
    }
    std::string out = "\x89PNG\r\n\x1a\n";
    std::string header;
    put32(header, static_cast<std::uint32_t>(width_));
    put32(header, static_cast<std::uint32_t>(height_));
    // The length 5 is needed: without it the string would end at the first zero byte and the
    // header would be shorter than its 13 bytes.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", deflate(raw));
    chunk(out, "IEND", "");
    return out;
}

}  // namespace stagegen

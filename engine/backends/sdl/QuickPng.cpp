#include "engine/backends/sdl/QuickPng.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace lark {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// The most a decode allocates besides the pixels (the size of a 180 x 180 picture's data).
constexpr std::size_t kLargestSpareBuffer = 128 * 1024;
constexpr int kGrey = 0, kRgb = 2, kPalette = 3, kGreyAlpha = 4, kRgba = 6;

std::uint32_t be32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}

bool isType(const unsigned char* type, const char* name) {
    return std::memcmp(type, name, 4) == 0;
}

// Chunks libpng's simple API reads past without changing a pixel.
bool changesNoPixel(const unsigned char* type) {
    for (const char* name : {"tEXt", "zTXt", "iTXt", "tIME", "pHYs"}) {
        if (isType(type, name))
            return true;
    }
    return false;
}

// What the chunks say, once every one of them is known and its checksum holds.
struct Layout {
    int colourType = 0;
    int channels = 0;
    std::vector<std::span<const unsigned char>> data;  // the IDAT chunks, in order
    std::array<std::uint32_t, 256> palette{};
    std::size_t paletteSize = 0;
    bool transparentEntry = false;
};

int channelsOf(int colourType) {
    switch (colourType) {
        case kGrey:
        case kPalette:
            return 1;
        case kGreyAlpha:
            return 2;
        case kRgb:
            return 3;
        case kRgba:
            return 4;
        default:
            return 0;
    }
}

bool readHeader(const unsigned char* data, std::uint32_t length, int width, int height,
                Layout& layout) {
    if (length != 13 || be32(data) != static_cast<std::uint32_t>(width) ||
        be32(data + 4) != static_cast<std::uint32_t>(height)) {
        return false;
    }
    // Bit depth 8, deflate, adaptive filters, not interlaced.
    if (data[8] != 8 || data[10] != 0 || data[11] != 0 || data[12] != 0)
        return false;
    layout.colourType = data[9];
    layout.channels = channelsOf(layout.colourType);
    return layout.channels != 0;
}

bool readPalette(const unsigned char* data, std::uint32_t length, Layout& layout) {
    if (layout.colourType != kPalette || layout.paletteSize != 0 || length == 0 ||
        length % 3 != 0 || length > 3 * 256) {
        return false;
    }
    layout.paletteSize = length / 3;
    for (std::size_t i = 0; i < layout.paletteSize; ++i) {
        const unsigned char* rgb = data + 3 * i;
        layout.palette[i] = 0xFF000000u | static_cast<std::uint32_t>(rgb[0]) << 16 |
                            static_cast<std::uint32_t>(rgb[1]) << 8 | rgb[2];
    }
    return true;
}

bool readTransparency(const unsigned char* data, std::uint32_t length, Layout& layout) {
    if (layout.colourType != kPalette || layout.paletteSize == 0 || layout.transparentEntry ||
        length > layout.paletteSize) {
        return false;
    }
    for (std::uint32_t i = 0; i < length; ++i) {
        const auto alpha = static_cast<std::uint32_t>(data[i]) << 24;
        layout.palette[i] = (layout.palette[i] & 0x00FFFFFFu) | alpha;
    }
    layout.transparentEntry = length > 0;
    return true;
}

// Walks the chunks strictly: anything unusual, or a checksum that fails, is left to libpng.
std::optional<Layout> walkChunks(std::span<const unsigned char> file, int width, int height) {
    if (file.size() < 8 || std::memcmp(file.data(), kSignature, 8) != 0)
        return std::nullopt;
    Layout layout;
    bool header = false, dataDone = false;
    for (std::size_t at = 8; file.size() - at >= 12;) {
        const std::uint32_t length = be32(file.data() + at);
        if (length > file.size() - at - 12)
            return std::nullopt;
        const unsigned char* type = file.data() + at + 4;
        const unsigned char* data = type + 4;
        if (libdeflate_crc32(0, type, length + 4) != be32(data + length))
            return std::nullopt;
        at += 12 + static_cast<std::size_t>(length);
        bool known = false;
        if (!header) {
            known = isType(type, "IHDR") && readHeader(data, length, width, height, layout);
            header = known;
        } else if (isType(type, "IDAT")) {
            known = !dataDone;
            layout.data.emplace_back(data, length);
        } else if (isType(type, "IEND")) {
            const bool complete = length == 0 && !layout.data.empty() &&
                                  (layout.colourType != kPalette || layout.paletteSize != 0);
            return complete ? std::optional<Layout>(std::move(layout)) : std::nullopt;
        } else {
            dataDone = !layout.data.empty();
            known = changesNoPixel(type) ||
                    (!dataDone && isType(type, "PLTE") && readPalette(data, length, layout)) ||
                    (!dataDone && isType(type, "tRNS") && readTransparency(data, length, layout));
        }
        if (!known)
            return std::nullopt;
    }
    return std::nullopt;
}

// row = in + above, byte by byte, eight bytes at a time: the filter most rows use.
void addRows(const unsigned char* in, const unsigned char* above, unsigned char* row,
             std::size_t size) {
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL, kHigh = ~kLow7;
    std::size_t x = 0;
    for (; x + 8 <= size; x += 8) {
        std::uint64_t a = 0, b = 0;
        std::memcpy(&a, in + x, 8);
        std::memcpy(&b, above + x, 8);
        // Adds the low seven bits of each byte, then the top bits without a carry out.
        const std::uint64_t sum = ((a & kLow7) + (b & kLow7)) ^ ((a ^ b) & kHigh);
        std::memcpy(row + x, &sum, 8);
    }
    for (; x < size; ++x)
        row[x] = static_cast<unsigned char>(in[x] + above[x]);
}

int paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// The filters that look left, for pixels of kStep bytes: the bytes to the left and above
// left stay in registers (they start as 0), one chain a channel.
template <std::size_t kStep, typename Predict>
void undoLeftward(const unsigned char* in, const unsigned char* above, unsigned char* row,
                  std::size_t size, Predict predict) {
    std::array<int, kStep> left{}, upLeft{};
    for (std::size_t x = 0; x < size; x += kStep) {
        for (std::size_t k = 0; k < kStep; ++k) {
            const int up = above[x + k];
            const int value = (in[x + k] + predict(left[k], up, upLeft[k])) & 0xFF;
            row[x + k] = static_cast<unsigned char>(value);
            left[k] = value;
            upLeft[k] = up;
        }
    }
}

template <std::size_t kStep>
bool undoFilter(int filter, const unsigned char* in, const unsigned char* above, unsigned char* row,
                std::size_t size) {
    switch (filter) {
        case 0:
            std::memcpy(row, in, size);
            return true;
        case 1:
            undoLeftward<kStep>(in, above, row, size, [](int a, int, int) { return a; });
            return true;
        case 2:
            addRows(in, above, row, size);
            return true;
        case 3:
            undoLeftward<kStep>(in, above, row, size,
                                [](int a, int b, int) { return (a + b) >> 1; });
            return true;
        case 4:
            undoLeftward<kStep>(in, above, row, size, paeth);
            return true;
        default:
            return false;
    }
}

// Undoes a row's filter into `row` from its filtered bytes and the row above (already
// undone); false for a filter PNG does not have.
bool unfilter(int filter, const unsigned char* in, const unsigned char* above, unsigned char* row,
              std::size_t size, int channels) {
    switch (channels) {
        case 1:
            return undoFilter<1>(filter, in, above, row, size);
        case 2:
            return undoFilter<2>(filter, in, above, row, size);
        case 3:
            return undoFilter<3>(filter, in, above, row, size);
        default:
            return undoFilter<4>(filter, in, above, row, size);
    }
}

// One undone row as ARGB8888 values; false on a palette index past the palette.
bool toArgb(const Layout& layout, const unsigned char* row, int width, std::uint32_t* out) {
    const auto n = static_cast<std::size_t>(width);
    const auto u = [](unsigned char c) { return static_cast<std::uint32_t>(c); };
    switch (layout.colourType) {
        case kGrey:
            for (std::size_t x = 0; x < n; ++x)
                out[x] = 0xFF000000u | u(row[x]) * 0x010101u;
            return true;
        case kGreyAlpha:
            for (std::size_t x = 0; x < n; ++x)
                out[x] = u(row[2 * x + 1]) << 24 | u(row[2 * x]) * 0x010101u;
            return true;
        case kRgb:
            for (std::size_t x = 0; x < n; ++x) {
                const unsigned char* p = row + 3 * x;
                out[x] = 0xFF000000u | u(p[0]) << 16 | u(p[1]) << 8 | u(p[2]);
            }
            return true;
        case kRgba:
            for (std::size_t x = 0; x < n; ++x) {
                const unsigned char* p = row + 4 * x;
                out[x] = u(p[3]) << 24 | u(p[0]) << 16 | u(p[1]) << 8 | u(p[2]);
            }
            return true;
        default: {
            unsigned char largest = 0;
            for (std::size_t x = 0; x < n; ++x) {
                largest = std::max(largest, row[x]);
                out[x] = layout.palette[row[x]];
            }
            return largest < layout.paletteSize;
        }
    }
}

struct FreeDecompressor {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// The compressed stream, joined when it is spread over several chunks.
std::span<const unsigned char> stream(const Layout& layout, std::vector<unsigned char>& joined) {
    if (layout.data.size() == 1)
        return layout.data.front();
    for (const auto& part : layout.data)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

}  // namespace

QuickPng quickDecodePng(std::span<const unsigned char> file, int width, int height, void* pixels,
                        int pitch, bool* hasAlpha) {
    const std::optional<Layout> layout = walkChunks(file, width, height);
    if (!layout)
        return QuickPng::NotMine;
    const auto rows = static_cast<std::size_t>(height);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * layout->channels;
    const std::size_t filtered = rows * (rowBytes + 1);
    const std::size_t pitchBytes = static_cast<std::size_t>(pitch);
    auto* out = static_cast<unsigned char*>(pixels);
    // Filtered rows of three bytes a pixel or fewer fit at the end of the pixels themselves:
    // each row is read before the pixels written over it, so no second picture-sized buffer.
    // Other pictures get a buffer of their own only while it is small, so decoding never
    // raises the peak memory by more than that; larger ones stream through libpng.
    std::vector<unsigned char> own;
    unsigned char* raw = nullptr;
    if (pitchBytes == 4 * static_cast<std::size_t>(width) && layout->channels <= 3) {
        raw = out + rows * pitchBytes - filtered;
    } else if (filtered <= kLargestSpareBuffer) {
        own.resize(filtered);
        raw = own.data();
    } else {
        return QuickPng::NotMine;
    }
    std::vector<unsigned char> joined;
    const std::span<const unsigned char> compressed = stream(*layout, joined);
    const std::unique_ptr<libdeflate_decompressor, FreeDecompressor> inflater(
        libdeflate_alloc_decompressor());
    if (!inflater ||
        libdeflate_zlib_decompress(inflater.get(), compressed.data(), compressed.size(), raw,
                                   filtered, nullptr) != LIBDEFLATE_SUCCESS) {
        return QuickPng::NotMine;
    }
    std::vector<unsigned char> above(rowBytes, 0), row(rowBytes);
    for (std::size_t y = 0; y < rows; ++y) {
        const unsigned char* in = raw + y * (rowBytes + 1);
        if (!unfilter(in[0], in + 1, above.data(), row.data(), rowBytes, layout->channels) ||
            !toArgb(*layout, row.data(), width,
                    reinterpret_cast<std::uint32_t*>(out + y * pitchBytes))) {
            return QuickPng::NotMine;
        }
        std::swap(above, row);
    }
    if (hasAlpha)
        *hasAlpha = layout->channels == 2 || layout->channels == 4 || layout->transparentEntry;
    return QuickPng::Decoded;
}

}  // namespace lark

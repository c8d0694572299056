/*
 * Holds the quick PNG decoder to libpng: both decode the same file and must give the same 32-bit
 * pixels. Files come from the shipped assets or from writeKind, which makes a PNG of a chosen
 * colour type, depth and layout. expectSamePixels checks the game's reader first, which may use
 * either decoder, and then calls the quick one directly to learn whether it took the file. The
 * quick decoder may decline with NotMine, so the tests also pin down which files it has to take
 * and which it has to leave.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SdlTestSupport.h"
#include "engine/backends/sdl/PngFile.h"
#include "engine/backends/sdl/QuickPng.h"

namespace lark {
namespace {

using Pixels = std::vector<std::uint32_t>;

// Stream buffer iterators copy raw bytes without skipping white space. A file that cannot be
// opened gives an empty vector.
std::vector<unsigned char> bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What libpng's simple API makes of the file, the way the game read every picture before.
bool libpngPixels(const std::filesystem::path& path, Pixels& pixels, int& width, int& height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        return false;
    // Set after the header is read, as that call fills in the file's own format. Bytes in the
    // order B, G, R, A make the word AARRGGBB on a little-endian machine, which is how the tests
    // compare pixels.
    image.format = PNG_FORMAT_BGRA;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    pixels.assign(static_cast<std::size_t>(width) * height, 0);
    const bool read = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return read;
}

// The first pixel where two pictures differ, as "x,y: got vs wanted", or empty.
std::string firstDifference(const Pixels& got, const Pixels& want, int width) {
    // Runs over the wanted pixels, so `got` must be at least as long.
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (got[i] != want[i]) {
            char text[80];
            // The index is turned back into a place: 50 in a picture 37 wide is 13,1.
            std::snprintf(text, sizeof text, "%d,%d: %08X vs %08X", static_cast<int>(i) % width,
                          static_cast<int>(i) / width, got[i], want[i]);
            return text;
        }
    }
    return {};
}

// A PNG of one kind, written through libpng's full API with a pattern that exercises every
// filter libpng chooses: gradients, noise and flat runs.
struct Kind {
    const char* name;
    int colourType;
    // Bits of one sample, or of one palette index; below 8, several pixels share a byte.
    int bitDepth;
    bool interlaced = false;
    bool transparency = false;  // a tRNS chunk
    double gamma = 0;           // a gAMA chunk when not 0
};

// The assertion in here leaves only this function. A caller goes on after it, and then fails when
// it reads the file.
void writeKind(const Kind& kind, int width, int height, const std::filesystem::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 kind.bitDepth, kind.colourType,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The palette covers every index the depth can hold, 256 at 8 bits, 16 at 4 and 2 at 1, so any
    // byte of the pattern is a valid row.
    const int entries = kind.colourType == PNG_COLOR_TYPE_PALETTE ? 1 << kind.bitDepth : 0;
    std::vector<png_color> palette(static_cast<std::size_t>(entries));
    for (int i = 0; i < entries; ++i) {
        // The casts wrap at 256: entry 40 has red 280, stored as 24.
        palette[static_cast<std::size_t>(i)] = {static_cast<png_byte>(i * 7),
                                                static_cast<png_byte>(255 - i),
                                                static_cast<png_byte>(i * 13)};
    }
    if (entries > 0)
        png_set_PLTE(png, info, palette.data(), entries);
    std::vector<png_byte> alphas{0, 60, 128, 200};
    png_color_16 key{};
    key.red = key.green = key.blue = key.gray = 3;
    if (kind.transparency) {
        // A palette takes one alpha for each of its first entries and the rest stay opaque; with
        // one bit only 0 and 60 are used. Other colour types have no entries, so the count is 0
        // and the key colour applies: pixels whose samples are all 3 become transparent. The flat
        // rows below are filled with 3 and so match it.
        png_set_tRNS(png, info, alphas.data(), std::min(entries, static_cast<int>(alphas.size())),
                     &key);
    }
    if (kind.gamma > 0)
        png_set_gAMA(png, info, kind.gamma);
    // With every filter allowed, libpng picks one for each row. This and the chunks above must be
    // set before the header and rows are written.
    png_set_filter(png, 0, PNG_ALL_FILTERS);
    png_write_info(png, info);
    const int channels = png_get_channels(png, info);
    // Bytes of one packed row, so the pattern below fills bytes rather than pixels: 37 pixels of
    // one bit take 5 bytes.
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<std::vector<png_byte>> rows(static_cast<std::size_t>(height),
                                            std::vector<png_byte>(rowBytes));
    // A fixed seed makes the same file on every run. The unsigned product wraps by design, and the
    // upper half of the word is used, as the low bits of such a generator repeat quickly.
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        for (std::size_t b = 0; b < rowBytes; ++b) {
            noise = noise * 1103515245u + 12345u;
            const auto x = static_cast<int>(b) / std::max(1, channels);
            // Three bands from the top: a gradient, noise, then the flat value 3. With 23 rows
            // they start at 0, 7 and 15. With a single row both limits are 0, so it is flat.
            const int value = y < height / 3       ? x * 3 + y
                              : y < 2 * height / 3 ? static_cast<int>(noise >> 16)
                                                   : 3;
            rows[static_cast<std::size_t>(y)][b] = static_cast<png_byte>(value);
        }
    }
    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    // Handing over all rows at once lets libpng make the passes of an interlaced picture itself.
    // The pointers lead into `rows`, which must not be resized until this is done.
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

class QuickPngTest : public testing::Test {
  protected:
    // Reads through the game's reader and through libpng and asks for the same pixels; with
    // `mustBeQuick`, the quick decoder must have taken the file itself.
    void expectSamePixels(const std::filesystem::path& path, bool mustBeQuick) {
        Pixels want;
        int width = 0, height = 0;
        ASSERT_TRUE(libpngPixels(path, want, width, height)) << path;
        // A filler the decoder has to overwrite, so a pixel it skips shows up as a difference.
        Pixels got(want.size(), 0xDEADBEEFu);
        bool opaque = false;
        ASSERT_TRUE(readPngInto(path.string(), width, height, got.data(), width * 4, &opaque))
            << path;
        EXPECT_EQ(firstDifference(got, want, width), "") << path;
        // The wanted flag comes from libpng's pixels and not from the colour type: a picture with
        // an alpha channel that is 255 throughout counts as opaque.
        bool wantOpaque = true;
        for (const std::uint32_t p : want)
            wantOpaque = wantOpaque && (p >> 24) == 0xFF;
        EXPECT_EQ(opaque, wantOpaque) << path;

        const std::vector<unsigned char> file = bytesOf(path);
        Pixels quick(want.size(), 0);
        bool hasAlpha = false;
        // readPngInto does not tell which decoder did the work, so the quick one is asked again
        // here, on its own.
        const QuickPng verdict =
            quickDecodePng(file, width, height, quick.data(), width * 4, &hasAlpha);
        if (mustBeQuick) {
            ASSERT_EQ(verdict, QuickPng::Decoded) << path;
        }
        // Even where a refusal is allowed, a file it does take has to be right.
        if (verdict == QuickPng::Decoded) {
            EXPECT_EQ(firstDifference(quick, want, width), "") << path << " (quick)";
        }
    }

    std::filesystem::path dir_ = testing_sdl::scratchDir();
};

// Whether the quick decoder takes a plain picture of this shape into rows of its own width:
// in place up to three bytes a pixel, else only with a small buffer beside the pixels.
bool takenQuickly(const std::vector<unsigned char>& file) {
    // PNG stores its numbers with the highest byte first.
    const auto be32 = [&file](std::size_t at) {
        return static_cast<std::size_t>(file[at]) << 24 |
               static_cast<std::size_t>(file[at + 1]) << 16 |
               static_cast<std::size_t>(file[at + 2]) << 8 | file[at + 3];
    };
    // The signature takes 8 bytes, then the header chunk's length and type take 4 each, so width
    // is at 16, height at 20, bit depth at 24 and colour type at 25.
    const std::size_t width = be32(16), height = be32(20);
    const int colourType = file[25];
    const std::size_t channels = colourType == 6   ? 4
                                 : colourType == 2 ? 3
                                 : colourType == 4 ? 2
                                                   : 1;
    // Each unpacked row has one filter byte before its samples. RGBA of 150 x 150 needs 601 * 150
    // = 90150 bytes and fits in 131072; 200 x 200 needs 160200 and does not. The limit repeats the
    // decoder's own rule, so the two have to change together.
    return channels <= 3 || (width * channels + 1) * height <= 128 * 1024;
}

TEST_F(QuickPngTest, EveryShippedPictureDecodesQuicklyToLibpngsPixels) {
    int pictures = 0, quick = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(LARKSPAN_ASSET_DIR))) {
        if (entry.path().extension() != ".png")
            continue;
        const bool mustBeQuick = takenQuickly(bytesOf(entry.path()));
        expectSamePixels(entry.path(), mustBeQuick);
        ++pictures;
        quick += mustBeQuick ? 1 : 0;
    }
    // Without a lower bound, an empty or wrong folder would pass with nothing tested.
    EXPECT_GT(pictures, 100);
    // Every background and most buttons; large pictures with alpha go through libpng.
    EXPECT_GT(quick, pictures / 2);
}

TEST_F(QuickPngTest, ABufferBesideThePixelsIsTakenOnlyWhileSmall) {
    // RGB of 400 x 300 unpacks to 1201 * 300 = 360300 bytes, over the limit, so it is taken only
    // when the pixel rows leave no gap and it can be unpacked in place. One extra pixel a row
    // rules that out. The palette picture needs just 401 * 300 = 120300 and fits in the buffer
    // beside the pixels.
    const struct {
        const char* name;
        int colourType, width, height, pitchPixels;
        QuickPng verdict;
    } cases[] = {
        {"rgba, small", PNG_COLOR_TYPE_RGBA, 150, 150, 150, QuickPng::Decoded},
        {"rgba, large", PNG_COLOR_TYPE_RGBA, 200, 200, 200, QuickPng::NotMine},
        {"rgb, large, rows of its width", PNG_COLOR_TYPE_RGB, 400, 300, 400, QuickPng::Decoded},
        {"rgb, large, wider rows", PNG_COLOR_TYPE_RGB, 400, 300, 401, QuickPng::NotMine},
        {"palette, wider rows", PNG_COLOR_TYPE_PALETTE, 400, 300, 401, QuickPng::Decoded},
    };
    for (const auto& c : cases) {
        const auto path = dir_ / "shape.png";
        writeKind({c.name, c.colourType, 8}, c.width, c.height, path);
        const std::vector<unsigned char> file = bytesOf(path);
        Pixels pixels(static_cast<std::size_t>(c.pitchPixels) * c.height);
        EXPECT_EQ(
            quickDecodePng(file, c.width, c.height, pixels.data(), c.pitchPixels * 4, nullptr),
            c.verdict)
            << c.name;
        // Whatever the verdict was, the game's reader still has to give the right pixels; false
        // allows it to come from libpng.
        expectSamePixels(path, false);
    }
}

TEST_F(QuickPngTest, EveryKindOfPngGivesLibpngsPixels) {
    const Kind kinds[] = {
        {"rgb", PNG_COLOR_TYPE_RGB, 8},
        {"rgba", PNG_COLOR_TYPE_RGBA, 8},
        {"grey", PNG_COLOR_TYPE_GRAY, 8},
        {"grey-alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {"palette", PNG_COLOR_TYPE_PALETTE, 8},
        {"palette-trns", PNG_COLOR_TYPE_PALETTE, 8, false, true},
        {"palette-4bit", PNG_COLOR_TYPE_PALETTE, 4},
        {"palette-1bit-trns", PNG_COLOR_TYPE_PALETTE, 1, false, true},
        {"grey-2bit", PNG_COLOR_TYPE_GRAY, 2},
        {"grey-16", PNG_COLOR_TYPE_GRAY, 16},
        {"rgb-16", PNG_COLOR_TYPE_RGB, 16},
        {"rgba-16", PNG_COLOR_TYPE_RGBA, 16},
        {"rgb-interlaced", PNG_COLOR_TYPE_RGB, 8, true},
        {"rgba-interlaced", PNG_COLOR_TYPE_RGBA, 8, true},
        {"palette-interlaced-trns", PNG_COLOR_TYPE_PALETTE, 8, true, true},
        {"rgb-trns", PNG_COLOR_TYPE_RGB, 8, false, true},
        {"grey-trns", PNG_COLOR_TYPE_GRAY, 8, false, true},
        {"rgb-gamma", PNG_COLOR_TYPE_RGB, 8, false, false, 1.0 / 1.8},
    };
    // Odd sizes too: one pixel, one column, a row narrower than a filter's reach.
    const struct { int width, height; } sizes[] = {{37, 23}, {1, 1}, {1, 9}, {2, 5}};
    for (const Kind& kind : kinds) {
        for (const auto& size : sizes) {
            const auto path = dir_ / (std::string(kind.name) + "-" + std::to_string(size.width) +
                                      "x" + std::to_string(size.height) + ".png");
            writeKind(kind, size.width, size.height, path);
            // What the quick decoder has to take: 8 bits, no interlacing, no gamma, and
            // transparency only as palette alphas, not as a key colour. For the other kinds a
            // refusal is fine, since the pixels are compared either way.
            const bool plain = kind.bitDepth == 8 && !kind.interlaced && kind.gamma == 0 &&
                               (!kind.transparency || kind.colourType == PNG_COLOR_TYPE_PALETTE);
            SCOPED_TRACE(kind.name);
            expectSamePixels(path, plain);
        }
    }
}

TEST_F(QuickPngTest, DamagedFilesAreLeftToLibpng) {
    const Kind rgb{"rgb", PNG_COLOR_TYPE_RGB, 8};
    const auto good = dir_ / "good.png";
    writeKind(rgb, 40, 30, good);
    const std::vector<unsigned char> bytes = bytesOf(good);
    // Each case changes its own copy, so the damage does not add up. The header checksum ends at
    // 32 and the data chunk's length and type fill 33 to 40, which puts byte 60 inside the
    // compressed data. The 12 bytes cut from the end are the whole end chunk: length, type and
    // checksum, with no data.
    const auto damaged = [&](const char* name, auto&& change) {
        std::vector<unsigned char> copy = bytes;
        change(copy);
        return std::pair{std::string(name), copy};
    };
    // Offsets: the header chunk's data from 16, its checksum at 29; the data chunk after.
    const std::pair<std::string, std::vector<unsigned char>> cases[] = {
        damaged("a flipped bit in the pixel data", [](auto& b) { b[60] ^= 0x10; }),
        damaged("a flipped bit in a checksum", [](auto& b) { b[29] ^= 0x01; }),
        damaged("cut in the data", [](auto& b) { b.resize(b.size() / 2); }),
        damaged("no end chunk", [](auto& b) { b.resize(b.size() - 12); }),
        damaged("not a PNG", [](auto& b) { b[1] = 'X'; }),
    };
    std::vector<std::uint32_t> pixels(40 * 30);
    for (const auto& [name, file] : cases) {
        EXPECT_EQ(quickDecodePng(file, 40, 30, pixels.data(), 40 * 4, nullptr), QuickPng::NotMine)
            << name;
    }
    EXPECT_EQ(quickDecodePng(bytes, 41, 30, pixels.data(), 40 * 4, nullptr), QuickPng::NotMine)
        << "another size";
    // The untouched bytes decode with the same size and buffer, which shows that the refusals
    // above come from the damage or the wrong size.
    EXPECT_EQ(quickDecodePng(bytes, 40, 30, pixels.data(), 40 * 4, nullptr), QuickPng::Decoded);
}

TEST_F(QuickPngTest, RowsWiderThanThePictureKeepTheirPaddingForEveryKind) {
    // Three spare pixels follow each row of six. The pictures are small enough for the side
    // buffer, so RGB and RGBA have to be taken despite the gap.
    constexpr int kWidth = 6, kHeight = 4, kPitchPixels = 9;
    for (const Kind& kind :
         {Kind{"rgb", PNG_COLOR_TYPE_RGB, 8}, Kind{"rgba", PNG_COLOR_TYPE_RGBA, 8},
          Kind{"palette", PNG_COLOR_TYPE_PALETTE, 8}}) {
        const auto path = dir_ / (std::string(kind.name) + ".png");
        writeKind(kind, kWidth, kHeight, path);
        Pixels want;
        int width = 0, height = 0;
        ASSERT_TRUE(libpngPixels(path, want, width, height));
        const std::vector<unsigned char> file = bytesOf(path);
        Pixels pixels(kPitchPixels * kHeight, 0x12345678u);
        ASSERT_EQ(quickDecodePng(file, kWidth, kHeight, pixels.data(), kPitchPixels * 4, nullptr),
                  QuickPng::Decoded)
            << kind.name;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kPitchPixels; ++x) {
                // The wanted pixels are packed 6 to a row and the decoded ones lie 9 apart, so the
                // same place has a different index in each: (2, 1) is 8 in one and 11 in the
                // other.
                const std::uint32_t expected =
                    x < kWidth ? want[static_cast<std::size_t>(y * kWidth + x)] : 0x12345678u;
                ASSERT_EQ(pixels[static_cast<std::size_t>(y * kPitchPixels + x)], expected)
                    << kind.name << " at " << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace lark

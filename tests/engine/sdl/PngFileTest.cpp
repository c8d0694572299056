/*
 * Writes PNG files into a scratch folder and reads them back through the engine's reader and
 * writer, comparing pixels, size and the opaque flag. Pictures come from small functions of x and
 * y, so the wanted value of a pixel can be worked out again at the check instead of being stored.
 * One test makes its file with libpng directly, so the reader also meets a picture that the
 * engine's writer did not make. The last two cover failing input and reading into memory the
 * caller owns.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "SdlTestSupport.h"
#include "engine/backends/sdl/PngFile.h"

namespace lark {
namespace {

using namespace testing_sdl;

class PngFile : public testing::Test {
  protected:
    std::filesystem::path dir_ = scratchDir();
};

// The pixel source is a plain function pointer, so the lambdas passed here cannot capture
// anything.
SurfacePtr surfaceOf(int width, int height, Uint32 (*pixel)(int x, int y)) {
    SurfacePtr s{SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888),
                 SDL_FreeSurface};
    for (int y = 0; y < height; ++y) {
        // The pitch counts bytes and may exceed width * 4, so the row is found on a byte pointer
        // before the cast.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < width; ++x)
            row[x] = pixel(x, y);
    }
    return s;
}

TEST_F(PngFile, WrittenPixelsReadBackExactlyAndSayWhetherTheyAreOpaque) {
    // The factors keep colours within their byte: x up to 6 gives red 180, y up to 4 gives blue
    // 200. The translucent pixel is the very last one and only one step below opaque, so a scan
    // that stops early or rounds alpha fails.
    const struct {
        const char* name;
        int width, height;
        Uint32 (*pixel)(int x, int y);
        bool opaque;
    } cases[] = {
        {"opaque colours", 7, 5,
         [](int x, int y) { return 0xFF000000u | static_cast<Uint32>(x * 30 << 16 | y * 50); },
         true},
        {"one translucent pixel", 9, 3,
         [](int x, int y) { return x == 8 && y == 2 ? 0xFE102030u : 0xFF405060u; }, false},
        {"every alpha", 256, 1,
         [](int x, int) { return static_cast<Uint32>(x) << 24 | 0x00FF8000u; }, false},
        {"one pixel", 1, 1, [](int, int) { return 0xFFFFFFFFu; }, true},
    };
    for (const auto& c : cases) {
        const SurfacePtr written = surfaceOf(c.width, c.height, c.pixel);
        const auto path = dir_ / (std::string(c.name) + ".png");
        ASSERT_TRUE(writePng(written.get(), path.string())) << c.name;
        // Starts as the wrong answer, so a reader that never sets the flag fails the check below.
        bool opaque = !c.opaque;
        const SurfacePtr read{readPng(path.string(), &opaque), SDL_FreeSurface};
        ASSERT_NE(read, nullptr) << c.name;
        EXPECT_EQ(read->format->format, SDL_PIXELFORMAT_ARGB8888) << c.name;
        ASSERT_EQ(read->w, c.width) << c.name;
        ASSERT_EQ(read->h, c.height) << c.name;
        EXPECT_EQ(opaque, c.opaque) << c.name;
        for (int y = 0; y < c.height; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<Uint8*>(read->pixels) +
                                                              y * read->pitch);
            for (int x = 0; x < c.width; ++x) {
                // Fully transparent pixels keep no colour worth comparing.
                const Uint32 want = c.pixel(x, y);
                if ((want >> 24) != 0) {
                    ASSERT_EQ(row[x], want) << c.name << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST_F(PngFile, APictureWithoutAlphaIsOpaqueAndOtherFormatsAreConvertedWhenWritten) {
    png_image image;
    // libpng's simple API needs the struct zeroed and its version set before any call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 1;
    image.format = PNG_FORMAT_RGB;
    const unsigned char rgb[] = {10, 20, 30, 40, 50, 60};
    const auto path = (dir_ / "rgb.png").string();
    ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, rgb, 0, nullptr), 0);
    bool opaque = false;
    SurfacePtr read{readPng(path, &opaque), SDL_FreeSurface};
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(opaque);
    // The second pixel, 40, 50, 60, is 28, 32, 3C in hex, with full alpha filled in.
    EXPECT_EQ(static_cast<const Uint32*>(read->pixels)[1], 0xFF28323Cu);

    // ABGR holds red and blue in each other's place. Written without conversion, the first pixel
    // would come back as FF1E140A instead of FF0A141E.
    SurfacePtr abgr{SDL_ConvertSurfaceFormat(read.get(), SDL_PIXELFORMAT_ABGR8888, 0),
                    SDL_FreeSurface};
    ASSERT_NE(abgr, nullptr);
    const auto again = (dir_ / "again.png").string();
    ASSERT_TRUE(writePng(abgr.get(), again));
    read.reset(readPng(again));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(static_cast<const Uint32*>(read->pixels)[0], 0xFF0A141Eu);
}

TEST_F(PngFile, MissingBrokenAndUnwritableFilesFailWithoutASurface) {
    const auto text = dir_ / "text.png";
    std::ofstream(text) << "not a picture";
    const SurfacePtr sample =
        surfaceOf(64, 64, [](int x, int y) { return 0xFF000000u | static_cast<Uint32>(x * y); });
    const auto cut = dir_ / "cut.png";
    ASSERT_TRUE(writePng(sample.get(), cut.string()));
    // Half the file still has a whole signature and header, so the failure comes only once pixel
    // data is being read.
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) / 2);
    // The folder itself is among the paths: on some systems a folder can be opened as a file and
    // fails only when read.
    for (const auto& path : {dir_ / "missing.png", text, cut, dir_})
        EXPECT_EQ(readPng(path.string()), nullptr) << path;
    EXPECT_FALSE(writePng(sample.get(), (dir_ / "no-such-folder" / "x.png").string()));
    EXPECT_FALSE(writePng(nullptr, (dir_ / "null.png").string()));
}

TEST_F(PngFile, ReadIntoGivenPixelsKeepsTheirPitchAndRefusesAnotherSize) {
    const SurfacePtr sample =
        surfaceOf(5, 3, [](int x, int y) { return 0x80000000u | static_cast<Uint32>(x << 8 | y); });
    const auto path = (dir_ / "sample.png").string();
    ASSERT_TRUE(writePng(sample.get(), path));
    // Rows wider than the picture: the bytes past each row stay as they were.
    constexpr int kPitch = 8 * 4;
    constexpr Uint32 kUntouched = 0x12345678u;
    std::vector<Uint32> pixels(8 * 3, kUntouched);
    // Every pixel has alpha 80 in hex, so the reader has to turn this to false.
    bool opaque = true;
    ASSERT_TRUE(readPngInto(path, 5, 3, pixels.data(), kPitch, &opaque));
    EXPECT_FALSE(opaque);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 8; ++x) {
            const Uint32 want = x < 5 ? 0x80000000u | static_cast<Uint32>(x << 8 | y) : kUntouched;
            ASSERT_EQ(pixels[y * 8 + x], want) << x << "," << y;
        }
    }
    const auto text = dir_ / "text.png";
    std::ofstream(text) << "not a picture";
    // The size must match exactly. A smaller one is refused rather than cropped, though the buffer
    // would have room for it.
    EXPECT_FALSE(readPngInto(path, 4, 3, pixels.data(), kPitch));
    EXPECT_FALSE(readPngInto(path, 5, 2, pixels.data(), kPitch));
    EXPECT_FALSE(readPngInto(text.string(), 5, 3, pixels.data(), kPitch));
}

}  // namespace
}  // namespace lark

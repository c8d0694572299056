/*
 * Checks scaledCopy, which returns a resized copy of a 32-bit surface: how it mixes colour and
 * alpha, where content lands at several sizes, and when it returns null. The first two tests build
 * a source with picture(), fill it pixel by pixel with put(), and read the copy back with
 * pixelAt(). Copies that should exist go straight into a SurfacePtr, which frees them with
 * SDL_FreeSurface.
 */
#include "engine/backends/sdl/ScaledPicture.h"

#include <gtest/gtest.h>

#include "SdlTestSupport.h"

namespace lark {
namespace {

using namespace testing_sdl;

SurfacePtr picture(int width, int height) {
    return {SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888),
            SDL_FreeSurface};
}

void put(SDL_Surface& s, int x, int y, Uint32 argb) {
    // The pitch is in bytes, so dividing by 4 gives the row length in ARGB8888 pixels. Nothing
    // checks the bounds: x and y must lie inside the surface.
    static_cast<Uint32*>(s.pixels)[y * s.pitch / 4 + x] = argb;
}

struct ScaleCase {
    const char* name;
    Uint32 left, right;  // the two halves of a 4 x 2 picture
    SDL_Color expected;  // its one pixel at 1 x 1
};

TEST(ScaledCopy, AveragesTheAreaWeightedByAlpha) {
    const ScaleCase cases[] = {
        {"one colour", 0xFF2040C0, 0xFF2040C0, {0x20, 0x40, 0xC0, 255}},
        {"two colours", 0xFFFF0000, 0xFF0000FF, {128, 0, 128, 255}},
        // Clear pixels lend no colour: no dark fringe round a picture's edge.
        {"beside clear", 0xFFFF0000, 0x00000000, {255, 0, 0, 128}},
        {"all clear", 0x00000000, 0x00000000, {0, 0, 0, 0}},
    };
    // In the case beside clear, alpha averages 255 and 0 to 127.5, while red stays 255 because the
    // clear half has no weight; a plain average would give a red of 128.
    for (const ScaleCase& c : cases) {
        const SurfacePtr source = picture(4, 2);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 4; ++x)
                put(*source, x, y, x < 2 ? c.left : c.right);
        }
        const SurfacePtr scaled{scaledCopy(*source, 1, 1), SDL_FreeSurface};
        ASSERT_NE(scaled, nullptr) << c.name;
        EXPECT_TRUE(near(pixelAt(*scaled, 0, 0), c.expected, 1))
            << c.name << ": " << describe(pixelAt(*scaled, 0, 0));
    }
}

TEST(ScaledCopy, KeepsWhereThingsStandAtAnyFactor) {
    // A 136 x 128 picture, red on its left third: so is every copy, shrunk or grown.
    const SurfacePtr source = picture(136, 128);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 136; ++x)
            put(*source, x, y, x < 136 / 3 ? 0xFFFF0000 : 0xFF00FF00);
    }
    for (const int width : {50, 17, 136, 300}) {
        const SurfacePtr scaled{scaledCopy(*source, width, width), SDL_FreeSurface};
        ASSERT_NE(scaled, nullptr) << width;
        EXPECT_EQ(scaled->w, width);
        EXPECT_TRUE(near(pixelAt(*scaled, 0, width / 2), kRed)) << width;
        EXPECT_TRUE(near(pixelAt(*scaled, width - 1, width / 2), kGreen)) << width;
        // The source changes colour at column 45 of 136, so at width 17 near column 5.6; the
        // probes at 3 and 7 straddle it.
        EXPECT_TRUE(near(pixelAt(*scaled, width / 3 - 2, 0), kRed, 40)) << width;
        EXPECT_TRUE(near(pixelAt(*scaled, width / 3 + 2, width - 1), kGreen, 40)) << width;
    }
}

TEST(ScaledCopy, RefusesEmptySizesAndOtherFormats) {
    const SurfacePtr source = picture(4, 4);
    EXPECT_EQ(scaledCopy(*source, 0, 4), nullptr);
    EXPECT_EQ(scaledCopy(*source, 4, -1), nullptr);
    const SurfacePtr rgb{SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 24, SDL_PIXELFORMAT_RGB24),
                         SDL_FreeSurface};
    EXPECT_EQ(scaledCopy(*rgb, 2, 2), nullptr);
}

}  // namespace
}  // namespace lark

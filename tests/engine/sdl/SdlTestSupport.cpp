/*
 * Shared groundwork for the SDL tests: it selects the dummy drivers, empties a folder per test,
 * paints PNG fixtures and reads pixels back. Pictures travel through PNG files both ways, since
 * the image writers save surfaces that tests load as textures, while savedScreen saves a frame and
 * decodes it again. The fixture's SetUp sets the environment before it makes the backend, because
 * SDL picks its drivers when its subsystems start. The pixel readers count four bytes to a pixel,
 * so other formats must be converted first.
 */
#include "SdlTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "engine/backends/sdl/PngFile.h"
#include "engine/backends/sdl/SdlBackend.h"

namespace lark::testing_sdl {

void useDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

std::filesystem::path scratchDir() {
    // This is null outside a running test, so the folder can be asked for only from a test body or
    // its SetUp.
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterised tests have slashes in their names, which would turn one folder into several
    // nested ones.
    for (char& ch : name) {
        if (ch == '/')
            ch = '_';
    }
    auto dir = std::filesystem::path(LARKSPAN_BINARY_DIR) / "test-scratch" / "sdl" / name;
    // Files of an earlier run would otherwise be taken for this run's results. A second call in
    // the same test empties the folder again.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

SurfacePtr loadImage(const std::filesystem::path& path) {
    return {lark::readPng(path.string()), SDL_FreeSurface};
}

SDL_Color pixelAt(const SDL_Surface& surface, int x, int y) {
    // The pitch counts bytes and may exceed four times the width, so the row is found in bytes
    // before it is read as pixels. Callers keep x and y inside the surface.
    const auto* row = static_cast<const Uint8*>(surface.pixels) + y * surface.pitch;
    const Uint32 value = reinterpret_cast<const Uint32*>(row)[x];
    SDL_Color c;
    SDL_GetRGBA(value, surface.format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

bool near(SDL_Color actual, SDL_Color expected, int tolerance) {
    return std::abs(actual.r - expected.r) <= tolerance &&
           std::abs(actual.g - expected.g) <= tolerance &&
           std::abs(actual.b - expected.b) <= tolerance &&
           std::abs(actual.a - expected.a) <= tolerance;
}

std::string describe(SDL_Color c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a);
}

bool samePixels(const SDL_Surface& a, const SDL_Surface& b) {
    if (a.w != b.w || a.h != b.h)
        return false;
    for (int y = 0; y < a.h; ++y) {
        const auto* rowA = static_cast<const Uint8*>(a.pixels) + y * a.pitch;
        const auto* rowB = static_cast<const Uint8*>(b.pixels) + y * b.pitch;
        // Only the visible bytes of a row are compared, as padding after them may differ between
        // equal pictures.
        if (std::memcmp(rowA, rowB, static_cast<std::size_t>(a.w) * 4) != 0)
            return false;
    }
    return true;
}

SDL_Window* theWindow() {
    for (Uint32 id = 1; id < 64; ++id) {
        if (SDL_Window* window = SDL_GetWindowFromID(id))
            return window;
    }
    return nullptr;
}

void forEachLitPixel(const SDL_Surface& shot,
                     const std::function<void(int x, int y, SDL_Color c)>& visit) {
    for (int y = 0; y < shot.h; ++y) {
        for (int x = 0; x < shot.w; ++x) {
            const SDL_Color p = pixelAt(shot, x, y);
            if (p.r + p.g + p.b != 0)
                visit(x, y, p);
        }
    }
}

namespace {

void fill(SDL_Surface* surface, SDL_Rect rect, SDL_Color c) {
    SDL_FillRect(surface, &rect, SDL_MapRGBA(surface->format, c.r, c.g, c.b, c.a));
}

}  // namespace

std::filesystem::path writeQuadrantImage(const std::filesystem::path& dir, int size) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    // An odd size gives the spare pixel to the right and bottom quadrants: 81 splits into 40 and
    // 41.
    const int half = size / 2;
    fill(s, {0, 0, half, half}, kRed);
    fill(s, {half, 0, size - half, half}, kGreen);
    fill(s, {0, half, half, size - half}, kBlue);
    fill(s, {half, half, size - half, size - half}, kYellow);
    auto path = dir / "quadrants.png";
    lark::writePng(s, path.string());
    SDL_FreeSurface(s);
    return path;
}

std::filesystem::path writeSolidImage(const std::filesystem::path& dir, const std::string& name,
                                      SDL_Color color, int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    fill(s, {0, 0, width, height}, color);
    auto path = dir / name;
    lark::writePng(s, path.string());
    SDL_FreeSurface(s);
    return path;
}

TexturedQuad placedQuad(Vec2 centre, Size size, float degrees, bool flipX, bool flipY) {
    // Clockwise in design space (y up) is a negative mathematical angle.
    const float radians = -degrees * std::numbers::pi_v<float> / 180;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float hw = size.width / 2;
    const float hh = size.height / 2;
    const Vec2 local[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    TexturedQuad quad;
    for (int i = 0; i < 4; ++i) {
        // The corners run from bottom left through bottom right and top right to top left, before
        // the turn. At 90 degrees c is 0 and s is -1, so an 80 x 80 quad at 200,300 has its first
        // corner at 160,340: the bottom left has gone to the top left.
        quad.corners[i] = {centre.x + c * local[i].x - s * local[i].y,
                           centre.y + s * local[i].x + c * local[i].y};
    }
    // Mirroring swaps texture coordinates and leaves the corners alone, so the picture is mirrored
    // first and turned afterwards.
    if (flipX)
        std::swap(quad.u0, quad.u1);
    if (flipY)
        std::swap(quad.v0, quad.v1);
    return quad;
}

void HeadlessBackendTest::SetUp() {
    useDummyDrivers();
    dir_ = scratchDir();
    SdlBackendOptions options;
    options.headless = true;
    std::string error;
    backend_ = makeSdlBackend(options, &error);
    ASSERT_NE(backend_, nullptr) << error;
}

SurfacePtr HeadlessBackendTest::savedScreen(const std::string& file) {
    const auto path = dir_ / file;
    if (!backend_->renderer->saveScreenshot(path.string()))
        return {nullptr, SDL_FreeSurface};
    return loadImage(path);
}

}  // namespace lark::testing_sdl

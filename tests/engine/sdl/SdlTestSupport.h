#pragma once

/// Helpers for the SDL backend tests: dummy drivers, a headless backend, fixture images,
/// screenshot pixels.

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/backends/BackendParts.h"

namespace lark::testing_sdl {

// The colours of the quadrant image, and the cleared screen.
inline constexpr SDL_Color kRed{255, 0, 0, 255};
inline constexpr SDL_Color kGreen{0, 255, 0, 255};
inline constexpr SDL_Color kBlue{0, 0, 255, 255};
inline constexpr SDL_Color kYellow{255, 255, 0, 255};
inline constexpr SDL_Color kBlack{0, 0, 0, 255};

/// Makes SDL use its dummy video and audio drivers, whatever the shell says.
void useDummyDrivers();

/// A fresh folder for this test's files.
std::filesystem::path scratchDir();

/// Pixels of a decoded image, freed on scope exit.
using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

/// Loads a PNG as ARGB8888, or null.
SurfacePtr loadImage(const std::filesystem::path& path);
/// The pixel at window coordinates (y down).
SDL_Color pixelAt(const SDL_Surface& surface, int x, int y);
/// True when every channel is within `tolerance` of `expected`.
bool near(SDL_Color actual, SDL_Color expected, int tolerance = 8);
/// Readable "r,g,b,a".
std::string describe(SDL_Color c);
/// True when two ARGB8888 surfaces have the same size and the same pixels.
bool samePixels(const SDL_Surface& a, const SDL_Surface& b);
/// The one window the backend under test opened (the lowest id in use), or null.
SDL_Window* theWindow();
/// Calls `visit` with every pixel of a screenshot that is not black.
void forEachLitPixel(const SDL_Surface& shot,
                     const std::function<void(int x, int y, SDL_Color c)>& visit);

/// Writes a `size` x `size` PNG of four quadrants: top-left red, top-right green,
/// bottom-left blue, bottom-right yellow (all opaque).
std::filesystem::path writeQuadrantImage(const std::filesystem::path& dir, int size);
/// Writes a PNG filled with one colour (alpha included).
std::filesystem::path writeSolidImage(const std::filesystem::path& dir, const std::string& name,
                                      SDL_Color color, int width, int height);

/// A quad of `size` centred at `centre`, turned `degrees` clockwise, optionally mirrored.
TexturedQuad placedQuad(Vec2 centre, Size size, float degrees = 0, bool flipX = false,
                        bool flipY = false);

/// A test with a headless SDL backend (dummy drivers) and a scratch folder of its own.
class HeadlessBackendTest : public testing::Test {
  protected:
    void SetUp() override;

    /// Saves what the renderer last presented as `file` in the scratch folder and loads it
    /// back; null when either step fails.
    SurfacePtr savedScreen(const std::string& file);

    std::filesystem::path dir_;
    std::unique_ptr<Backend> backend_;
};

}  // namespace lark::testing_sdl

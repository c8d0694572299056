/*
 * Tests the SDL window from outside: what it shows, what input it reports and what it remembers
 * between runs. Drawing tests present a frame through the renderer, copy the window surface and
 * compare pixels, often against the same frame made another way. Input tests push SDL events and
 * poll the backend, which also handles resizes, exposure and the full-screen keys at that moment,
 * so a test must poll before it looks for their effect. The place-file tests open and destroy
 * whole backends in inner blocks and read the file after each one is gone.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <optional>

#include "SdlTestSupport.h"
#include "engine/backends/sdl/PngFile.h"
#include "engine/backends/sdl/QuadVertices.h"
#include "engine/backends/sdl/RectCopy.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/backends/sdl/SdlDisplay.h"
#include "engine/backends/sdl/WindowPlace.h"
#include "engine/services/EventLog.h"

namespace lark {
namespace {

using namespace testing_sdl;

// A real (dummy-driver) window of an odd size, drawing and taking input like on a desktop.
class DummyWindow : public testing::Test {
  protected:
    void SetUp() override {
        useDummyDrivers();
        dir_ = scratchDir();
        SdlBackendOptions options;
        // The scale from the 720 x 1136 design is then about 0.626 both ways, so most design edges
        // fall between window pixels and rounding mistakes become visible.
        options.windowWidth = 451;
        options.windowHeight = 711;
        options.silent = true;
        std::string error;
        backend_ = makeSdlBackend(options, &error);
        ASSERT_NE(backend_, nullptr) << error;
        // Opening a window queues events of its own. They are gathered and dropped, so that tests
        // which count events see only what they pushed.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    std::vector<InputEvent> poll() {
        std::vector<InputEvent> out;
        // A new vector is filled on each call, so events from an earlier poll never mix with
        // these.
        backend_->window->pollEvents(out);
        return out;
    }

    std::filesystem::path dir_;
    std::unique_ptr<Backend> backend_;
};

TEST_F(DummyWindow, OpensTitledAndUnpacedWithoutAGpu) {
    SDL_Window* window = theWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "My Game");
    // The flags are a bit set, hence the mask and the comparison with zero.
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE, 0u);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 451);
    EXPECT_EQ(h, 711);
    EXPECT_FALSE(backend_->window->pacedByDisplay());
}

TEST_F(DummyWindow, ScreenshotIsTheDesignSizedFrameWhateverTheWindowSize) {
    Renderer& renderer = *backend_->renderer;
    const TextureId image =
        renderer.loadTexture(writeQuadrantImage(dir_, 80).string(), nullptr, nullptr);
    ASSERT_NE(image, 0u);
    renderer.beginFrame();
    // The square covers design x 160 to 240 and y 260 to 340. In the screenshot, where y points
    // down, that is rows 796 to 876.
    renderer.drawQuad(image, placedQuad({200, 300}, {80, 80}, 90));
    renderer.endFrame();
    const auto path = dir_ / "window.png";
    ASSERT_TRUE(renderer.saveScreenshot(path.string()));
    const auto shot = loadImage(path);
    ASSERT_NE(shot, nullptr);
    // The window is 451 x 711, so these sizes show that the screenshot is not a copy of the
    // window.
    ASSERT_EQ(shot->w, 720);
    ASSERT_EQ(shot->h, 1136);
    // Turned a quarter clockwise: top-left blue, top-right red.
    EXPECT_TRUE(near(pixelAt(*shot, 180, 1136 - 320), {0, 0, 255, 255}));
    EXPECT_TRUE(near(pixelAt(*shot, 220, 1136 - 320), {255, 0, 0, 255}));
    // Design y 360 lies 20 above the square's top edge, so the cleared background must show.
    EXPECT_TRUE(near(pixelAt(*shot, 200, 1136 - 360), {0, 0, 0, 255}));
}

TEST_F(DummyWindow, WindowShowsTheFrameStretchedWithNoSeamsBetweenCells) {
    Renderer& renderer = *backend_->renderer;
    const TextureId white = renderer.loadTexture(
        writeSolidImage(dir_, "white.png", {255, 255, 255, 255}, 60, 60).string(), nullptr,
        nullptr);
    ASSERT_NE(white, 0u);
    // A row of ten 60-unit cells, design x 60..660 and y 500..560, and a quarter-turned cell.
    renderer.beginFrame();
    // Cell i runs from 60 + 60i to 120 + 60i. The edge shared by the first two is at 120, which is
    // window column 75.17: if neighbours rounded it differently, a gap or an overlap would appear.
    for (int i = 0; i < 10; ++i)
        renderer.drawQuad(white, placedQuad({90.0f + 60 * i, 530}, {60, 60}));
    renderer.drawQuad(white, placedQuad({360, 800}, {60, 30}, 90));
    renderer.endFrame();

    SDL_Window* window = theWindow();
    ASSERT_NE(window, nullptr);
    // The surface belongs to the window and must not be freed here. Its format may vary, so the
    // pixels are read from a converted copy that the test owns.
    SDL_Surface* shown = SDL_GetWindowSurface(window);
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->w, 451);
    ASSERT_EQ(shown->h, 711);
    SurfacePtr pixels(SDL_ConvertSurfaceFormat(shown, SDL_PIXELFORMAT_ARGB8888, 0),
                      SDL_FreeSurface);
    ASSERT_NE(pixels, nullptr);
    const float sx = 451.0f / 720;
    const float sy = 711.0f / 1136;
    // Turns design coordinates into window ones, flipping y. For example 360,530 becomes column
    // 225 and row 379.
    const auto shownAt = [&](float designX, float designY) {
        return pixelAt(*pixels, static_cast<int>(designX * sx),
                       static_cast<int>((1136 - designY) * sy));
    };
    const SDL_Color lit{255, 255, 255, 255};
    const SDL_Color dark{0, 0, 0, 255};
    // Every window column across the row is lit: the cells meet on whole pixels.
    const int firstColumn = static_cast<int>(std::ceil(60 * sx));
    // The row spans 37.58 to 413.42 in window pixels. Rounding inwards checks columns 38 to 412,
    // leaving out edge columns that may be only partly covered.
    const int lastColumn = static_cast<int>(660 * sx) - 1;
    const int row = static_cast<int>((1136 - 530) * sy);
    int gaps = 0;
    for (int x = firstColumn; x <= lastColumn; ++x)
        gaps += near(pixelAt(*pixels, x, row), lit) ? 0 : 1;
    EXPECT_EQ(gaps, 0);
    // These three points lie 10 units outside the row, to its left, to its right and above it, so
    // the row must not have grown in closing its gaps.
    EXPECT_TRUE(near(shownAt(50, 530), dark));
    EXPECT_TRUE(near(shownAt(670, 530), dark));
    EXPECT_TRUE(near(shownAt(360, 570), dark));
    // The turned cell stands 60 tall and 30 wide.
    EXPECT_TRUE(near(shownAt(360, 825), lit));
    EXPECT_TRUE(near(shownAt(360, 775), lit));
    // Left unturned, the cell would span x 330 to 390 and light both this point and the next;
    // turned, it spans 345 to 375.
    EXPECT_TRUE(near(shownAt(340, 800), dark));
    EXPECT_TRUE(near(shownAt(380, 800), dark));
}

// The window's own pixels, as ARGB8888.
SurfacePtr windowPixels() {
    // The result is a copy, so a later frame does not change it. It is null when there is no
    // window or no surface, and callers assert on that.
    SDL_Window* window = theWindow();
    SDL_Surface* shown = window ? SDL_GetWindowSurface(window) : nullptr;
    return {shown ? SDL_ConvertSurfaceFormat(shown, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr,
            SDL_FreeSurface};
}

TEST_F(DummyWindow, ACanvasAtTheWindowsSizeShowsAndScreenshotsLikeDirectDrawing) {
    Renderer& renderer = *backend_->renderer;
    const TextureId image =
        renderer.loadTexture(writeQuadrantImage(dir_, 80).string(), nullptr, nullptr);
    const TextureId glass = renderer.loadTexture(
        writeSolidImage(dir_, "glass.png", {255, 255, 255, 100}, 60, 60).string(), nullptr,
        nullptr);
    ASSERT_NE(image, 0u);
    ASSERT_NE(glass, 0u);
    // The board has translucent cells over an opaque picture, so the canvas has to reproduce
    // blending as well as plain copying.
    const auto board = [&] {
        renderer.drawQuad(image, placedQuad({360, 568}, {720, 1136}));
        for (int i = 0; i < 10; ++i)
            renderer.drawQuad(glass, placedQuad({90.0f + 60 * i, 530}, {60, 60}));
    };
    const auto piece = [&] { renderer.drawQuad(image, placedQuad({200, 300}, {80, 80}, 90)); };
    renderer.beginFrame();
    board();
    piece();
    renderer.endFrame();
    // Taken before any canvas exists, this is the reference for both rounds below.
    const auto direct = windowPixels();
    ASSERT_TRUE(renderer.saveScreenshot((dir_ / "direct.png").string()));

    const TextureId canvas = renderer.createCanvas();
    // The first round fills the canvas. The second finds it current, skips the board and shows
    // what was kept, and must give the same pixels.
    for (int round = 0; round < 2; ++round) {
        renderer.beginFrame();
        if (!renderer.isCanvasCurrent(canvas)) {
            renderer.beginCanvas(canvas);
            board();
            renderer.endCanvas();
        }
        // The canvas takes the board's place in the drawing order, so the piece still lands on top
        // of it.
        renderer.drawCanvas(canvas, true);
        piece();
        renderer.endFrame();
        const auto cached = windowPixels();
        ASSERT_NE(direct, nullptr);
        ASSERT_NE(cached, nullptr);
        EXPECT_TRUE(samePixels(*direct, *cached)) << "round " << round;
        EXPECT_TRUE(renderer.isCanvasCurrent(canvas));
    }
    // The window and the screenshot have different sizes, so equal window pixels do not prove
    // equal screenshots; those are compared separately.
    ASSERT_TRUE(renderer.saveScreenshot((dir_ / "cached.png").string()));
    const auto directShot = loadImage(dir_ / "direct.png");
    const auto cachedShot = loadImage(dir_ / "cached.png");
    ASSERT_NE(directShot, nullptr);
    ASSERT_NE(cachedShot, nullptr);
    EXPECT_TRUE(samePixels(*directShot, *cachedShot));
}

// Pictures shown scaled, turned or mirrored are kept ready at their size; each frame then
// copies them upright. Every pixel of the copy's bounds shows the picture the right way
// round, to the very edge, and nothing spills over; an even-sized copy looks exactly as SDL's
// own scaled and turned copy does.
TEST_F(DummyWindow, ReadyPicturesShowScaledAndTurnedCopiesToTheirEdges) {
    Renderer& renderer = *backend_->renderer;
    const auto quadrants = writeQuadrantImage(dir_, 80);
    // All three channels differ from those of the quadrant colours, so a pixel of the picture that
    // spills out, or one of the background inside, is told apart.
    constexpr SDL_Color kBack{30, 60, 90, 255};
    const TextureId image = renderer.loadTexture(quadrants.string(), nullptr, nullptr);
    const TextureId background = renderer.loadTexture(
        writeSolidImage(dir_, "back.png", kBack, 16, 16).string(), nullptr, nullptr);
    ASSERT_NE(image, 0u);
    SDL_Window* window = theWindow();
    // This is the renderer the backend made for its window. The test borrows it to draw with SDL
    // directly and must not destroy it.
    SDL_Renderer* sdl = SDL_GetRenderer(window);
    ASSERT_NE(sdl, nullptr);
    SDL_Surface* loaded = readPng(quadrants.string());
    // The texture holds its own copy of the pixels, so the loaded surface can go at once.
    SDL_Texture* raw = SDL_CreateTextureFromSurface(sdl, loaded);
    SDL_FreeSurface(loaded);
    ASSERT_NE(raw, nullptr);
    // The same window size as in SetUp, so that the rectangles computed here are those where the
    // picture is expected on screen.
    const ViewTransform view({451, 711});
    // Gives the colour expected where a picture of this alpha lies over the background. Red at
    // alpha 150 becomes 162,24,37: its red channel is (255 * 150 + 30 * 105) / 255.
    const auto fade = [&](SDL_Color c, int alpha) {
        const auto mix = [&](int a, int b) {
            return static_cast<Uint8>((a * alpha + b * (255 - alpha)) / 255);
        };
        return SDL_Color{mix(c.r, kBack.r), mix(c.g, kBack.g), mix(c.b, kBack.b), 255};
    };
    // The picture: red top left, green top right, blue bottom left, yellow bottom right.
    const struct {
        const char* name;
        TexturedQuad quad;
        int alpha;
        // The colours expected on the screen, after mirroring and turning. A quarter turn
        // clockwise brings the bottom left corner to the top left, hence blue first in that case.
        SDL_Color topLeft, topRight, bottomLeft, bottomRight;
        // Where this is false, the case rests on the corner probes and on the two rounds agreeing,
        // without a comparison with SDL's own copy.
        bool sameAsSdl;
    } cases[] = {
        {"scaled", placedQuad({200, 300}, {140, 210}), 255, kRed, kGreen, kBlue, kYellow, true},
        {"a quarter turn of odd size", placedQuad({200, 300}, {140, 210}, 90), 255, kBlue, kRed,
         kYellow, kGreen, false},
        {"a half turn", placedQuad({201, 303}, {70, 70}, 180), 255, kYellow, kBlue, kGreen, kRed,
         true},
        {"three quarters, faded", placedQuad({400, 700}, {140, 210}, 270), 150, kGreen, kYellow,
         kRed, kBlue, false},
        {"mirrored", placedQuad({300, 500}, {140, 70}, 0, true), 255, kGreen, kRed, kYellow, kBlue,
         true},
        {"mirrored upside down and turned", placedQuad({300, 500}, {140, 70}, 90, false, true), 255,
         kRed, kBlue, kGreen, kYellow, true},
    };
    for (const auto& c : cases) {
        TexturedQuad quad = c.quad;
        quad.color.a = static_cast<std::uint8_t>(c.alpha);
        // The result is empty for a quad that cannot be drawn as a rectangle copy, and the asserts
        // stop the test there, since the rest needs its bounds.
        const auto rect = rectCopyFor(quadVertices(quad, view));
        ASSERT_TRUE(rect.has_value()) << c.name;
        const int x0 = static_cast<int>(rect->bounds.x);
        const int y0 = static_cast<int>(rect->bounds.y);
        // The last column inside, not one past it: bounds starting at 10 and 5 wide end at 14, so
        // the outside probes read 9 and 15.
        const int x1 = x0 + static_cast<int>(rect->bounds.w) - 1;
        const int y1 = y0 + static_cast<int>(rect->bounds.h) - 1;
        std::vector<SurfacePtr> shown;
        for (int round = 0; round < 2; ++round) {  // the first makes the ready copy
            renderer.beginFrame();
            renderer.drawQuad(background, placedQuad({360, 568}, {720, 1136}));
            renderer.drawQuad(image, quad);
            renderer.endFrame();
            shown.push_back(windowPixels());
            ASSERT_NE(shown.back(), nullptr);
            const SDL_Surface& s = *shown.back();
            // Four probes sit on the outermost pixels of the copy, one at each corner, and four
            // sit one pixel beyond its sides.
            const struct {
                int x, y;
                SDL_Color color;
            } probes[] = {
                {x0, y0, fade(c.topLeft, c.alpha)},
                {x1, y0, fade(c.topRight, c.alpha)},
                {x0, y1, fade(c.bottomLeft, c.alpha)},
                {x1, y1, fade(c.bottomRight, c.alpha)},
                {x0 - 1, y0, kBack},
                {x1 + 1, y1, kBack},
                {x0, y0 - 1, kBack},
                {x1, y1 + 1, kBack},
            };
            for (const auto& p : probes) {
                // A tolerance of 2 covers rounding in the blend but is far too small to accept a
                // neighbouring quadrant or the background.
                EXPECT_TRUE(near(pixelAt(s, p.x, p.y), p.color, 2))
                    << c.name << " at " << p.x << "," << p.y << ": "
                    << describe(pixelAt(s, p.x, p.y));
            }
        }
        // The frame that prepares the copy and the one that reuses it must not differ by a single
        // byte, or a picture would flicker on its second frame.
        EXPECT_TRUE(samePixels(*shown[0], *shown[1])) << c.name;
        if (!c.sameAsSdl)
            continue;
        // SDL straight over a frame of the background alone; the window keeps its pixels.
        renderer.beginFrame();
        renderer.drawQuad(background, placedQuad({360, 568}, {720, 1136}));
        renderer.endFrame();
        SDL_SetTextureBlendMode(raw, SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(raw, static_cast<Uint8>(c.alpha));
        // The picture's own size is passed in, as the copy needs its source in texture pixels.
        const SDL_Rect source = sourcePixels(*rect, 80, 80);
        // The null centre makes SDL turn the picture around the middle of the destination, so the
        // destination is the rectangle before the turn, while bounds is the area covered after it.
        SDL_RenderCopyExF(sdl, raw, &source, &rect->destination, rect->degrees, nullptr,
                          rect->flip);
        SDL_RenderPresent(sdl);
        // Read after the present call, because this drawing bypasses the backend's endFrame and
        // reaches the window only there.
        const auto bySdl = windowPixels();
        ASSERT_NE(bySdl, nullptr);
        EXPECT_TRUE(samePixels(*shown[0], *bySdl)) << c.name;
        // Drawn behind the renderer's back: as after an uncovered window, all is drawn again.
        SDL_Event exposed{};
        exposed.type = SDL_WINDOWEVENT;
        exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
        // The event has to name the window it concerns, as a real one from the display server
        // would.
        exposed.window.windowID = SDL_GetWindowID(window);
        SDL_PushEvent(&exposed);
        // The returned events are not needed. The call lets the backend take in the exposure
        // before the next case draws over pixels it did not make.
        poll();
    }
    // The texture belongs to the backend's renderer, so it goes before the fixture destroys that
    // backend.
    SDL_DestroyTexture(raw);
}

// The software window keeps its pixels, so a frame draws only the part that changed; after
// every change it must look exactly as the same frame drawn whole.
TEST_F(DummyWindow, AFrameDrawnInPartLooksLikeTheSameFrameDrawnWhole) {
    Renderer& renderer = *backend_->renderer;
    const TextureId image =
        renderer.loadTexture(writeQuadrantImage(dir_, 80).string(), nullptr, nullptr);
    const TextureId glass = renderer.loadTexture(
        writeSolidImage(dir_, "glass.png", {255, 255, 255, 100}, 60, 60).string(), nullptr,
        nullptr);
    const TextureId canvas = renderer.createCanvas();
    SDL_Window* window = theWindow();
    ASSERT_NE(window, nullptr);
    // The defaults describe an upright, opaque piece, so the frame table states only what differs.
    struct Piece {
        Vec2 at;
        float degrees = 0;
        std::uint8_t alpha = 255;
    };
    // A board in a canvas (or not), and pieces over it.
    const auto draw = [&](bool board, const std::vector<Piece>& pieces) {
        renderer.beginFrame();
        if (board) {
            // The canvas is filled only when it is stale and could be begun; otherwise the kept
            // board is shown, which is what lets a frame differ from the last in its pieces alone.
            if (!renderer.isCanvasCurrent(canvas) && renderer.beginCanvas(canvas)) {
                renderer.drawQuad(image, placedQuad({360, 568}, {720, 1136}));
                for (int i = 0; i < 10; ++i)
                    renderer.drawQuad(glass, placedQuad({90.0f + 60 * i, 530}, {60, 60}));
                renderer.endCanvas();
            }
            renderer.drawCanvas(canvas, true);
        }
        for (const Piece& p : pieces) {
            TexturedQuad quad = placedQuad(p.at, {140, 210}, p.degrees);
            quad.color.a = p.alpha;
            renderer.drawQuad(image, quad);
        }
        renderer.endFrame();
        return windowPixels();
    };
    // Builds the reference: the exposure event makes the backend forget what the window already
    // shows, and the same frame is then drawn again in full.
    const auto drawnWhole = [&](bool board, const std::vector<Piece>& pieces) {
        SDL_Event exposed{};
        exposed.type = SDL_WINDOWEVENT;
        exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
        exposed.window.windowID = SDL_GetWindowID(window);
        SDL_PushEvent(&exposed);
        poll();
        return draw(board, pieces);
    };
    // The order matters, since each entry is drawn over the one before it and its name tells what
    // changed. Moving a piece from 200,300 to 213,305 leaves the two places overlapping, so the
    // uncovered strip has to be restored as well as the new place drawn.
    const struct {
        const char* name;
        bool board;
        std::vector<Piece> pieces;
    } frames[] = {
        {"first", true, {{{200, 300}}, {{500, 800}, 90}}},
        {"a piece moved", true, {{{213, 305}}, {{500, 800}, 90}}},
        {"moved onto the other", true, {{{480, 760}}, {{500, 800}, 90}}},
        {"turned and faded", true, {{{480, 760}, 180, 150}, {{500, 800}, 90}}},
        {"one gone", true, {{{500, 800}, 90}}},
        {"one come", true, {{{500, 800}, 90}, {{100, 1000}, 270}}},
        {"nothing changed", true, {{{500, 800}, 90}, {{100, 1000}, 270}}},
        {"no board: cleared", false, {{{500, 800}, 90}}},
        {"the board again", true, {{{500, 800}, 90}}},
    };
    // As opened, and then wide, with bars beside the picture.
    for (const bool wide : {false, true}) {
        if (wide) {
            // At 700 x 600 the height decides the scale, so the picture is about 380 wide and
            // leaves a bar of about 160 on each side.
            SDL_SetWindowSize(window, 700, 600);
            // The new size must reach the backend before the next frame is drawn.
            poll();
        }
        for (const auto& f : frames) {
            // Drawn first, while the window still holds the previous entry in full. The other way
            // round, nothing would be left to change and the partial path would go untested.
            const auto inPart = draw(f.board, f.pieces);
            const auto whole = drawnWhole(f.board, f.pieces);
            ASSERT_NE(inPart, nullptr);
            ASSERT_NE(whole, nullptr);
            EXPECT_TRUE(samePixels(*inPart, *whole)) << f.name << (wide ? ", wide" : "");
            if (wide) {
                // No tolerance here: a bar has to be exactly black, so even a faint remainder of
                // an earlier frame fails.
                EXPECT_TRUE(near(pixelAt(*inPart, 2, inPart->h / 2), kBlack, 0))
                    << f.name << ": the bar";
            }
        }
    }
}

TEST_F(DummyWindow, AResizedWindowAsksForItsPictureAndItsCanvasesGoStale) {
    Renderer& renderer = *backend_->renderer;
    const TextureId canvas = renderer.createCanvas();
    renderer.beginFrame();
    // Nothing is drawn between begin and end. An empty canvas still counts as current, so the test
    // needs no picture.
    renderer.beginCanvas(canvas);
    renderer.endCanvas();
    renderer.drawCanvas(canvas, false);
    renderer.endFrame();
    ASSERT_TRUE(renderer.isCanvasCurrent(canvas));
    SDL_Window* window = theWindow();
    ASSERT_NE(window, nullptr);
    // SDL queues its own events for the change, so nothing has to be pushed by hand. The poll that
    // follows is where the backend learns of it.
    SDL_SetWindowSize(window, 300, 480);
    const auto events = poll();
    EXPECT_NE(std::find_if(events.begin(), events.end(),
                           [](const InputEvent& e) { return e.kind == InputEvent::Kind::Exposed; }),
              events.end());
    // What the canvas holds was made for the old window size, so it has to be filled anew before
    // it is shown.
    EXPECT_FALSE(renderer.isCanvasCurrent(canvas));
}

TEST_F(DummyWindow, PushedMouseEventsArriveOnceInDesignSpace) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 225;  // the middle of a 451 x 711 window
    e.button.y = 355;
    SDL_PushEvent(&e);
    // SDL_Event is a union and is not cleared here. The left-button byte lies where motion.state
    // begins, so on a little-endian machine the movement reads as one made with that button held.
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 0;
    // Window y points down, so the last row is the bottom of the design, near y 0.
    e.motion.y = 710;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 450;
    e.button.y = 0;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&e);

    const auto events = poll();
    // An exact count shows that no event was lost, doubled or joined by another.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::TouchDown);
    EXPECT_EQ(events[0].touchId, 0);
    // A window pixel is about 1.6 design units, so a tolerance of 1 is finer than one pixel.
    // Column 225 of 451 gives about 359.2.
    EXPECT_NEAR(events[0].position.x, 360, 1);
    EXPECT_NEAR(events[0].position.y, 568, 1);
    EXPECT_EQ(events[1].kind, InputEvent::Kind::TouchMove);
    EXPECT_NEAR(events[1].position.x, 0, 1);
    EXPECT_NEAR(events[1].position.y, 0, 1);
    EXPECT_EQ(events[2].kind, InputEvent::Kind::TouchUp);
    EXPECT_NEAR(events[2].position.x, 720, 1);
    EXPECT_NEAR(events[2].position.y, 1136, 1);
    EXPECT_EQ(events[3].kind, InputEvent::Kind::KeyDown);
    EXPECT_EQ(events[3].key, KeyCode::Back);
}

TEST_F(DummyWindow, QuitAndFocusLossReachTheEngine) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    const auto events = poll();
    ASSERT_EQ(events.size(), 2u);
    // The two events come out in the order they went in, so the engine hears of the lost focus
    // before it is told to quit.
    EXPECT_EQ(events[0].kind, InputEvent::Kind::FocusLost);
    EXPECT_EQ(events[1].kind, InputEvent::Kind::Quit);
}

}  // namespace
}  // namespace lark

namespace lark {
namespace {

using namespace testing_sdl;

// Makes a backend and drops the events its opening caused. The check is an EXPECT because a fatal
// gtest assertion cannot be used in a function that returns a value; on failure the caller gets
// null.
std::unique_ptr<Backend> openWindow(const SdlBackendOptions& options) {
    std::string error;
    auto backend = makeSdlBackend(options, &error);
    EXPECT_NE(backend, nullptr) << error;
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    return backend;
}

void pushKey(SDL_Scancode code, Uint16 mod = KMOD_NONE) {
    // A press is always followed by its release, so no key stays down for the next step of a test.
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
}

// The desktop matches the window with its menu entry by class (X11) or id (Wayland); SDL
// takes both from the environment when its video starts, so they must be set before.
TEST(WindowOnTheDesktop, NamesItsClassBeforeVideoStarts) {
    useDummyDrivers();
    SdlBackendOptions options;
    options.silent = true;
    options.windowClass = "org.example.Game";
    std::string error;
    const auto display = SdlDisplay::open(options, &error);
    ASSERT_NE(display, nullptr) << error;
    // Both variables are looked at under the dummy driver too, so they are set without regard to
    // which video driver runs.
    EXPECT_STREQ(SDL_getenv("SDL_VIDEO_X11_WMCLASS"), "org.example.Game");
    EXPECT_STREQ(SDL_getenv("SDL_VIDEO_WAYLAND_WMCLASS"), "org.example.Game");
}

TEST(WindowOnTheDesktop, ShowsItsIconOrSaysWhyNot) {
    useDummyDrivers();
    const auto dir = scratchDir();
    const std::string picture = writeQuadrantImage(dir, 64).string();
    const std::string notAPicture = (dir / "icon.txt").string();
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // file is tried as an icon.
    std::ofstream(notAPicture) << "no picture";
    struct Case {
        std::string path;
        bool shown;
        bool said;
    } const cases[] = {
        {picture, true, false},
        {(dir / "none.png").string(), false, true},
        {notAPicture, false, true},
        {"", false, false},
    };
    for (const Case& c : cases) {
        // The log is shared by the whole process, so a message from the case before would
        // otherwise count for this one.
        EventLog::getInstance().clear();
        SdlBackendOptions options;
        options.iconPath = c.path;
        std::string error;
        const auto display = SdlDisplay::open(options, &error);
        // A missing or unreadable icon must not keep the window from opening.
        ASSERT_NE(display, nullptr) << error;
        EXPECT_EQ(display->hasIcon(), c.shown) << c.path;
        const auto logs = EventLog::getInstance().eventsOfType("log");
        const bool said = std::any_of(logs.begin(), logs.end(), [&](const LogEvent& e) {
            // The message has to name the path, so that a player can tell which file was at fault.
            return e.text("tag") == "window" && e.text("text").find(c.path) != std::string::npos;
        });
        EXPECT_EQ(said, c.said) << c.path;
    }
}

TEST(WindowPlaceFile, WhatIsWrittenIsReadBackAndADamagedFileIsIgnored) {
    const auto dir = scratchDir();
    // The folder "sub" does not exist yet, so writing has to create it.
    const auto path = (dir / "sub" / "window.txt").string();
    // The negative x checks that a sign survives the file, as a window may stand partly left of
    // the main display.
    const WindowPlace place{-40, 25, 451, 711, true};
    ASSERT_TRUE(writeWindowPlace(path, place));
    EXPECT_EQ(readWindowPlace(path), std::optional<WindowPlace>(place));

    const char* damaged[] = {
        "",
        "x 1\ny 2\nwidth 451\nheight 711\n",                        // a key missing
        "x 1\ny 2\nwidth 451\nheight 711\nfullscreen yes\n",        // not a number
        "x 1\ny 2\nwidth 451 452\nheight 711\nfullscreen 0\n",      // two numbers
        "x 1\ny 2\nwidth 45\nheight 711\nfullscreen 0\n",           // too small to be chosen
        "x 1\ny 2\nwidth 451\nheight 99999999999\nfullscreen 0\n",  // too large for an int
    };
    for (const char* text : damaged) {
        // Each text replaces the one before, and the stream closes at once, so the reader sees the
        // complete damaged file.
        std::ofstream(path, std::ios::trunc) << text;
        EXPECT_FALSE(readWindowPlace(path).has_value()) << text;
    }
    // A file that does not exist, as on a first run, is simply no place and not a failure.
    EXPECT_FALSE(readWindowPlace((dir / "none.txt").string()).has_value());
}

// Keeps only the options, because its tests open the backend themselves: the place file is checked
// after a backend has been destroyed.
class KeptWindow : public testing::Test {
  protected:
    void SetUp() override {
        useDummyDrivers();
        options_.silent = true;
        options_.placeFile = (scratchDir() / "window.txt").string();
    }
    SdlBackendOptions options_;
};

TEST_F(KeptWindow, SizePlaceAndFullScreenAreKeptBetweenRuns) {
    ASSERT_TRUE(writeWindowPlace(options_.placeFile, {30, 40, 400, 630, false}));
    {
        // The inner block ends this run. Destroying the backend is what the file check after it
        // depends on.
        auto backend = openWindow(options_);
        SDL_Window* window = theWindow();
        ASSERT_NE(window, nullptr);
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(window, &x, &y);
        SDL_GetWindowSize(window, &w, &h);
        // The extra parentheses keep the macro from splitting its arguments at the commas inside
        // the braces.
        EXPECT_EQ((std::array{x, y, w, h}), (std::array{30, 40, 400, 630}));
        // F11 goes full screen and is not a key the game sees.
        pushKey(SDL_SCANCODE_F11);
        std::vector<InputEvent> events;
        // Pushing the key changes nothing by itself; the switch to full screen happens while the
        // backend polls.
        backend->window->pollEvents(events);
        EXPECT_TRUE(events.empty());
        EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
    }
    // Closed in full screen: the window it came from is kept, and full screen with it.
    EXPECT_EQ(readWindowPlace(options_.placeFile),
              std::optional<WindowPlace>(WindowPlace{30, 40, 400, 630, true}));
    {
        // A second run with the same options, which has only the file to go by.
        auto backend = openWindow(options_);
        SDL_Window* window = theWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
        // Alt+Enter comes back to the window.
        pushKey(SDL_SCANCODE_RETURN, KMOD_LALT);
        std::vector<InputEvent> events;
        backend->window->pollEvents(events);
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
        int w = 0, h = 0;
        // This run opened in full screen and never showed a smaller window, so 400 x 630 can only
        // come from the file.
        SDL_GetWindowSize(window, &w, &h);
        EXPECT_EQ((std::array{w, h}), (std::array{400, 630}));
    }
    EXPECT_EQ(readWindowPlace(options_.placeFile),
              std::optional<WindowPlace>(WindowPlace{30, 40, 400, 630, false}));
}

// Display servers as a full-screen request meets them. SDL's dummy driver grants whatever is
// asked, so only the stand-in says what the window really became.
struct ServerCase {
    const char* what;
    ServerWindowQuery server;
    // Whether full screen should hold in the end, both in the window and in the place file.
    bool granted;
};

// A window manager that gives the window what SDL asked for.
std::optional<ServerWindow> grantingManager(SDL_Window* window) {
    ServerWindow answer;
    // Repeats the size SDL has on record at the moment of the call, so server and SDL agree
    // whatever the display measures.
    SDL_GetWindowSize(window, &answer.width, &answer.height);
    answer.managed = true;
    return answer;
}

const ServerCase kServers[] = {
    {"no server to ask: SDL's record stands", [](SDL_Window*) { return std::nullopt; }, true},
    {"a window manager that grants it", grantingManager, true},
    {"no window manager: the window keeps its size",
     [](SDL_Window*) {
         // This is the size from before the request, so the answer contradicts SDL's belief that
         // the window is now full screen. The next case gives the same size but has a manager.
         return std::optional<ServerWindow>(ServerWindow{400, 630, false});
     },
     false},
    {"a window manager that leaves the window as it was",
     [](SDL_Window*) {
         return std::optional<ServerWindow>(ServerWindow{400, 630, true});
     },
     false},
};

// What the window really is: its flags, its size and the size the picture is drawn for.
void expectWhole(SDL_Window* window, bool fullscreen, const char* what) {
    EXPECT_EQ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0, fullscreen) << what;
    int w = 0, h = 0, outW = 0, outH = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetRendererOutputSize(SDL_GetRenderer(window), &outW, &outH);
    // If the renderer kept the size of a refused full screen, the picture would be drawn for a
    // window that does not exist.
    EXPECT_EQ((std::array{outW, outH}), (std::array{w, h})) << what;
    // Only the windowed size is known beforehand; in full screen it depends on the display.
    if (!fullscreen) {
        EXPECT_EQ((std::array{w, h}), (std::array{400, 630})) << what;
    }
}

TEST_F(KeptWindow, FullScreenIsKeptOnlyWhenTheServerGrantedIt) {
    for (const ServerCase& server : kServers) {
        // Written afresh for each server, so that what the previous case left in the file plays no
        // part.
        ASSERT_TRUE(writeWindowPlace(options_.placeFile, {30, 40, 400, 630, false}));
        // Set before either backend is opened, so both runs below ask the same server.
        options_.askServer = server.server;
        {
            auto backend = openWindow(options_);
            SDL_Window* window = theWindow();
            ASSERT_NE(window, nullptr);
            pushKey(SDL_SCANCODE_F11);
            std::vector<InputEvent> events;
            backend->window->pollEvents(events);
            // A refusal has to be noticed within the poll that handled the key, as nothing else
            // runs between the two.
            expectWhole(window, server.granted, server.what);
        }
        EXPECT_EQ(readWindowPlace(options_.placeFile),
                  std::optional<WindowPlace>(WindowPlace{30, 40, 400, 630, server.granted}))
            << server.what;
        // Full screen kept by a start that believed it took opens as what it becomes now.
        ASSERT_TRUE(writeWindowPlace(options_.placeFile, {30, 40, 400, 630, true}));
        {
            auto backend = openWindow(options_);
            SDL_Window* window = theWindow();
            ASSERT_NE(window, nullptr);
            // No key is pushed and nothing is polled in this run, so the window must already be
            // right when it opens.
            expectWhole(window, server.granted, server.what);
        }
        EXPECT_EQ(readWindowPlace(options_.placeFile),
                  std::optional<WindowPlace>(WindowPlace{30, 40, 400, 630, server.granted}))
            << server.what;
    }
}

TEST_F(KeptWindow, AGivenSizeWinsAndAPlaceOffEveryDisplayIsCentred) {
    // The file holds both a size that must lose to the options and a place that no display
    // reaches.
    ASSERT_TRUE(writeWindowPlace(options_.placeFile, {9000, 9000, 400, 630, false}));
    options_.windowWidth = 451;
    options_.windowHeight = 711;
    auto backend = openWindow(options_);
    SDL_Window* window = theWindow();
    ASSERT_NE(window, nullptr);
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ((std::array{w, h}), (std::array{451, 711}));
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    // Centring has to use the given 451 x 711 and not the 400 x 630 of the file. On a 1024 x 768
    // display at 0,0 that puts the window at 286,28.
    EXPECT_EQ(x, display.x + (display.w - 451) / 2);
    EXPECT_EQ(y, display.y + (display.h - 711) / 2);
}

// A window wider than the game: the picture keeps its shape between black bars, and a
// click maps through the same bars.
TEST(WindowWithBars, DrawingAndInputShareTheBars) {
    useDummyDrivers();
    SdlBackendOptions options;
    options.silent = true;
    options.windowWidth = 901;  // design 720 x 1136 shown 451 x 711, bars of 225 and 225
    options.windowHeight = 711;
    auto backend = openWindow(options);
    const auto dir = scratchDir();
    Renderer& renderer = *backend->renderer;
    const TextureId white = renderer.loadTexture(
        writeSolidImage(dir, "white.png", {255, 255, 255, 255}, 60, 60).string(), nullptr, nullptr);
    ASSERT_NE(white, 0u);
    // The quad below covers design x from -640 to 1360, about 1250 window pixels and more than the
    // window's 901, so without clipping both bars would turn white.
    renderer.beginFrame();
    // The whole design and far beyond it: nothing may spill into the bars.
    renderer.drawQuad(white, placedQuad({360, 568}, {2000, 1136}));
    renderer.endFrame();
    SDL_Surface* shown = SDL_GetWindowSurface(theWindow());
    ASSERT_NE(shown, nullptr);
    SurfacePtr pixels(SDL_ConvertSurfaceFormat(shown, SDL_PIXELFORMAT_ARGB8888, 0),
                      SDL_FreeSurface);
    ASSERT_NE(pixels, nullptr);
    // The picture fills columns 225 to 675, which is 451 of them. Both pixels at each edge are
    // read, on the top, middle and bottom rows, so a shift of a single column fails.
    for (const int y : {0, 355, 710}) {
        EXPECT_TRUE(near(pixelAt(*pixels, 224, y), kBlack)) << y;
        EXPECT_TRUE(near(pixelAt(*pixels, 225, y), {255, 255, 255, 255})) << y;
        EXPECT_TRUE(near(pixelAt(*pixels, 675, y), {255, 255, 255, 255})) << y;
        EXPECT_TRUE(near(pixelAt(*pixels, 676, y), kBlack)) << y;
    }

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 450;  // the middle of the window is the middle of the design
    e.button.y = 355;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    // If the bar were not taken off, column 225 of 901 would come out near design x 180 instead of
    // 0.
    e.button.x = 225;  // the picture's left edge
    e.button.y = 0;
    SDL_PushEvent(&e);
    std::vector<InputEvent> events;
    backend->window->pollEvents(events);
    ASSERT_EQ(events.size(), 2u);
    // One window pixel is about 1.6 design units, so 1.5 allows for rounding within a pixel but
    // not for a click that lands a whole pixel away.
    EXPECT_NEAR(events[0].position.x, 360, 1.5f);
    EXPECT_NEAR(events[0].position.y, 568, 1.5f);
    EXPECT_NEAR(events[1].position.x, 0, 1.5f);
    EXPECT_NEAR(events[1].position.y, 1136, 1.5f);
}

}  // namespace
}  // namespace lark

/*
 * Paints three PNG pictures by rule into a scratch folder, and supplies label texts and the
 * process's peak memory. writeBoardImages hands writeImage a size and a colour function for each
 * picture and keeps the paths it returns. The folder is not removed here; its path is in the
 * result's `dir`.
 */
#include "BoardImages.h"

#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include "engine/backends/sdl/PngFile.h"

namespace benchsdl {

namespace {

using PixelFn = Uint32 (*)(int x, int y, int w, int h);

// `pixel` is a plain function pointer, so the lambdas passed in cannot capture and get the size as
// arguments.
std::string writeImage(const std::filesystem::path& path, int w, int h, PixelFn pixel) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by pitch, in bytes, because a surface row may be longer than its w
        // pixels.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x)
            row[x] = pixel(x, y, w, h);
    }
    lark::writePng(s, path.string());
    SDL_FreeSurface(s);
    return path.string();
}

// Each channel must be 0 to 255, or it spills into its neighbours. argb(255, 40, 60, 120) is
// 0xFF283C78.
Uint32 argb(int a, int r, int g, int b) {
    return static_cast<Uint32>(a) << 24 | static_cast<Uint32>(r) << 16 |
           static_cast<Uint32>(g) << 8 | static_cast<Uint32>(b);
}

}  // namespace

BoardImages writeBoardImages() {
    BoardImages images;
    // The process id keeps runs going at the same time in separate folders.
    images.dir =
        std::filesystem::temp_directory_path() / ("larkspan-bench-sdl-" + std::to_string(getpid()));
    std::filesystem::create_directories(images.dir);
    images.background =
        writeImage(images.dir / "background.png", 720, 1136, [](int x, int y, int, int) {
            // Integer division keeps the ramps in range: red goes from 40 to 139 down the picture,
            // green from 60 to 139 across it.
            return argb(255, 40 + y * 100 / 1136, 60 + x * 80 / 720, 120);
        });
    images.cell = writeImage(images.dir / "cell.png", 60, 60, [](int x, int y, int w, int h) {
        const bool edge = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
        return edge ? argb(128, 255, 255, 255) : argb(230, 90, 90, 110);
    });
    images.piece = writeImage(images.dir / "piece.png", 140, 210, [](int x, int y, int, int) {
        // An L of four cells inside its two by three box.
        const bool filled = x < 70 || y >= 140;
        // Green runs from 120 to 159 in diagonal bands; pixels outside the L are fully
        // transparent.
        return filled ? argb(255, 220, 120 + (x + y) % 40, 60) : argb(0, 0, 0, 0);
    });
    return images;
}

const std::vector<std::string>& boardLabelTexts() {
    static const std::vector<std::string> texts = {
        "Stage 12", "恭喜獲得945金幣", "简单", "Moves: 3", "Time 00:42",
        "第 3 關",  "过关!",           "945",  "Hint",     "Back"};
    return texts;
}

double peakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes, so 204800 becomes 200.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace benchsdl

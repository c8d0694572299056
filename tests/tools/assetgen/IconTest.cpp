// The program's icon: the same drawing at every size and as SVG. The SVG is drawn by librsvg
// (rsvg-convert, as desktop icon themes draw it) and compared with our own painting.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "game/content/AssetList.h"
#include "tests/tools/assetgen/PngReader.h"
#include "tools/assetgen/Icons.h"
#include "tools/assetgen/Pictures.h"
#include "tools/assetgen/VectorArt.h"

namespace {

namespace fs = std::filesystem;
using lark::art::Canvas;
using lark::art::Rgba;

// How two pictures differ where they show: each pixel over mid grey, channel by channel.
struct Difference {
    double mean = 0;         // mean absolute difference, 0..255
    double farFraction = 0;  // share of pixels differing by more than a quarter somewhere
};

Difference differenceOverGrey(const Canvas& a, const Canvas& b) {
    const auto over = [](Rgba p, std::uint8_t channel) {
        return (channel * p.a + 128.0 * (255 - p.a)) / 255.0;
    };
    double total = 0;
    int far = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const Rgba p = a.at(x, y), q = b.at(x, y);
            const double dr = std::abs(over(p, p.r) - over(q, q.r));
            const double dg = std::abs(over(p, p.g) - over(q, q.g));
            const double db = std::abs(over(p, p.b) - over(q, q.b));
            total += dr + dg + db;
            far += std::max({dr, dg, db}) > 64 ? 1 : 0;
        }
    }
    const double pixels = static_cast<double>(a.width()) * a.height();
    return {total / (3 * pixels), far / pixels};
}

// The SVG drawn at `size` pixels square by rsvg-convert; nothing when it cannot be run.
std::optional<Canvas> drawnByLibrsvg(const std::string& svg, int size) {
    const fs::path dir = fs::temp_directory_path() / ("icon-test-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path in = dir / "icon.svg", out = dir / ("icon-" + std::to_string(size) + ".png");
    std::ofstream(in) << svg;
    const std::string command = "rsvg-convert -w " + std::to_string(size) + " -h " +
                                std::to_string(size) + " " + in.string() + " -o " + out.string();
    std::optional<Canvas> drawn;
    if (std::system(command.c_str()) == 0) {
        drawn = larktest::readPng(out);
    }
    fs::remove_all(dir);
    return drawn;
}

bool haveLibrsvg() {
    return std::system("command -v rsvg-convert >/dev/null 2>&1") == 0;
}

void expectAlike(const Canvas& ours, const Canvas& theirs, const std::string& what) {
    ASSERT_EQ(ours.width(), theirs.width()) << what;
    ASSERT_EQ(ours.height(), theirs.height()) << what;
    const Difference d = differenceOverGrey(ours, theirs);
    // Edges are smoothed a little differently; a part missing, moved or wrongly filled
    // shows as a mean of several levels and a patch of far pixels.
    EXPECT_LT(d.mean, 1.5) << what;
    EXPECT_LT(d.farFraction, 0.002) << what;
}

TEST(Icon, EverySizeIsTheSvgDrawnAtThatSize) {
    if (!haveLibrsvg()) {
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    }
    const std::string svg = lark::art::iconSvg();
    for (const int size : lark::kIconSizes) {
        const auto drawn = drawnByLibrsvg(svg, size);
        ASSERT_TRUE(drawn.has_value()) << size;
        expectAlike(lark::art::iconPicture(size), *drawn, std::to_string(size) + " px");
    }
}

// Every part the mascots use (brows, the cut-out smile) writes as SVG that draws like it paints.
TEST(Icon, EveryMascotWritesAsSvgThatDrawsLikeItsPicture) {
    if (!haveLibrsvg()) {
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    }
    const int size = lark::art::kZoneMascotSize;
    for (int zone = 1; zone <= 3; ++zone) {
        const lark::art::Drawing mascot = lark::art::zoneMascot(zone);
        Canvas painted(size, size);
        lark::art::paint(painted, mascot);
        const auto drawn = drawnByLibrsvg(lark::art::toSvg(mascot, size, size), size);
        ASSERT_TRUE(drawn.has_value()) << zone;
        expectAlike(painted, *drawn, "zone " + std::to_string(zone));
    }
}

// The menu's icon is the picture the zone screen shows, at its own size.
TEST(Icon, IsTheEasyZonesMascot) {
    const auto zoneChar = larktest::readPng(fs::path(LARKSPAN_ASSET_DIR) / "images/ZoneChar1.png");
    ASSERT_TRUE(zoneChar.has_value());
    const Canvas icon = lark::art::iconPicture(lark::art::kZoneMascotSize);
    EXPECT_EQ(icon.pixels().size(), zoneChar->pixels().size());
    EXPECT_LT(differenceOverGrey(icon, *zoneChar).mean, 0.01);
}

TEST(Icon, NamesOutsideTheIconsGiveNothing) {
    EXPECT_TRUE(lark::art::renderIcon("icons/32.png").empty());
    EXPECT_TRUE(lark::art::renderIcon("images/ZoneChar1.png").empty());
    EXPECT_FALSE(lark::art::renderIcon(std::string(lark::kScalableIconName)).empty());
}

}  // namespace

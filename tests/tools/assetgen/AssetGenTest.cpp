// The picture generator: the encoder is lossless, the painters cover the asset list, and
// painting is deterministic and follows the language.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/content/AssetList.h"
#include "tests/tools/assetgen/PngReader.h"
#include "tools/assetgen/AssetGen.h"
#include "tools/assetgen/Pictures.h"
#include "tools/assetgen/PngWriter.h"

namespace {

using lark::art::Canvas;
using lark::art::Rgba;

// Colour under zero alpha is not kept: compare what shows.
bool sameVisiblePixels(const Canvas& a, const Canvas& b) {
    // Sizes go first: the loops take their bounds from `a`, and the same x and y must exist in
    // `b`.
    if (a.width() != b.width() || a.height() != b.height()) {
        return false;
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const Rgba p = a.at(x, y), q = b.at(x, y);
            // Alpha has to match everywhere, colour only where it is not zero: {9, 9, 9, 0} equals
            // {0, 0, 0, 0}, but {9, 9, 9, 1} differs from {0, 0, 0, 1}. Once the alphas are known
            // to be equal, testing p.a covers both pixels.
            if (p.a != q.a || (p.a != 0 && (p.r != q.r || p.g != q.g || p.b != q.b))) {
                return false;
            }
        }
    }
    return true;
}

struct EncoderCase {
    const char* what;
    int colours;  // distinct colours painted
    bool seeThrough;
};

class PngEncoder : public testing::TestWithParam<EncoderCase> {};

TEST_P(PngEncoder, DecodesToThePaintedPixels) {
    const EncoderCase& c = GetParam();
    Canvas canvas(37, 23);
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            // The pixel's colour follows from i alone. With 40 colours, (2, 1) gives i = 27 and,
            // see-through, alpha 27 * 37 % 256 = 231. At (0, 0) i is 0 and so is alpha, which puts
            // a fully clear pixel in each see-through case.
            const int i = (x * 7 + y * 13) % c.colours;
            const auto alpha = static_cast<std::uint8_t>(c.seeThrough ? (i * 37) % 256 : 255);
            canvas.set(x, y,
                       {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                        static_cast<std::uint8_t>(i * 3), alpha});
        }
    }
    const auto decoded = larktest::decodePng(lark::art::encodePng(canvas));
    ASSERT_TRUE(decoded.has_value()) << c.what;
    EXPECT_TRUE(sameVisiblePixels(canvas, *decoded)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Layouts, PngEncoder,
                         testing::Values(EncoderCase{"PaletteSeeThrough", 40, true},
                                         EncoderCase{"PaletteOfAll256", 256, true},
                                         EncoderCase{"PaletteOpaque", 12, false},
                                         EncoderCase{"RgbOpaque", 300, false},
                                         EncoderCase{"RgbaSeeThrough", 300, true}),
                         [](const testing::TestParamInfo<EncoderCase>& param) {
                             // The text becomes the end of the test's name, so gtest needs it
                             // unique among the cases and free of spaces and punctuation.
                             return std::string(param.param.what);
                         });

TEST(PngEncoder, FewColoursMakeASmallerFileThanMany) {
    Canvas few(200, 200), many(200, 200);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            // `few` has 20 colours in stripes ten pixels wide, red running from 0 to 19 * 12 =
            // 228. In `many` each of the 40000 pixels has a colour of its own. The canvases are
            // equally large, so only their content can make the files differ in size.
            few.set(x, y, {static_cast<std::uint8_t>((x / 10) * 12), 80, 90, 255});
            many.set(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 90, 255});
        }
    }
    EXPECT_LT(lark::art::encodePng(few).size(), lark::art::encodePng(many).size());
}

TEST(PictureBook, PaintsExactlyTheListedPictures) {
    const auto names = lark::allImageNames();
    const std::set<std::string> listed(names.begin(), names.end());
    std::set<std::string> painted;
    for (const auto& entry : lark::art::pictureBook()) {
        painted.insert(entry.first);
    }
    // Comparing whole sets fails both for a listed picture nobody paints and for a painted one
    // that is not listed.
    EXPECT_EQ(painted, listed);
}

TEST(PictureBook, UnknownNameGivesNoPicture) {
    EXPECT_TRUE(lark::art::renderPicture("images/Nowhere.png").empty());
}

TEST(PictureBook, PaintingTwiceGivesTheSameBytes) {
    for (const char* name : {"images/ResultDlgEN.png", "images/LogicMap/43.png",
                             "images/GameNamePicTW.png", "images/Point7.png"}) {
        const std::string first = lark::art::renderPicture(name);
        // Two empty results would compare equal, so emptiness is ruled out first.
        ASSERT_FALSE(first.empty()) << name;
        EXPECT_EQ(first, lark::art::renderPicture(name)) << name;
    }
}

// Each language picture carries its own text: the English one differs from the Chinese.
TEST(PictureBook, LanguagePicturesDifferByLanguage) {
    int pairs = 0;
    for (const auto& name : lark::allImageNames()) {
        const auto at = name.rfind("EN.png");
        // Only a name that ends in the six characters "EN.png" counts: for
        // "images/ResultDlgEN.png", `at` is 16 and 16 + 6 is the full length of 22.
        if (at == std::string::npos || at + 6 != name.size()) {
            continue;
        }
        const std::string tw = name.substr(0, at) + "TW.png";
        EXPECT_NE(lark::art::renderPicture(name), lark::art::renderPicture(tw)) << name;
        ++pairs;
    }
    // Without a lower bound the test would pass with nothing compared if no listed name ended in
    // "EN.png".
    EXPECT_GE(pairs, 17);
}

}  // namespace

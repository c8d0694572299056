// The pictures leave the room the screens write their labels in (game/content/PictureLayout.h)
// free: nothing of the picture's own drawing reaches into it, in any language.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "game/content/PictureLayout.h"
#include "tests/tools/assetgen/PngReader.h"

namespace {

using lark::art::Canvas;
using lark::art::Rgba;

int luminance(Rgba c) {
    return (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
}

/// The brightest pixel inside a box of the picture, its ends inset by `inset`.
int brightestIn(const Canvas& picture, const pictures::Box& box, int inset) {
    int brightest = 0;
    const int left = static_cast<int>(box.left) + inset;
    const int right = static_cast<int>(box.left + box.width) - inset;
    for (int y = static_cast<int>(box.top) + 1; y < static_cast<int>(box.top + box.height) - 1;
         ++y) {
        for (int x = left; x < right; ++x)
            brightest = std::max(brightest, luminance(picture.at(x, y)));
    }
    return brightest;
}

// Dark bands and plates under white labels; icons, stars and names are far brighter.
constexpr int kDarkest = 140;

std::optional<Canvas> shipped(const std::string& name) {
    return larktest::readPng(std::string(LARKSPAN_ASSET_DIR) + "/" + name);
}

TEST(PictureLayout, TheCoinsButtonLeavesTheBalanceItsBandBetweenTheCoinAndThePlus) {
    using namespace pictures;
    const auto money = shipped("images/MoneyBG.png");
    ASSERT_TRUE(money.has_value());
    ASSERT_EQ(money->width(), kMoneyPicture.width);
    ASSERT_EQ(money->height(), kMoneyPicture.height);
    EXPECT_LT(brightestIn(*money, kMoneyBalance, 0), kDarkest);
    // The icons stand where the layout says, just outside the band.
    for (const Circle& icon : {kMoneyCoin, kMoneyPlus}) {
        const Rgba middle = money->at(static_cast<int>(icon.cx), static_cast<int>(icon.cy));
        EXPECT_GT(luminance(middle), kDarkest) << icon.cx;
    }
    EXPECT_GE(kMoneyBalance.left, kMoneyCoin.cx + kMoneyCoin.r);
    EXPECT_LE(kMoneyBalance.left + kMoneyBalance.width, kMoneyPlus.cx - kMoneyPlus.r);
}

TEST(PictureLayout, EachZoneButtonKeepsItsProgressPlateClearOfItsNameWindowAndStars) {
    using namespace pictures;
    const Box& plate = kZoneProgressPlate;
    EXPECT_GE(plate.left, kZoneMascotWindow.cx + kZoneMascotWindow.r);
    EXPECT_LE(plate.left + plate.width, kZoneFirstStar.cx - kZoneFirstStar.r);
    for (int zone = 1; zone <= 3; ++zone) {
        for (const char* language : {"TW", "CN", "EN"}) {
            const std::string name = "images/ZoneBtn" + std::to_string(zone) + language + ".png";
            const auto button = shipped(name);
            ASSERT_TRUE(button.has_value()) << name;
            ASSERT_EQ(button->width(), kZonePicture.width) << name;
            ASSERT_EQ(button->height(), kZonePicture.height) << name;
            // Inside its round ends the plate is dark through and through.
            EXPECT_LT(brightestIn(*button, plate, static_cast<int>(plate.height / 2)), kDarkest)
                << name;
            // The zone's stars (its difficulty) light where the layout puts them.
            const Rgba star = button->at(static_cast<int>(kZoneFirstStar.cx),
                                         static_cast<int>(kZoneFirstStar.cy));
            EXPECT_GT(luminance(star), kDarkest) << name;
        }
    }
}

bool isWhiteInk(Rgba p) {
    return p.a >= 200 && p.r >= 235 && p.g >= 235 && p.b >= 235;
}

/// The longest unbroken upright stroke of white letter ink in columns [fromX, toX): as tall
/// as the letters' stems, which a cross's slanted strokes and small words never are.
int longestStroke(const Canvas& picture, int fromX, int toX) {
    int longest = 0;
    for (int x = fromX; x < std::min(toX, picture.width()); ++x) {
        int run = 0;
        for (int y = 0; y < picture.height(); ++y) {
            run = isWhiteInk(picture.at(x, y)) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

TEST(PictureLayout, TheShopsCloseWordIsAsLargeAsItsPacksAmounts) {
    // The amount of the smallest pack, between its coins and its "+".
    const auto pack = shipped("images/Coin300Btn.png");
    ASSERT_TRUE(pack.has_value());
    const int amount = longestStroke(*pack, 200, 420);
    ASSERT_GT(amount, 30);
    for (const char* language : {"TW", "CN", "EN"}) {
        const std::string name = std::string("images/CloseBtn") + language + ".png";
        const auto close = shipped(name);
        ASSERT_TRUE(close.has_value()) << name;
        const int word = longestStroke(*close, 0, close->width());
        EXPECT_GE(word * 20, amount * 19) << name << ": " << word << " against " << amount;
    }
}

}  // namespace

// Labels written on pictures keep to the room the pictures leave them: the coin balance
// between the coin and the "+" of the coins button on the zone, stage and game screens, and
// each zone's progress on its plate.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/ui/Label.h"
#include "game/content/PictureLayout.h"
#include "game/record/GameData.h"
#include "tests/game/screens/ScreenFixture.h"
#include "tests/support/ShownText.h"

namespace larktest {
namespace {

// Compares the rectangles of labels, taken from the running scene, with the room that
// PictureLayout.h gives them inside each picture. The measurements are in picture pixels, so the
// tests first confirm that the picture is shown at its own width.
class PictureLabelsTest : public ScreenTest {
  protected:
    void SetUp() override {
        // Must come first: it fills the asset folder and leaves a file named MoneyBG.png there,
        // which is why the copy below needs overwrite_existing.
        ScreenTest::SetUp();
        // The game's fixture stands in a square for the coins button; this test needs its
        // real picture.
        std::filesystem::copy_file(LARKSPAN_ASSET_DIR "/images/MoneyBG.png",
                                   assets() / "images/MoneyBG.png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    /// The shown label with this text, or null.
    lark::Label* labelSaying(const std::string& text) {
        for (lark::Node* node : bot::drawOrder(director().getRunningScene())) {
            auto* label = dynamic_cast<lark::Label*>(node);
            if (label != nullptr && label->isVisible() && label->getString() == text)
                return label;
        }
        return nullptr;
    }
    /// The shown label whose anchor lies at this point, or null.
    lark::Label* labelAt(lark::Vec2 at) {
        for (lark::Node* node : bot::drawOrder(director().getRunningScene())) {
            auto* label = dynamic_cast<lark::Label*>(node);
            if (label == nullptr)
                continue;
            const lark::Size size = label->getContentSize();
            const lark::Vec2 anchor = label->getAnchorPoint();
            // The anchor is a fraction of the label's size, so multiplying gives a local point to
            // convert. ScreenTest::labels() uses the same formula, so a position taken from there
            // leads back to its label; the tolerance absorbs float rounding.
            const lark::Vec2 point =
                label->convertToWorldSpace({size.width * anchor.x, size.height * anchor.y});
            if (std::abs(point.x - at.x) < 0.01f && std::abs(point.y - at.y) < 0.01f)
                return label;
        }
        return nullptr;
    }
    void setBalance(int coins) {
        // The setter takes a change and not a new balance: going from 9 to 99 passes 90. The frame
        // that follows lets the screen show the new value before it is checked.
        GameData::getInstance()->setUserCoinDiff(coins - GameData::getInstance()->getUserCoin());
        runFrames(1);
    }
};

/// 9, 99, ... nine nines, then the most coins a record holds (ten digits).
std::vector<int> balancesOfOneToTenDigits() {
    std::vector<int> out;
    int nines = 0;
    // Nine nines still fit in a 32-bit int and ten would not, so the ten-digit case is the largest
    // int instead.
    for (int digits = 1; digits <= 9; ++digits)
        out.push_back(nines = nines * 10 + 9);
    out.push_back(2147483647);
    return out;
}

TEST_F(PictureLabelsTest, TheBalanceStaysBetweenTheCoinAndThePlusOnEveryScreen) {
    const struct {
        const char* screen;
        std::function<void()> open;
    } screens[] = {
        {"zones", [this] { openZones(); }},
        {"stages", [this] { openStages(1); }},
        {"game", [this] { openStage(1, 1); }},
    };
    writeOneCellZone(1, 20);
    using namespace pictures;
    for (const auto& s : screens) {
        s.open();
        const std::vector<SeenPicture> buttons = pictures("images/MoneyBG.png");
        ASSERT_EQ(buttons.size(), 1u) << s.screen;
        const bot::PixelRect button = buttons.front().rect;
        // Equal widths mean that one picture pixel is one screen unit, so the coin and plus
        // offsets can be added to the button's left edge without scaling.
        ASSERT_EQ(button.right - button.left, kMoneyPicture.width) << s.screen;
        // The free room runs from the right end of the coin circle (centre plus radius) to the
        // left end of the plus circle (centre minus radius).
        const float coinEdge = static_cast<float>(button.left) + kMoneyCoin.cx + kMoneyCoin.r;
        const float plusEdge = static_cast<float>(button.left) + kMoneyPlus.cx - kMoneyPlus.r;
        for (const int balance : balancesOfOneToTenDigits()) {
            setBalance(balance);
            const lark::Label* label = labelSaying(std::to_string(balance));
            ASSERT_NE(label, nullptr) << s.screen << " " << balance;
            const lark::Size size = label->getContentSize();
            // The local origin is the label's lower left corner; adding the content size gives the
            // opposite corner.
            const lark::Vec2 low = label->convertToWorldSpace({0, 0});
            EXPECT_GT(low.x, coinEdge) << s.screen << " " << balance;
            EXPECT_LT(low.x + size.width, plusEdge) << s.screen << " " << balance;
            EXPECT_GE(low.y, static_cast<float>(button.bottom)) << s.screen << " " << balance;
            EXPECT_LE(low.y + size.height, static_cast<float>(button.top))
                << s.screen << " " << balance;
            // A label of no width would pass the bounds above without showing a balance.
            EXPECT_GT(size.width, 0) << s.screen << " " << balance;
        }
    }
}

TEST_F(PictureLabelsTest, TheProgressLiesOnItsPlateOnEachZoneButtonInEveryLanguage) {
    using namespace pictures;
    for (const char* language : {"TW", "CN", "EN"}) {
        // Both counts give three digits on each side of the slash, and 500 is the most stages a
        // zone offers.
        for (const int stages : {100, 500}) {
            SCOPED_TRACE(std::string(language) + ", " + std::to_string(stages) + " stages");
            for (int zone = 1; zone <= 3; ++zone) {
                // Files, progress and language are all set before openZones(), so the scene is
                // created with them in place.
                writeOneCellZone(zone, stages);
                setProgress(zone, stages);
            }
            GameData::getInstance()->language = language;
            openZones();
            for (int zone = 1; zone <= 3; ++zone) {
                const std::string name =
                    "images/ZoneBtn" + std::to_string(zone) + language + ".png";
                const std::vector<SeenPicture> buttons = pictures(name);
                ASSERT_EQ(buttons.size(), 1u) << name;
                const bot::PixelRect button = buttons.front().rect;
                ASSERT_EQ(button.right - button.left, kZonePicture.width) << name;
                // The plate's top is measured down from the picture's top edge, while screen y
                // grows upward. With the button's top at 500, a plate top of 20 and a height of
                // 30, the lower edge lies at 450.
                const lark::Rect plate{{static_cast<float>(button.left) + kZoneProgressPlate.left,
                                        static_cast<float>(button.top) - kZoneProgressPlate.top -
                                            kZoneProgressPlate.height},
                                       {kZoneProgressPlate.width, kZoneProgressPlate.height}};
                const std::string progress = std::to_string(stages) + "/" + std::to_string(stages);
                const lark::Label* label = nullptr;
                for (const auto& [text, at] : labels()) {
                    // All three zones show the same text here, so the label must also have its
                    // anchor inside this zone's button.
                    if (text == progress && button.contains(at))
                        label = labelAt(at);
                }
                ASSERT_NE(label, nullptr) << name;
                EXPECT_TRUE(contains(plate, worldRect(*label))) << name;
            }
        }
    }
}

}  // namespace
}  // namespace larktest

// The coin shop over a screen: packs are host calls only, the page around them closes, and
// the coins arrive through the purchase callback, shop open or not.
#include "game/coins/ShopLayer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MessageBox.h"
#include "game/flow/Navigation.h"
#include "game/record/GameData.h"
#include "game/record/Purchases.h"
#include "tests/game/coins/CoinsFixture.h"
#include "tests/game/record/CoinsHeard.h"

namespace {

using larktest::childOf;
using larktest::countOf;

// Presses the shop's buttons and keeps asking apart from paying: a pack only adds a method name to
// the host's list of calls, while the balance moves when creditPurchase() brings the answer back.
// Whether the shop is open is read from the number of ShopLayer children on the screen. Tests that
// go round a loop of openings close the shop before the next round, so that openOnScreen() finds
// the new one and the count stays at one.
class ShopLayerTest : public larktest::CoinsTest {
  protected:
    // The shop is looked up among the screen's children after one frame, not returned by
    // openShop(), so the result can be null and callers assert it before use.
    ShopLayer* openOnScreen(int z = 4) {
        openShop(screen(), z);
        runFrames(1);
        return childOf<ShopLayer>(screen());
    }
    int shops() { return countOf<ShopLayer>(screen()); }
};

TEST_F(ShopLayerTest, EachPackIsOneHostCallAndTheShopStaysOpen) {
    const struct {
        const char* picture;
        const char* method;
    } packs[] = {
        {"images/Coin300Btn.png", "buy300Coins"},     {"images/Coin945Btn.png", "buy945Coins"},
        {"images/Coin1725Btn.png", "buy1725Coins"},   {"images/Coin3750Btn.png", "buy3750Coins"},
        {"images/Coin13500Btn.png", "buy13500Coins"}, {"images/Coin60000Btn.png", "buy60000Coins"},
    };
    // Made before the first press and kept through all six, so a balance change announced by any
    // pack would be caught.
    const larktest::CoinsHeard heard;
    ShopLayer* shop = openOnScreen();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getLocalZOrder(), 4);
    for (const auto& pack : packs) {
        // Emptied for each pack, so the comparison below also fails if one press makes a second
        // call.
        host().calls.clear();
        press(pack.picture);
        EXPECT_EQ(host().calls, std::vector<std::string>{pack.method}) << pack.picture;
        EXPECT_EQ(shops(), 1) << pack.picture;
    }
    // Only the host's answer changes the balance.
    EXPECT_EQ(GameData::getInstance()->getUserCoin(), 300);
    EXPECT_TRUE(heard.balances.empty());
    EXPECT_FALSE(shop->loadingCover->isVisible());
    EXPECT_FALSE(shop->loadingLabel->isVisible());
}

TEST_F(ShopLayerTest, TwoQuickPressesAreTwoCalls) {
    openOnScreen();
    const auto pack = findButton("images/Coin300Btn.png");
    ASSERT_TRUE(pack);
    // The place is worked out once and the touches are sent raw, with no runFrames() between the
    // two presses, so the second cannot rely on a frame having passed since the first.
    const lark::Vec2 at = bot::centre(pack->rect);
    touchDown(at.x, at.y);
    touchUp(at.x, at.y);
    touchDown(at.x, at.y);
    touchUp(at.x, at.y);
    runFrames(1);
    EXPECT_EQ(host().count("buy300Coins"), 2);
    EXPECT_EQ(shops(), 1);
}

TEST_F(ShopLayerTest, ThePageBetweenThePacksAndTheCloseButtonClose) {
    // Between the 300 and the 945 pack, on the page.
    openOnScreen();
    const auto upper = findButton("images/Coin300Btn.png");
    const auto lower = findButton("images/Coin945Btn.png");
    ASSERT_TRUE(upper && lower);
    // Heights grow upwards here, so the upper pack's bottom minus the lower pack's top is the gap.
    // It must be more than 2 for the midpoint to fall clear of both: a gap of 3 leaves 1.5 on
    // either side.
    ASSERT_GT(upper->rect.bottom - lower->rect.top, 2);
    tap(bot::centre(upper->rect).x,
        static_cast<float>(upper->rect.bottom + lower->rect.top) / 2.0f);
    EXPECT_EQ(shops(), 0);
    EXPECT_TRUE(host().calls.empty());

    openOnScreen();
    press("images/CloseBtnTW.png");
    EXPECT_EQ(shops(), 0);
    // The calls are not cleared between the two closings, so this covers the tap on the page as
    // well.
    EXPECT_TRUE(host().calls.empty());
}

TEST_F(ShopLayerTest, PicturesFollowTheLanguageWhenBuilt) {
    for (const char* language : {"TW", "CN", "EN"}) {
        // Set before the shop opens, since its pictures are picked as it is built; changing it
        // afterwards is not what this test covers.
        GameData::getInstance()->language = language;
        ShopLayer* shop = openOnScreen();
        ASSERT_NE(shop, nullptr);
        const std::string code = language;
        EXPECT_TRUE(findButton("images/ShopPage" + code + ".png")) << code;
        EXPECT_TRUE(findButton("images/CloseBtn" + code + ".png")) << code;
        // Calling the handler directly closes the shop without needing the name of this language's
        // close picture.
        shop->menuCloseCallback(nullptr);
    }
}

TEST_F(ShopLayerTest, TheCloseButtonIsAsWideAsItsWordOnScreenAndOverNoPack) {
    const char* packs[] = {"images/Coin300Btn.png",   "images/Coin945Btn.png",
                           "images/Coin1725Btn.png",  "images/Coin3750Btn.png",
                           "images/Coin13500Btn.png", "images/Coin60000Btn.png"};
    for (const char* language : {"TW", "CN", "EN"}) {
        GameData::getInstance()->language = language;
        ShopLayer* shop = openOnScreen();
        ASSERT_NE(shop, nullptr);
        const auto close = findButton(std::string("images/CloseBtn") + language + ".png");
        ASSERT_TRUE(close) << language;
        const bot::PixelRect at = close->rect;
        EXPECT_GE(at.left, 0) << language;
        EXPECT_LE(at.right, 720) << language;
        EXPECT_GE(at.bottom, 0) << language;
        // Room for a word as large as the packs' amounts, not a small square.
        EXPECT_GE(at.right - at.left, 300) << language;
        for (const char* pack : packs) {
            const auto seen = findButton(pack);
            ASSERT_TRUE(seen) << pack;
            // Two rectangles are apart when one lies wholly below, above, left or right of the
            // other. Shared edges count as apart: a close button with its top at 100 clears a pack
            // with its bottom at 100, but a top at 101 passes only if they are also apart
            // sideways.
            const bool apart = at.top <= seen->rect.bottom || at.bottom >= seen->rect.top ||
                               at.right <= seen->rect.left || at.left >= seen->rect.right;
            EXPECT_TRUE(apart) << language << " over " << pack;
        }
        shop->menuCloseCallback(nullptr);
    }
}

TEST_F(ShopLayerTest, EveryPressBuildsAFreshShop) {
    ShopLayer* first = openOnScreen();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ShopLayer::getInstance(), first);
    press("images/CloseBtnTW.png");
    // The null between the two openings shows that the first shop was let go, so the second is a
    // new one and not the old one shown again.
    EXPECT_EQ(ShopLayer::getInstance(), nullptr);
    ShopLayer* second = openOnScreen();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ShopLayer::getInstance(), second);
    EXPECT_EQ(shops(), 1);
}

TEST_F(ShopLayerTest, TheLoadingCoverTakesEveryTapWhileShown) {
    ShopLayer* shop = openOnScreen();
    ASSERT_NE(shop, nullptr);
    // Both places are noted before the cover goes up, and the taps below go to those points, where
    // the buttons stand underneath it.
    const auto pack = findButton("images/Coin945Btn.png");
    const auto close = findButton("images/CloseBtnTW.png");
    ASSERT_TRUE(pack && close);
    shop->showLoading();
    EXPECT_TRUE(shop->loadingLabel->isVisible());
    EXPECT_EQ(shop->loadingLabel->getString(), "Loading...");
    tap(bot::centre(pack->rect).x, bot::centre(pack->rect).y);
    tap(bot::centre(close->rect).x, bot::centre(close->rect).y);
    EXPECT_TRUE(host().calls.empty());
    EXPECT_EQ(shops(), 1);
    shop->hideLoading();
    EXPECT_FALSE(shop->loadingCover->isVisible());
    press("images/Coin945Btn.png");
    // Exactly one call: the tap made under the cover was dropped, not held back until the cover
    // went away.
    EXPECT_EQ(host().count("buy945Coins"), 1);
}

// A purchase may complete with the shop open or after it was closed; either way the coins
// arrive through the record, which tells its observers, with the box.
TEST_F(ShopLayerTest, TheCreditArrivesThroughTheCallbackShopOpenOrClosed) {
    for (const bool closeFirst : {false, true}) {
        const larktest::CoinsHeard heard;
        // Read anew in each round because the first credit stays: starting from 300, the rounds
        // end at 1245 and 2190.
        const int before = GameData::getInstance()->getUserCoin();
        openOnScreen();
        press("images/Coin945Btn.png");
        if (closeFirst)
            press("images/CloseBtnTW.png");
        EXPECT_EQ(GameData::getInstance()->getUserCoin(), before);
        creditPurchase(945);
        EXPECT_EQ(GameData::getInstance()->getUserCoin(), before + 945);
        // The credit has to be saved by the time the callback returns, not only held in memory, or
        // coins already paid for could be lost on exit.
        EXPECT_EQ(coinsOnDisk(), before + 945);
        EXPECT_EQ(heard.balances, std::vector<int>{before + 945});
        EXPECT_EQ(takeBoxes(), std::vector<std::string>{"訊息|恭喜獲得945金幣"});
        EXPECT_EQ(shops(), closeFirst ? 0 : 1);
        // Only the round that left the shop open has one to close here; the other finds none.
        if (auto* shop = childOf<ShopLayer>(screen()))
            shop->menuCloseCallback(nullptr);
    }
}

}  // namespace

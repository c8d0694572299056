// The coin dialogs' pictures take the touches that land on them, a second finger included:
// a button of the screen beneath never reacts while a dialog covers it.
#include "game/widgets/TouchShield.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/ui/Menu.h"
#include "game/flow/Navigation.h"
#include "tests/game/coins/CoinsFixture.h"

namespace {

class TouchShieldTest : public larktest::CoinsTest {
  protected:
    /// A button of the screen beneath, at the design point (40, 568).
    void addButtonBeneath() {
        auto* button = lark::MenuItemImage::create("images/MoneyBG.png", "images/MoneyBG.png",
                                                   [this](lark::Ref*) { ++beneathPresses_; });
        ASSERT_NE(button, nullptr);
        button->setPosition(40, 568);
        screen()->addChild(lark::Menu::create({button}), 1);
    }
    /// A listener beneath the screen that takes every button, as the board does; it writes
    /// down the button of each touch it is offered.
    void addListenerBeneath() {
        auto* beneath = lark::Node::create();
        beneath->setContentSize({720, 1136});
        scene()->addChild(beneath, 0);
        auto* listener = lark::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](lark::Touch* touch, lark::Event*) {
            offeredBeneath_.push_back(touch->getButton());
            return true;
        };
        lark::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, beneath);
    }
    int beneathPresses_ = 0;
    std::vector<lark::PointerButton> offeredBeneath_;
};

TEST_F(TouchShieldTest, ASecondFingerOnADialogReachesNothingBeneath) {
    const struct {
        const char* name;
        std::function<void(lark::Node*)> open;
        const char* close;
    } dialogs[] = {
        {"shop", [](lark::Node* screen) { openShop(screen, 4); }, "images/CloseBtnTW.png"},
        {"free coins", [](lark::Node* screen) { openFreeCoins(screen, 2); },
         "images/FreeCoinLayer/MsgCloceBtn.png"},
    };
    addButtonBeneath();
    tap(40, 568);
    ASSERT_EQ(beneathPresses_, 1);
    for (const auto& dialog : dialogs) {
        beneathPresses_ = 0;
        dialog.open(screen());
        runFrames(1);
        const auto close = findButton(dialog.close);
        ASSERT_TRUE(close) << dialog.name;
        const lark::Vec2 held = bot::centre(close->rect);
        touchDown(held.x, held.y, 0);  // the first finger holds the close button
        touchDown(40, 568, 1);
        touchUp(40, 568, 1);
        runFrames(1);
        EXPECT_EQ(beneathPresses_, 0) << dialog.name;
        touchUp(held.x, held.y, 0);  // closes the dialog
        runFrames(1);
        tap(40, 568);
        EXPECT_EQ(beneathPresses_, 1) << dialog.name << ": the dialog closed";
    }
}

// A right click or a wheel turn over an open dialog, on its picture or on one of its buttons,
// reaches nothing beneath and presses nothing.
TEST_F(TouchShieldTest, RightClicksAndWheelTurnsOnADialogReachNothingBeneath) {
    const struct {
        const char* name;
        std::function<void(lark::Node*)> open;
        const char* close;
    } dialogs[] = {
        {"shop", [](lark::Node* screen) { openShop(screen, 4); }, "images/CloseBtnTW.png"},
        {"free coins", [](lark::Node* screen) { openFreeCoins(screen, 2); },
         "images/FreeCoinLayer/MsgCloceBtn.png"},
        {"a dialog shielded whole",
         [](lark::Node* screen) {
             auto* dialog = lark::Layer::create();
             auto* close =
                 lark::MenuItemImage::create("images/CloseBtnTW.png", "images/CloseBtnTW.png",
                                             [dialog](lark::Ref*) { dialog->removeFromParent(); });
             close->setPosition(600, 1000);
             dialog->addChild(lark::Menu::create({close}), 1);
             takeEveryTouch(dialog);
             screen->addChild(dialog, 5);
         },
         "images/CloseBtnTW.png"},
    };
    addListenerBeneath();
    for (const auto& dialog : dialogs) {
        offeredBeneath_.clear();
        dialog.open(screen());
        runFrames(1);
        const auto close = findButton(dialog.close);
        ASSERT_TRUE(close) << dialog.name;
        const lark::Vec2 onClose = bot::centre(close->rect);
        for (const lark::Vec2 at : {lark::Vec2{40, 568}, onClose}) {
            rightTap(at.x, at.y);
            turnWheel(at.x, at.y, 1);
            turnWheel(at.x, at.y, -3);
        }
        EXPECT_TRUE(offeredBeneath_.empty()) << dialog.name;
        EXPECT_TRUE(findButton(dialog.close)) << dialog.name << ": still open";
        press(dialog.close);
        runFrames(1);
        rightTap(40, 568);
        turnWheel(40, 568, 1);
        EXPECT_EQ(offeredBeneath_, (std::vector<lark::PointerButton>{lark::PointerButton::Secondary,
                                                                     lark::PointerButton::Wheel}))
            << dialog.name << ": the dialog closed";
    }
}

TEST_F(TouchShieldTest, APictureTakesOnlyWhatLandsOnItWhileItShows) {
    addButtonBeneath();
    auto* cover = lark::Layer::create();
    auto* menu = lark::Menu::create({});
    auto* picture = lark::MenuItemImage::create("images/RateLayer/CloseBtn.png",
                                                "images/RateLayer/CloseBtn.png", [](lark::Ref*) {});
    ASSERT_NE(picture, nullptr);
    picture->setPosition(40, 568);  // 72 x 72 over the button beneath
    picture->setEnabled(false);     // the menu leaves it: only the shield can take it
    menu->addChild(picture);
    cover->addChild(menu, 1);
    screen()->addChild(cover, 2);
    takeTouchesOn(picture);
    takeTouchesOn(nullptr);
    runFrames(1);
    tap(40, 568);
    EXPECT_EQ(beneathPresses_, 0);
    tap(140, 568);  // the button beneath, beside the picture
    EXPECT_EQ(beneathPresses_, 1);
    picture->setVisible(false);
    tap(40, 568);
    EXPECT_EQ(beneathPresses_, 2);
    picture->setVisible(true);
    picture->removeFromParentAndCleanup(true);  // gone: its place is free again
    tap(40, 568);
    EXPECT_EQ(beneathPresses_, 3);
}

}  // namespace

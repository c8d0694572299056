// The engine's own nodes drawn by the SDL backend: what a player would see.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "SdlTestSupport.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/Clock.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/Label.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/Sprite.h"

namespace lark {
namespace {

using namespace testing_sdl;

// Runs a real Director and Scene on the SDL renderer and reads the result back as pixels. The
// tests place nodes in design units with y up, while screenshots have y down, so a point at height
// y is looked up in row 1136 - y.
class EngineOnSdl : public HeadlessBackendTest {
  protected:
    void SetUp() override {
        HeadlessBackendTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the lines below would go on to use a backend that may not be there.
        if (HasFatalFailure())
            return;
        writeQuadrantImage(dir_, 80);
        FileUtils::getInstance().setAssetRoot(dir_.string());
        // Any Director left from before is dropped, then the new one gets its renderer and clock
        // before a scene runs, because the first frame below already uses them.
        Director::destroyInstance();
        Director::getInstance()->setRenderer(backend_->renderer.get());
        Director::getInstance()->setClock(&clock_);
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
        frame();
    }
    // The Director was given plain pointers to clock_ and to the backend's renderer, so it goes
    // first, while the fixture still holds both.
    void TearDown() override { Director::destroyInstance(); }

    void frame() {
        // Time moves by a fixed sixtieth of a second, so what a frame shows does not depend on the
        // machine's speed.
        clock_.advance(1.0 / 60);
        Director::getInstance()->drawFrame();
    }

    SurfacePtr screenshot() {
        // Draws once more so that changes made since the last frame are in the picture. Each
        // screenshot therefore also moves the clock on by one frame.
        frame();
        return savedScreen("engine.png");
    }

    VirtualClock clock_;
    Scene* scene_ = nullptr;
};

struct SpriteCase {
    const char* name;
    float rotation;
    bool flipX;
    bool flipY;
    // The colours expected on screen after the turn and flip, not those of the image's own
    // corners.
    SDL_Color topLeft, topRight, bottomLeft, bottomRight;
};

TEST_F(EngineOnSdl, SpriteShowsAtItsPositionTurnedAndFlipped) {
    // The flip comes first and the turn is clockwise. The image is red, green over blue, yellow;
    // flipped in y it is blue, yellow over red, green; turned by 90 its bottom left comes to the
    // top left, which gives red, blue over green, yellow as in the last row.
    const SpriteCase cases[] = {
        {"upright", 0, false, false, kRed, kGreen, kBlue, kYellow},
        {"turned 90", 90, false, false, kBlue, kRed, kYellow, kGreen},
        {"turned 180", 180, false, false, kYellow, kBlue, kGreen, kRed},
        {"turned 270", 270, false, false, kGreen, kYellow, kRed, kBlue},
        {"flipped x", 0, true, false, kGreen, kRed, kYellow, kBlue},
        {"flipped y turned 90", 90, false, true, kRed, kBlue, kGreen, kYellow},
    };
    Sprite* sprite = Sprite::create("quadrants.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(500, 800);
    scene_->addChild(sprite);
    for (const SpriteCase& c : cases) {
        // The same sprite serves all cases, so all three settings are written each time and
        // nothing is left over from the case before.
        sprite->setRotation(c.rotation);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        const auto shot = screenshot();
        ASSERT_NE(shot, nullptr);
        // The sprite reaches 40 from its centre, so 20 each way is the middle of a quadrant. The
        // last sample, 60 above the centre, lies outside it at every quarter turn and must stay
        // black.
        const struct {
            int dx, dy;
            SDL_Color expected;
        } samples[] = {{-20, 20, c.topLeft},
                       {20, 20, c.topRight},
                       {-20, -20, c.bottomLeft},
                       {20, -20, c.bottomRight},
                       {0, 60, {0, 0, 0, 255}}};
        for (const auto& s : samples) {
            const SDL_Color got = pixelAt(*shot, 500 + s.dx, 1136 - (800 + s.dy));
            EXPECT_TRUE(near(got, s.expected))
                << c.name << " at " << s.dx << "," << s.dy << ": " << describe(got);
        }
    }
}

TEST_F(EngineOnSdl, FadedSpriteBlendsWithWhatIsBeneath) {
    Sprite* sprite = Sprite::create("quadrants.png");
    ASSERT_NE(sprite, nullptr);
    // The pixel sampled at 340, 588 is 20 left of the centre and 20 above it, in the red quadrant.
    sprite->setPosition(360, 568);
    // Red at 128 of 255 over black gives 255 * 128 / 255 = 128, with a little room for the
    // renderer's rounding.
    sprite->setOpacity(128);
    scene_->addChild(sprite);
    const auto shot = screenshot();
    ASSERT_NE(shot, nullptr);
    // Half of red over black.
    EXPECT_TRUE(near(pixelAt(*shot, 340, 1136 - 588), {128, 0, 0, 255}, 3))
        << describe(pixelAt(*shot, 340, 1136 - 588));
}

TEST_F(EngineOnSdl, ChineseLabelInksAroundItsPosition) {
    Label* label = Label::createWithSystemFont("恭喜獲得945金幣", "", 36);
    ASSERT_NE(label, nullptr);
    // 568 is half of 1136, so the label's centre has the same y counted from the top or the
    // bottom, and the box test below needs no flip.
    label->setPosition(360, 568);
    scene_->addChild(label);
    const auto shot = screenshot();
    ASSERT_NE(shot, nullptr);
    const Size size = label->getContentSize();
    // A label that failed to measure its text would make the box below meaningless, so the test
    // stops here.
    ASSERT_GT(size.width, 100);
    int inside = 0;
    int outside = 0;
    // Half the content size each way, plus one pixel for rounding, is the box allowed to have ink.
    // Counting both sides shows that the text was drawn and that none of it spills over.
    forEachLitPixel(*shot, [&](int x, int y, SDL_Color) {
        const bool inBox =
            std::abs(x - 360) <= size.width / 2 + 1 && std::abs(y - 568) <= size.height / 2 + 1;
        (inBox ? inside : outside) += 1;
    });
    EXPECT_GT(inside, 300);
    EXPECT_EQ(outside, 0);
}

TEST_F(EngineOnSdl, ALabelWithEmojiShrinksAndIsCutToItsWidthAsItIsDrawn) {
    Label* label = Label::createWithSystemFont("", "", 40);
    label->setPosition(360, 568);
    // The limit is set once, before there is any text, so each setString below has to fit its own
    // text to it.
    label->setMaxWidth(240, 24);
    scene_->addChild(label);
    // The last text is twelve pictures in a row, which would have just 20 units each if all had to
    // fit in 240.
    for (const char* text :
         {"\U0001F389 945 \U0001F381", "恭喜\U0001F389獲得945金幣\U0001F44D\U0001F3FD",
          "\U0001F389\U0001F389\U0001F389\U0001F389\U0001F389\U0001F389\U0001F389"
          "\U0001F389\U0001F389\U0001F389\U0001F389\U0001F389"}) {
        label->setString(text);
        const auto shot = screenshot();
        ASSERT_NE(shot, nullptr);
        const Size size = label->getContentSize();
        EXPECT_LE(size.width, 240) << text;
        int coloured = 0;
        int outside = 0;
        forEachLitPixel(*shot, [&](int x, int y, SDL_Color c) {
            const bool inBox =
                std::abs(x - 360) <= size.width / 2 + 1 && std::abs(y - 568) <= size.height / 2 + 1;
            outside += inBox ? 0 : 1;
            // A spread above 60 between the channels marks a picture's colour, as opposed to grey
            // or white letters.
            coloured += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 60 ? 1 : 0;
        });
        EXPECT_EQ(outside, 0) << text;
        EXPECT_GT(coloured, 100) << text;
    }
}

TEST_F(EngineOnSdl, MessageBoxesInkOnlyInsideTheirPanelsInEveryScript) {
    const std::string path = "/home/player/.local/share/larkspan-cube/store.sqlite3.damaged-1";
    std::string endless;
    std::string endlessEmoji;
    // Sixty repeats make texts far longer than a panel can show, one with two scripts and one with
    // emoji sequences, so the box has to limit them itself.
    for (int i = 0; i < 60; ++i) {
        endless += "words and more words, 說不完的話，说不完的话。";
        endlessEmoji += "\U0001F389\U0001F44D\U0001F3FD 恭喜 \U0001F469\u200D\U0001F467 ";
    }
    // Each pair is the text and then the title, in the order showMessageBox takes them.
    const std::pair<std::string, std::string> boxes[] = {
        {"You have received 50 coins for share on Facebook", "Message"},
        {"The saved game was damaged, so a new one was started. The old file was moved to: " + path,
         "Message"},
        {"存檔已損壞，已重新開始。舊存檔移至：" + path, "訊息"},
        {"分享游戏给朋友, 恭喜获得50金币", "讯息"},
        {"This computer has no store:\ncoin packs are free here.\n這台電腦沒有商店，金幣包免費。\n"
         "这台电脑没有商店，金币包免费。",
         "Desktop 桌面版"},
        {endless, "A title long enough to take two lines of the panel, or more"},
        {"Well done \U0001F389 you cleared the stage \U0001F44D\U0001F3FD 恭喜過關 "
         "\U0001F1F9\U0001F1FC",
         "\U0001F381 Gift \U0001F381"},
        {endlessEmoji, endlessEmoji},
    };
    for (const auto& [text, title] : boxes) {
        showMessageBox(text, title);
        const auto shot = screenshot();
        ASSERT_NE(shot, nullptr);
        const MessageBox* box = messageBoxes().current();
        ASSERT_NE(box, nullptr);
        const Size panelSize = box->getPanel()->getContentSize();
        // The panel's own origin is its bottom left corner, here in world units with y up.
        const Vec2 corner = box->getPanel()->convertToWorldSpace({0, 0});
        const int left = static_cast<int>(corner.x),
                  right = left + static_cast<int>(panelSize.width);
        // Turned into rows from the top, a panel at y 400 and 300 high covers rows 436 to 736.
        const int top = 1136 - static_cast<int>(corner.y + panelSize.height);
        const int bottom = 1136 - static_cast<int>(corner.y);
        EXPECT_GE(top, 0) << text;
        EXPECT_LE(bottom, 1136) << text;
        int outside = 0;
        forEachLitPixel(*shot, [&](int x, int y, SDL_Color) {
            // The scene beneath is empty, so any lit pixel beyond the panel comes from the message
            // box. Right and bottom are one past the last column and row, hence >=.
            outside += x < left || x >= right || y < top || y >= bottom ? 1 : 0;
        });
        EXPECT_EQ(outside, 0) << text;
        // The ink check cannot see a label that is too large but blank at its edges, or one that
        // spills from the title, so both label boxes are held to the panel as well.
        for (const Label* label : {box->getTitleLabel(), box->getTextLabel()}) {
            const Vec2 low = label->convertToWorldSpace({0, 0});
            const Size size = label->getContentSize();
            EXPECT_GE(low.x, corner.x) << label->getString();
            EXPECT_LE(low.x + size.width, corner.x + panelSize.width) << label->getString();
            EXPECT_GE(low.y, corner.y) << label->getString();
            EXPECT_LE(low.y + size.height, corner.y + panelSize.height) << label->getString();
        }
        // Dismissed so that current() in the next pass is the box that pass has shown.
        messageBoxes().dismiss();
    }
}

// A board as the game has one: an opaque picture over the screen, translucent cells and a
// label, under a piece; still or drawn each frame.
Node* boardInto(Node* board, bool still) {
    // Both boards are built through this helper, so they differ in nothing but the still flag,
    // which is set before the node joins its parent.
    const auto add = [&](Node* node) {
        node->setStill(still);
        board->addChild(node);
    };
    Sprite* back = Sprite::create("quadrants.png");
    // Anchored at its bottom left and scaled by 9 and 14.2, the 80 pixel image covers exactly 720
    // by 1136, leaving no part of the screen bare.
    back->setAnchorPoint({0, 0});
    back->setScaleX(720.0f / 80);
    back->setScaleY(1136.0f / 80);
    add(back);
    for (int i = 0; i < 8; ++i) {
        Sprite* cell = Sprite::create("cell.png");
        // The centres run from 90 to 510 in steps of 60, so the 60 pixel cells touch without
        // overlapping and none is blended over its neighbour.
        cell->setPosition(90.0f + 60 * static_cast<float>(i), 500);
        add(cell);
    }
    Label* label = Label::createWithSystemFont("12", "", 30);
    label->setPosition(360, 1000);
    add(label);
    return board;
}

TEST_F(EngineOnSdl, ACachedBoardLooksExactlyLikeOneDrawnEachFrame) {
    // The image has to exist before boardInto makes sprites from it. At alpha 100 the cells let
    // the picture beneath show through, so drawing them twice over the same pixels would change
    // the result.
    writeSolidImage(dir_, "cell.png", {255, 255, 255, 100}, 60, 60);
    Node* direct = boardInto(Node::create(), false);
    scene_->addChild(direct, 0);
    Sprite* piece = Sprite::create("quadrants.png");
    // At 200, 500 the piece lies across the row of cells, so the comparison covers a moving sprite
    // over translucent ones.
    piece->setPosition(200, 500);
    piece->setRotation(90);
    scene_->addChild(piece, 1);
    const auto expected = screenshot();
    ASSERT_NE(expected, nullptr);

    // The direct board leaves the scene before the cached one comes in at the same depth, so the
    // piece stays above whichever board is there.
    direct->removeFromParent();
    Node* cached = boardInto(Node::create(), true);
    cached->setStillChildrenOpaque(true);
    scene_->addChild(cached, 0);
    // The first frame with the cached board shows the piece elsewhere. If the piece got into the
    // cache or its old pixels were left behind, it would still be seen at 400, 700 in the
    // screenshot.
    piece->setPosition(400, 700);
    frame();
    piece->setPosition(200, 500);  // moved back: the board must show where it was
    const auto got = screenshot();
    ASSERT_NE(got, nullptr);
    // The cached board has been through two frames by now, the one above and the screenshot's own,
    // so a count of 1 means the second reused what the first had drawn.
    EXPECT_EQ(cached->getStillRedrawCount(), 1);
    EXPECT_TRUE(samePixels(*expected, *got));
}

}  // namespace
}  // namespace lark

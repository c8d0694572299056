#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/EventDispatcher.h"
#include "engine/ui/ScrollView.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace lark;

/// Remembers the offset at every scroll it is told of.
struct RecordingDelegate : ScrollViewDelegate {
    void scrollViewDidScroll(ScrollView* view) override {
        offsets.push_back(view->getContentOffset().x);
    }
    std::vector<float> offsets;
};

// A viewport of 500 x 400 at (100, 200) over a strip of three 500-wide pages: the offset runs
// from -1000 to 0, and the points around the viewport lie on the screen.
constexpr Vec2 kViewOrigin{100, 200};
constexpr Size kViewSize{500, 400};
constexpr float kStripWidth = 1500;
constexpr float kMinOffset = kViewSize.width - kStripWidth;
constexpr Vec2 kInside{350, 400};

class ScrollViewTest : public larktest::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        strip_ = Node::create();
        strip_->setContentSize({kStripWidth, kViewSize.height});
        view_ = ScrollView::create(kViewSize, strip_);
        view_->setPosition(kViewOrigin);
        view_->setDelegate(&delegate_);
        scene()->addChild(view_);
    }

    /// Down at `from`, moves by `dx` in steps of at most 50, and up, with a frame after each.
    void drag(Vec2 from, float dx, float dy = 0) {
        touchDown(from.x, from.y);
        runFrames(1);
        const int steps = std::max(1, static_cast<int>(std::abs(dx) / 50));
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            touchMove(from.x + dx * t, from.y + dy * t);
            runFrames(1);
        }
        touchUp(from.x + dx, from.y + dy);
        runFrames(1);
    }

    float offsetX() const { return view_->getContentOffset().x; }

    Node* strip_ = nullptr;
    ScrollView* view_ = nullptr;
    RecordingDelegate delegate_;
};

// Only a press drags: a right press held, or a wheel turn, neither drags nor keeps the finger
// from dragging.
TEST_F(ScrollViewTest, ARightPressOrAWheelTurnDragsNothing) {
    rightDown(kInside.x, kInside.y);
    turnWheel(kInside.x, kInside.y, 2);
    EXPECT_FALSE(view_->isDragging());
    drag(kInside, -100);
    EXPECT_EQ(offsetX(), -100);
    rightUp(kInside.x, kInside.y);
    EXPECT_EQ(offsetX(), -100);
}

TEST_F(ScrollViewTest, TheStripFollowsTheFingerSidewaysWhileItIsDown) {
    touchDown(kInside.x, kInside.y);
    EXPECT_TRUE(view_->isDragging());
    EXPECT_FALSE(view_->isTouchMoved());
    touchMove(kInside.x - 50, kInside.y + 30);
    EXPECT_EQ(view_->getContentOffset(), (Vec2{-50, 0}));
    EXPECT_TRUE(view_->isTouchMoved());
    touchMove(kInside.x - 230, kInside.y - 10);
    EXPECT_EQ(view_->getContentOffset(), (Vec2{-230, 0}));
    EXPECT_EQ(strip_->convertToWorldSpace({0, 0}), (Vec2{kViewOrigin.x - 230, kViewOrigin.y}));
    // A finger that stops still holds the drag; lifting it leaves the strip where it is.
    touchMove(kInside.x - 230, kInside.y + 40);
    EXPECT_TRUE(view_->isTouchMoved());
    touchUp(kInside.x - 230, kInside.y + 40);
    EXPECT_FALSE(view_->isDragging());
    EXPECT_FALSE(view_->isTouchMoved());
    EXPECT_EQ(offsetX(), -230);
}

TEST_F(ScrollViewTest, ACancelledTouchEndsTheDrag) {
    touchDown(kInside.x, kInside.y);
    touchMove(kInside.x - 80, kInside.y);
    touchCancel();
    EXPECT_FALSE(view_->isDragging());
    EXPECT_FALSE(view_->isTouchMoved());
    EXPECT_EQ(offsetX(), -80);
}

TEST_F(ScrollViewTest, TheOffsetStaysBetweenTheEndsOfTheStrip) {
    struct Case {
        float start;
        float dx;
        float expected;
    };
    const Case cases[] = {
        {0, 120, 0},                          // the first page against the left edge
        {-300, 400, 0},                       // dragged past the first page
        {kMinOffset, -120, kMinOffset},       // the last page against the right edge
        {-700, -600, kMinOffset},             // dragged past the last page
        {kMinOffset, 150, kMinOffset + 150},  // back from the end at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.start << " by " << c.dx);
        view_->setContentOffset({c.start, 0});
        drag(kInside, c.dx);
        EXPECT_EQ(view_->getContentOffset(), (Vec2{c.expected, 0}));
    }
    // Past the end and straight back: the strip turns with the finger, no slack to take up.
    view_->setContentOffset({-100, 0});
    touchDown(kInside.x, kInside.y);
    touchMove(kInside.x + 300, kInside.y);
    touchMove(kInside.x + 260, kInside.y);
    EXPECT_EQ(offsetX(), -40);
    touchUp(kInside.x + 260, kInside.y);

    const std::pair<Vec2, Vec2> set[] = {{{80, 0}, {0, 0}},
                                         {{-5000, 0}, {kMinOffset, 0}},
                                         {{-200, 90}, {-200, 0}},
                                         {{-200, -90}, {-200, 0}}};
    for (const auto& [asked, expected] : set) {
        view_->setContentOffset(asked);
        EXPECT_EQ(view_->getContentOffset(), expected);
    }
    // A strip narrower than the viewport has nowhere to go.
    strip_->setContentSize({300, kViewSize.height});
    view_->setContentOffset({-100, 0});
    EXPECT_EQ(offsetX(), 0);
    drag(kInside, -200);
    EXPECT_EQ(offsetX(), 0);
}

TEST_F(ScrollViewTest, AnAnimatedOffsetEasesOutToItsTargetOnTheFrameClock) {
    view_->setContentOffset({-500, 0}, true);
    EXPECT_EQ(offsetX(), 0);
    EXPECT_TRUE(view_->isAnimating());
    runFrames(4);  // 4 of the 9 frames of 0.15 s: past halfway, as it eases out
    EXPECT_LT(offsetX(), -250);
    EXPECT_GT(offsetX(), -500);
    runFrames(5);
    EXPECT_EQ(offsetX(), -500);
    EXPECT_FALSE(view_->isAnimating());

    // A longer glide, aimed past the end, lands exactly on the end when its time is up.
    view_->setContentOffsetInDuration({-4000, 0}, 0.5f);
    runFrames(15);
    EXPECT_LT(offsetX(), -500);
    EXPECT_GT(offsetX(), kMinOffset);
    runFrames(15);
    EXPECT_EQ(offsetX(), kMinOffset);
    EXPECT_FALSE(view_->isAnimating());

    // No time is no glide.
    view_->setContentOffsetInDuration({-250, 0}, 0);
    EXPECT_EQ(offsetX(), -250);
}

TEST_F(ScrollViewTest, ANewOffsetReplacesAGlideUnderWay) {
    // The view runs other actions too (a settle after a drag, say): they are not stopped.
    int settles = 0;
    view_->runAction(
        Sequence::create({DelayTime::create(0.2), CallFunc::create([&settles] { ++settles; })}));
    view_->setContentOffset({-1000, 0}, true);
    runFrames(3);
    view_->setContentOffsetInDuration({-500, 0}, 0.1f);
    runFrames(6);
    EXPECT_EQ(offsetX(), -500);
    runFrames(10);
    EXPECT_EQ(offsetX(), -500);
    EXPECT_EQ(settles, 1);

    view_->setContentOffset({0, 0}, true);
    runFrames(2);
    view_->setContentOffset({-700, 0});
    runFrames(10);
    EXPECT_EQ(offsetX(), -700);
}

TEST_F(ScrollViewTest, AFingerThatMovesTakesOverFromAGlide) {
    view_->setContentOffsetInDuration({-1000, 0}, 0.5f);
    runFrames(3);
    // Held still, the finger lets the glide go on (a tap on a page must not strand the strip).
    touchDown(kInside.x, kInside.y);
    runFrames(3);
    EXPECT_TRUE(view_->isAnimating());
    const float caught = offsetX();
    touchMove(kInside.x + 40, kInside.y);
    EXPECT_FALSE(view_->isAnimating());
    EXPECT_EQ(offsetX(), caught + 40);
    runFrames(30);
    EXPECT_EQ(offsetX(), caught + 40);
    touchUp(kInside.x + 40, kInside.y);
}

TEST_F(ScrollViewTest, TouchesThatBeginOutsideTheViewportDoNothing) {
    view_->setContentOffset({-500, 0});
    const Vec2 outside[] = {{350, 150}, {350, 650}, {50, 400}, {650, 400}};
    for (const Vec2 at : outside) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        touchDown(at.x, at.y);
        EXPECT_FALSE(view_->isDragging());
        // Into the viewport and across it: still nothing.
        touchMove(kInside.x, kInside.y);
        touchMove(kInside.x - 200, kInside.y);
        EXPECT_FALSE(view_->isTouchMoved());
        touchUp(kInside.x - 200, kInside.y);
        EXPECT_EQ(offsetX(), -500);
    }
    EXPECT_EQ(delegate_.offsets.size(), 1u);

    // A hidden view or one with touch turned off takes nothing either.
    view_->setTouchEnabled(false);
    drag(kInside, -100);
    view_->setTouchEnabled(true);
    view_->setVisible(false);
    drag(kInside, -100);
    EXPECT_EQ(offsetX(), -500);
}

TEST_F(ScrollViewTest, OnlyTheFirstFingerDrags) {
    touchDown(kInside.x, kInside.y, 0);
    touchDown(kInside.x + 100, kInside.y, 1);
    touchMove(kInside.x, kInside.y, 1);
    EXPECT_EQ(offsetX(), 0);
    touchMove(kInside.x - 60, kInside.y, 0);
    EXPECT_EQ(offsetX(), -60);
    touchUp(kInside.x, kInside.y, 1);
    EXPECT_TRUE(view_->isDragging());
    touchUp(kInside.x - 60, kInside.y, 0);
    EXPECT_FALSE(view_->isDragging());
}

TEST_F(ScrollViewTest, TheDelegateHearsEveryMoveAndNothingElse) {
    touchDown(kInside.x, kInside.y);
    touchMove(kInside.x - 40, kInside.y);
    touchMove(kInside.x - 40, kInside.y + 30);  // up and down only: the strip stays
    touchMove(kInside.x - 90, kInside.y);
    touchUp(kInside.x - 90, kInside.y);
    EXPECT_EQ(delegate_.offsets, (std::vector<float>{-40, -90}));

    delegate_.offsets.clear();
    view_->setContentOffset({-90, 0});
    view_->setContentOffset({0, 0});
    view_->setContentOffset({100, 0});  // already at the end
    EXPECT_EQ(delegate_.offsets, (std::vector<float>{0}));

    delegate_.offsets.clear();
    view_->setContentOffset({-500, 0}, true);
    runFrames(20);
    ASSERT_EQ(delegate_.offsets.size(), 9u);  // once a frame, 0.15 s
    EXPECT_EQ(delegate_.offsets.back(), -500);

    view_->setDelegate(nullptr);
    drag(kInside, -100);
    EXPECT_EQ(delegate_.offsets.size(), 9u);
}

TEST_F(ScrollViewTest, AButtonOnTheStripStillSeesTheTouchThatDragsIt) {
    Node* button = Node::create();
    button->setContentSize({100, 100});
    button->setPosition(200, 150);  // its box is (300..400, 350..450) on the screen
    strip_->addChild(button);
    std::vector<std::string> heard;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&heard](Touch* touch, Event* event) {
        Node* target = event->getCurrentTarget();
        const Vec2 local = target->convertToNodeSpace(touch->getLocation());
        if (!Rect{{0, 0}, target->getContentSize()}.containsPoint(local))
            return false;
        heard.emplace_back("began");
        return true;
    };
    listener->onTouchMoved = [&heard](Touch*, Event*) { heard.emplace_back("moved"); };
    listener->onTouchEnded = [&heard](Touch*, Event*) { heard.emplace_back("ended"); };
    director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, button);

    drag(kInside, -120);
    EXPECT_EQ(heard, (std::vector<std::string>{"began", "moved", "moved", "ended"}));
    EXPECT_EQ(offsetX(), -120);
    EXPECT_EQ(button->convertToWorldSpace({0, 0}), (Vec2{180, 350}));
}

TEST_F(ScrollViewTest, TheFingerMovesTheStripOnlyTheWaysItIsAllowed) {
    using Direction = ScrollView::Direction;
    const std::pair<Direction, Vec2> cases[] = {{Direction::Horizontal, {-380, -300}},
                                                {Direction::Vertical, {-300, -150}},
                                                {Direction::Both, {-380, -150}}};
    strip_->setContentSize({kStripWidth, 1000});
    for (const auto& [direction, expected] : cases) {
        SCOPED_TRACE(static_cast<int>(direction));
        view_->setDirection(direction);
        view_->setContentOffset({-300, -300});
        drag(kInside, -80, 150);
        EXPECT_EQ(view_->getContentOffset(), expected);
    }
}

TEST_F(ScrollViewTest, LeavingTheSceneEndsTheDragAndTheGlide) {
    view_->retain();
    touchDown(kInside.x, kInside.y);
    touchMove(kInside.x - 30, kInside.y);
    view_->setContentOffset({-800, 0}, true);
    view_->removeFromParent();
    EXPECT_FALSE(view_->isDragging());
    EXPECT_FALSE(view_->isAnimating());
    touchMove(kInside.x - 200, kInside.y);
    touchUp(kInside.x - 200, kInside.y);
    runFrames(20);
    EXPECT_EQ(offsetX(), -30);
    view_->release();
}

}  // namespace

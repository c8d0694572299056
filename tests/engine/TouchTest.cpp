#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

#include "engine/core/Action.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MessageBox.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace lark;

/// A square node that records what its listener hears.
struct Probe {
    Node* node = nullptr;
    EventListenerTouchOneByOne* listener = nullptr;
    std::vector<std::string> heard;
};

class TouchTest : public larktest::SceneTest {
  protected:
    Probe& addProbe(const std::string& name, int z, bool swallow, bool take = true,
                    Node* parent = nullptr) {
        auto probe = std::make_unique<Probe>();
        probe->node = Node::create();
        probe->node->setContentSize({100, 100});
        (parent != nullptr ? parent : scene())->addChild(probe->node, z);
        probe->listener = EventListenerTouchOneByOne::create();
        probe->listener->setSwallowTouches(swallow);
        Probe* p = probe.get();
        order_.reserve(16);
        probe->listener->onTouchBegan = [this, p, name, take](Touch* touch, Event* event) {
            EXPECT_EQ(event->getCurrentTarget(), p->node);
            order_.push_back(name);
            p->heard.emplace_back("began");
            log_.push_back(name + " began " + describe(*touch));
            return take;
        };
        probe->listener->onTouchMoved = [this, p, name](Touch* touch, Event*) {
            p->heard.emplace_back("moved");
            log_.push_back(name + " moved " + describe(*touch));
        };
        probe->listener->onTouchEnded = [this, p, name](Touch* touch, Event*) {
            p->heard.emplace_back("ended");
            log_.push_back(name + " ended " + describe(*touch));
        };
        probe->listener->onTouchCancelled = [this, p, name](Touch* touch, Event*) {
            p->heard.emplace_back("cancelled");
            log_.push_back(name + " cancelled " + describe(*touch));
        };
        director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(probe->listener,
                                                                                probe->node);
        probes_.push_back(std::move(probe));
        return *probes_.back();
    }

    /// "secondary#-1@(50,60)", with the steps of a wheel turn: what a listener learns.
    static std::string describe(const Touch& touch) {
        static const char* const kButtons[] = {"primary", "secondary", "wheel"};
        std::ostringstream out;
        out << kButtons[static_cast<int>(touch.getButton())] << "#" << touch.getId() << "@("
            << touch.getLocation().x << "," << touch.getLocation().y << ")";
        if (touch.getButton() == PointerButton::Wheel)
            out << "x" << touch.getWheelSteps();
        return out.str();
    }

    std::vector<std::unique_ptr<Probe>> probes_;
    std::vector<std::string> order_;
    std::vector<std::string> log_;
};

TEST_F(TouchTest, ListenersAreAskedTopOfTheDrawingFirst) {
    addProbe("low", 0, false);
    addProbe("high", 5, false);
    addProbe("low-later", 0, false);
    Probe& parent = addProbe("parent", 1, false);
    addProbe("child-below-parent", -1, false, true, parent.node);
    addProbe("child-above-parent", 0, false, true, parent.node);
    touchDown(50, 50);
    EXPECT_EQ(order_, (std::vector<std::string>{"high", "child-above-parent", "parent",
                                                "child-below-parent", "low-later", "low"}));
}

TEST_F(TouchTest, SwallowingClaimStopsTheListenersBeneath) {
    Probe& bottom = addProbe("bottom", 0, false);
    Probe& refuses = addProbe("refuses", 2, true, false);
    Probe& top = addProbe("top", 1, true);
    touchDown(50, 50);
    EXPECT_EQ(order_, (std::vector<std::string>{"refuses", "top"}));
    touchMove(60, 60);
    touchUp(60, 60);
    EXPECT_EQ(top.heard, (std::vector<std::string>{"began", "moved", "ended"}));
    EXPECT_EQ(refuses.heard, (std::vector<std::string>{"began"}));
    EXPECT_TRUE(bottom.heard.empty());
}

TEST_F(TouchTest, OnlyClaimersHearMovesAndEndsOfTheirOwnTouch) {
    Probe& a = addProbe("a", 0, false);
    Probe& b = addProbe("b", 1, false, false);
    touchDown(50, 50, 1);
    touchMove(55, 55, 2);  // a touch nobody claimed
    touchMove(55, 55, 1);
    touchCancel(1);
    touchUp(55, 55, 1);  // already over
    EXPECT_EQ(a.heard, (std::vector<std::string>{"began", "moved", "cancelled"}));
    EXPECT_EQ(b.heard, (std::vector<std::string>{"began"}));
}

TEST_F(TouchTest, HiddenNodesAndFocusLoss) {
    Probe& hidden = addProbe("hidden", 1, false);
    hidden.node->setVisible(false);
    Probe& shown = addProbe("shown", 0, false);
    touchDown(10, 10);
    EXPECT_TRUE(hidden.heard.empty());
    InputEvent focus;
    focus.kind = InputEvent::Kind::FocusLost;
    director().handleInput(focus);
    EXPECT_EQ(shown.heard, (std::vector<std::string>{"began", "cancelled"}));
    EXPECT_EQ(director().getEventDispatcher()->activeTouchCount(), 0u);
}

TEST_F(TouchTest, RemovedNodesHearNothingMore) {
    Probe& probe = addProbe("gone", 0, false);
    touchDown(10, 10);
    scene()->removeChild(probe.node);
    touchUp(10, 10);
    EXPECT_EQ(probe.heard, (std::vector<std::string>{"began"}));
}

TEST_F(TouchTest, RemovingANodesListenersRemovesEveryOne) {
    Probe& first = addProbe("first", 0, false);
    auto* dispatcher = director().getEventDispatcher();
    std::vector<int> heard;
    for (int i = 0; i < 4; ++i) {
        auto* extra = EventListenerTouchOneByOne::create();
        extra->onTouchBegan = [&heard, i](Touch*, Event*) {
            heard.push_back(i);
            return true;
        };
        dispatcher->addEventListenerWithSceneGraphPriority(extra, first.node);
    }
    dispatcher->removeEventListenersForTarget(first.node);
    touchDown(10, 10);
    touchUp(10, 10);
    EXPECT_TRUE(first.heard.empty());
    EXPECT_TRUE(heard.empty());
}

// A listener may hold the last reference to another node with listeners of its own: releasing
// it destroys that node, which removes its listeners while the purge is still under way.
TEST_F(TouchTest, ReleasingAListenerThatOwnsANodeWithListenersIsSafe) {
    Probe& first = addProbe("first", 0, false);
    Probe& second = addProbe("second", 1, false);
    auto* dispatcher = director().getEventDispatcher();
    Node* owned = Node::create();
    owned->retain();
    auto* ownedListener = EventListenerTouchOneByOne::create();
    ownedListener->onTouchBegan = [](Touch*, Event*) { return true; };
    dispatcher->addEventListenerWithSceneGraphPriority(ownedListener, owned);
    struct Holder {
        Node* node;
        explicit Holder(Node* n) : node(n) {}
        Holder(const Holder&) = delete;
        Holder& operator=(const Holder&) = delete;
        ~Holder() { node->release(); }
    };
    auto* holding = EventListenerTouchOneByOne::create();
    holding->onTouchBegan = [holder = std::make_shared<Holder>(owned)](Touch*, Event*) {
        return holder->node != nullptr;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(holding, first.node);
    runFrames(1);  // the holder's is now the node's only reference
    dispatcher->removeEventListenersForTarget(first.node);
    touchDown(10, 10);
    touchUp(10, 10);
    EXPECT_TRUE(first.heard.empty());
    EXPECT_EQ(second.heard, (std::vector<std::string>{"began", "ended"}));
}

// The right button is a press of its own and the wheel a press that ends at once: both are
// offered top-down like the left button, and a swallowing taker keeps them from the rest.
TEST_F(TouchTest, EveryButtonIsOfferedTopDownUnderTheSameClaimAndSwallowRules) {
    addProbe("bottom", 0, false);
    addProbe("low", 1, true);
    addProbe("refuses", 2, true, false);
    addProbe("top", 3, false);
    const struct {
        const char* name;
        std::function<void()> send;
        std::vector<std::string> log;
    } cases[] = {
        {"left press",
         [this] { tap(50, 60); },
         {"top began primary#0@(50,60)", "refuses began primary#0@(50,60)",
          "low began primary#0@(50,60)", "top ended primary#0@(50,60)",
          "low ended primary#0@(50,60)"}},
        {"right press",
         [this] { rightTap(50, 60); },
         {"top began secondary#-1@(50,60)", "refuses began secondary#-1@(50,60)",
          "low began secondary#-1@(50,60)", "top ended secondary#-1@(50,60)",
          "low ended secondary#-1@(50,60)"}},
        {"wheel turn: each taker hears the end at once",
         [this] { turnWheel(50, 60, -2.5f); },
         {"top began wheel#-2@(50,60)x-2.5", "top ended wheel#-2@(50,60)x-2.5",
          "refuses began wheel#-2@(50,60)x-2.5", "low began wheel#-2@(50,60)x-2.5",
          "low ended wheel#-2@(50,60)x-2.5"}},
    };
    for (const auto& c : cases) {
        log_.clear();
        c.send();
        EXPECT_EQ(log_, c.log) << c.name;
        EXPECT_EQ(director().getEventDispatcher()->activeTouchCount(), 0u) << c.name;
    }
}

TEST_F(TouchTest, ARightPressOrAWheelTurnLeavesAHeldLeftPressAlone) {
    addProbe("probe", 0, true);
    touchDown(10, 10);
    rightTap(20, 20);
    turnWheel(30, 30, 1);
    EXPECT_EQ(director().getEventDispatcher()->activeTouchCount(), 1u);
    touchMove(40, 40);
    touchUp(40, 40);
    EXPECT_EQ(log_, (std::vector<std::string>{
                        "probe began primary#0@(10,10)", "probe began secondary#-1@(20,20)",
                        "probe ended secondary#-1@(20,20)", "probe began wheel#-2@(30,30)x1",
                        "probe ended wheel#-2@(30,30)x1", "probe moved primary#0@(40,40)",
                        "probe ended primary#0@(40,40)"}));
}

TEST_F(TouchTest, AWheelTakerThatRemovesItselfHearsNoEnd) {
    Probe& beneath = addProbe("beneath", 0, false);
    Probe& leaving = addProbe("leaving", 1, false);
    leaving.listener->onTouchBegan = [&leaving](Touch*, Event*) {
        leaving.node->removeFromParent();
        leaving.heard.emplace_back("began");
        return true;
    };
    turnWheel(10, 10, 1);
    EXPECT_EQ(leaving.heard, (std::vector<std::string>{"began"}));
    EXPECT_EQ(beneath.heard, (std::vector<std::string>{"began", "ended"}));
}

/// A layer that writes down each key it hears with the modifiers held.
class KeyRecorder : public Layer {
  public:
    std::vector<std::string> heard;
    void onKeyPressed(KeyCode key, Event* event) override { note("pressed", key, *event); }
    void onKeyReleased(KeyCode key, Event* event) override { note("released", key, *event); }

  private:
    void note(const char* what, KeyCode key, const Event& event) {
        const KeyMods mods = event.getKeyMods();
        heard.push_back(std::string(what) + " " + std::to_string(static_cast<int>(key)) +
                        (mods.shift ? " shift" : "") + (mods.ctrl ? " ctrl" : "") +
                        (mods.alt ? " alt" : ""));
    }
};

TEST_F(TouchTest, KeysReachKeyboardListenersWithTheirModifiers) {
    auto* layer = createAutoreleased<KeyRecorder>();
    scene()->addChild(layer);
    layer->setKeyboardEnabled(true);
    const auto z = std::to_string(static_cast<int>(KeyCode::Z));
    const auto tab = std::to_string(static_cast<int>(KeyCode::Tab));
    pressKey(KeyCode::Z, {.shift = true, .ctrl = true});
    pressKey(KeyCode::Tab, {.alt = true});
    pressKey(KeyCode::Tab);
    EXPECT_EQ(layer->heard, (std::vector<std::string>{
                                "pressed " + z + " shift ctrl", "released " + z + " shift ctrl",
                                "pressed " + tab + " alt", "released " + tab + " alt",
                                "pressed " + tab, "released " + tab}));
}

class MenuTest : public larktest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        larktest::writePngHeader(assets() / "btn.png", 100, 60);
        larktest::writePngHeader(assets() / "btnDown.png", 100, 60);
        scene_ = Scene::create();
        director().runWithScene(scene_);
        item_ = MenuItemImage::create("btn.png", "btnDown.png", [this](Ref* sender) {
            EXPECT_EQ(sender, item_);
            ++fired_;
        });
        item_->setPosition(200, 300);
        menu_ = Menu::create({item_});
        menu_->setPosition(0, 0);
        scene_->addChild(menu_, 1);
        runFrames(1);
    }
    Scene* scene_ = nullptr;
    Menu* menu_ = nullptr;
    MenuItemImage* item_ = nullptr;
    int fired_ = 0;
};

TEST_F(MenuTest, PressShowsSelectedPictureAndReleaseInsideFires) {
    touchDown(210, 310);
    EXPECT_EQ(item_->getImageName(), "btnDown.png");
    EXPECT_EQ(fired_, 0);
    touchUp(240, 320);
    EXPECT_EQ(item_->getImageName(), "btn.png");
    EXPECT_EQ(fired_, 1);
}

TEST_F(MenuTest, ReleaseOutsideDoesNotFire) {
    touchDown(200, 300);
    touchMove(400, 300);
    EXPECT_EQ(item_->getImageName(), "btn.png");
    touchUp(400, 300);
    EXPECT_EQ(fired_, 0);
    tap(400, 300);  // beside the button: not taken at all
    EXPECT_EQ(fired_, 0);
}

TEST_F(MenuTest, MenuSwallowsWhatItTakes) {
    bool beneathAsked = false;
    Node* beneath = Node::create();
    beneath->setContentSize({720, 1136});
    scene_->addChild(beneath, 0);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) { return beneathAsked = true; };
    director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, beneath);
    tap(200, 300);
    EXPECT_FALSE(beneathAsked);
    tap(500, 800);
    EXPECT_TRUE(beneathAsked);
}

// A button knows presses only: a right click or a wheel turn on it passes to what lies beneath.
TEST_F(MenuTest, RightClicksAndWheelTurnsPassThroughButtons) {
    Node* beneath = Node::create();
    beneath->setContentSize({720, 1136});
    scene_->addChild(beneath, 0);
    std::vector<PointerButton> heard;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [&](Touch* touch, Event*) {
        heard.push_back(touch->getButton());
        return true;
    };
    director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, beneath);
    rightDown(210, 310);
    EXPECT_EQ(item_->getImageName(), "btn.png");  // not pressed in
    rightUp(210, 310);
    turnWheel(210, 310, 1);
    EXPECT_EQ(fired_, 0);
    tap(210, 310);
    EXPECT_EQ(fired_, 1);
    EXPECT_EQ(heard, (std::vector<PointerButton>{PointerButton::Secondary, PointerButton::Wheel}));
}

TEST_F(MenuTest, DisabledOrHiddenButtonsDoNotFire) {
    item_->setEnabled(false);
    tap(200, 300);
    item_->setEnabled(true);
    item_->setVisible(false);
    tap(200, 300);
    EXPECT_EQ(fired_, 0);
}

// A press that starts on a shown button and ends after the button, its menu or anything
// above them was hidden or disabled must not fire: the player no longer sees what they press.
TEST_F(MenuTest, ButtonHiddenOrDisabledDuringAPressDoesNotFire) {
    Node* holder = Node::create();
    scene_->addChild(holder, 2);
    auto* item = MenuItemImage::create("btn.png", "btnDown.png", [this](Ref*) { ++fired_; });
    item->setPosition(400, 600);
    auto* menu = Menu::create({item});
    holder->addChild(menu);
    runFrames(1);
    const struct {
        const char* name;
        std::function<void(bool off)> apply;
    } cases[] = {
        {"item hidden", [item](bool off) { item->setVisible(!off); }},
        {"item disabled", [item](bool off) { item->setEnabled(!off); }},
        {"menu hidden", [menu](bool off) { menu->setVisible(!off); }},
        {"menu disabled", [menu](bool off) { menu->setEnabled(!off); }},
        {"holder hidden", [holder](bool off) { holder->setVisible(!off); }},
    };
    for (const auto& c : cases) {
        fired_ = 0;
        touchDown(410, 610);
        c.apply(true);
        touchUp(410, 610);
        EXPECT_EQ(fired_, 0) << c.name;
        tap(410, 610);  // still off: the tap is not taken
        EXPECT_EQ(fired_, 0) << c.name;
        c.apply(false);
        tap(410, 610);
        EXPECT_EQ(fired_, 1) << c.name;
    }
}

// A button dimmed or faded shows every one of its pictures so: the one shown now, the pressed
// one and one given later.
TEST_F(MenuTest, AButtonsOpacityReachesEachOfItsPictures) {
    larktest::writePngHeader(assets() / "btnOther.png", 100, 60);
    const auto drawnAlpha = [this](const std::string& picture) {
        for (const auto& draw : renderer().lastFrame()) {
            if (renderer().pathOf(draw.texture).ends_with(picture))
                return static_cast<int>(draw.quad.color.a);
        }
        return -1;
    };
    item_->setOpacity(90);
    runFrames(1);
    EXPECT_EQ(drawnAlpha("btn.png"), 90);
    touchDown(210, 310);
    runFrames(1);
    EXPECT_EQ(drawnAlpha("btnDown.png"), 90);
    touchUp(210, 310);
    item_->setNormalImage("btnOther.png");
    runFrames(1);
    EXPECT_EQ(drawnAlpha("btnOther.png"), 90);
    item_->runAction(FadeIn::create(0.2));
    runSeconds(0.3);
    EXPECT_EQ(drawnAlpha("btnOther.png"), 255);
    EXPECT_EQ(item_->getOpacity(), 255);
}

/// A dialog that counts the lives of its kind.
class CountedDialog : public Layer {
  public:
    static int alive;
    CountedDialog() { ++alive; }
    ~CountedDialog() override { --alive; }
};
int CountedDialog::alive = 0;

// A handler that closes its own dialog goes on using the dialog until it returns.
TEST_F(MenuTest, HandlerThatRemovesItsOwnDialogKeepsItUntilItReturns) {
    auto* dialog = createAutoreleased<CountedDialog>();
    int aliveInside = -1;
    auto* close = MenuItemImage::create("btn.png", "btnDown.png", [&, dialog](Ref*) {
        dialog->removeFromParent();
        aliveInside = CountedDialog::alive;
    });
    close->setPosition(500, 800);
    dialog->addChild(Menu::create({close}));
    scene_->addChild(dialog, 3);
    runFrames(1);
    ASSERT_EQ(CountedDialog::alive, 1);
    tap(510, 810);
    EXPECT_EQ(aliveInside, 1);
    EXPECT_EQ(CountedDialog::alive, 0);
    EXPECT_EQ(scene_->getChildren().size(), 1u);  // only the first menu is left
}

TEST_F(MenuTest, MessageBoxBlocksTouchesBeneathUntilDismissed) {
    showMessageBox("first", "T1");
    showMessageBox("second", "T2");
    tap(200, 300);
    EXPECT_EQ(fired_, 0);
    auto& boxes = lark::messageBoxes();
    ASSERT_TRUE(boxes.isShowing());
    EXPECT_EQ(boxes.current()->getMessage(), "first");
    EXPECT_EQ(boxes.waitingCount(), 1u);
    const Vec2 ok = boxes.current()->getButtonCenter();
    tap(ok.x, ok.y);
    EXPECT_EQ(boxes.current()->getMessage(), "second");
    tap(ok.x, ok.y);
    EXPECT_FALSE(boxes.isShowing());
    tap(200, 300);
    EXPECT_EQ(fired_, 1);

    const auto opened = events("message_box");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].text("title"), "T1");
    EXPECT_EQ(opened[1].text("text"), "second");
    EXPECT_EQ(events("message_box_closed").size(), 2u);
}

/// One half of a key press, through the director as the backend sends it.
void sendKey(InputEvent::Kind kind, KeyCode key) {
    InputEvent event;
    event.kind = kind;
    event.key = key;
    Director::getInstance()->handleInput(event);
}

// Enter, Space and Back answer a box as its button does; no other key closes it, and the scene
// beneath hears neither half of any key pressed on a box.
TEST_F(MenuTest, EnterSpaceAndBackCloseTheBoxAndNoKeyReachesTheSceneBeneath) {
    auto* layer = createAutoreleased<KeyRecorder>();
    scene_->addChild(layer);
    layer->setKeyboardEnabled(true);
    const struct {
        KeyCode key;
        KeyMods mods;
        bool closes;
    } cases[] = {
        {KeyCode::Enter, {}, true},
        {KeyCode::Space, {}, true},
        {KeyCode::Back, {}, true},
        {KeyCode::Space, {.shift = true}, true},
        {KeyCode::Enter, {.ctrl = true}, true},
        {KeyCode::Tab, {}, false},
        {KeyCode::Menu, {}, false},
        {KeyCode::Left, {}, false},
        {KeyCode::Z, {.ctrl = true}, false},
        {KeyCode::Other, {}, false},
    };
    auto& boxes = lark::messageBoxes();
    int closes = 0;
    for (const auto& c : cases) {
        boxes.clear();
        showMessageBox("modal", "T");
        pressKey(c.key, c.mods);
        runFrames(1);
        EXPECT_EQ(boxes.isShowing(), !c.closes) << static_cast<int>(c.key);
        closes += c.closes ? 1 : 0;
    }
    EXPECT_TRUE(layer->heard.empty());
    EXPECT_EQ(static_cast<int>(events("message_box_closed").size()), closes);
    boxes.clear();
    pressBack();
    EXPECT_EQ(layer->heard.size(), 2u);  // with no box, the scene hears keys again
}

// A key closes the box it was pressed and released on, one box a press: the next box waits
// for a press of its own, and a release that belongs to a box never reaches the scene.
TEST_F(MenuTest, AKeyClosesOnlyTheBoxItWasPressedOn) {
    auto* layer = createAutoreleased<KeyRecorder>();
    scene_->addChild(layer);
    layer->setKeyboardEnabled(true);
    auto& boxes = lark::messageBoxes();
    for (const char* text : {"first", "second", "third"})
        showMessageBox(text, "T");
    pressKey(KeyCode::Enter);
    ASSERT_EQ(boxes.current()->getMessage(), "second");

    // Pressed on the second box, closed by its button, released on the third: it stays.
    sendKey(InputEvent::Kind::KeyDown, KeyCode::Space);
    const Vec2 ok = boxes.current()->getButtonCenter();
    tap(ok.x, ok.y);
    ASSERT_EQ(boxes.current()->getMessage(), "third");
    sendKey(InputEvent::Kind::KeyUp, KeyCode::Space);
    EXPECT_EQ(boxes.current()->getMessage(), "third");

    // Pressed on the last box and released once it is gone: the release is still the box's.
    sendKey(InputEvent::Kind::KeyDown, KeyCode::Back);
    tap(ok.x, ok.y);
    ASSERT_FALSE(boxes.isShowing());
    sendKey(InputEvent::Kind::KeyUp, KeyCode::Back);

    // Pressed on the scene before a box opens: the box takes the release and stays.
    sendKey(InputEvent::Kind::KeyDown, KeyCode::Enter);
    showMessageBox("late", "T");
    sendKey(InputEvent::Kind::KeyUp, KeyCode::Enter);
    EXPECT_TRUE(boxes.isShowing());
    pressBack();
    EXPECT_FALSE(boxes.isShowing());
    EXPECT_EQ(
        layer->heard,
        (std::vector<std::string>{"pressed " + std::to_string(static_cast<int>(KeyCode::Enter))}));
    EXPECT_EQ(fired_, 0);
}

// Under a box only its button, pressed with the finger or the left button, does anything;
// a right click or a wheel turn neither closes it nor reaches the scene.
TEST_F(MenuTest, MessageBoxIgnoresRightClicksAndWheelTurnsAndKeepsThemFromTheScene) {
    Node* beneath = Node::create();
    beneath->setContentSize({720, 1136});
    scene_->addChild(beneath, 0);
    std::vector<std::string> heard;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        heard.emplace_back("began");
        return true;
    };
    listener->onTouchEnded = [&](Touch*, Event*) { heard.emplace_back("ended"); };
    director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, beneath);
    // A right press begun on the scene before the box opens still ends there.
    rightDown(500, 800);
    showMessageBox("modal", "T");
    auto& boxes = lark::messageBoxes();
    const Vec2 ok = boxes.current()->getButtonCenter();
    rightUp(500, 800);
    EXPECT_EQ(heard, (std::vector<std::string>{"began", "ended"}));
    heard.clear();
    rightTap(ok.x, ok.y);
    turnWheel(ok.x, ok.y, 3);
    rightTap(500, 800);
    turnWheel(200, 300, -1);
    EXPECT_TRUE(boxes.isShowing());
    // A right press in the middle of a left press on the button does not spoil it.
    touchDown(ok.x, ok.y);
    rightTap(ok.x, ok.y);
    EXPECT_TRUE(boxes.isShowing());
    touchUp(ok.x, ok.y);
    EXPECT_FALSE(boxes.isShowing());
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(fired_, 0);
}

TEST_F(MenuTest, TouchBegunBeforeABoxOpensStillEnds) {
    touchDown(200, 300);
    showMessageBox("late", "T");
    touchUp(200, 300);
    EXPECT_EQ(fired_, 1);
}

}  // namespace

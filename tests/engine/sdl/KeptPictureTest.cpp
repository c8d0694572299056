// A window keeps its picture between frames (in its own pixels, or in a texture as with a
// GPU) and draws again only the areas that changed: over a moving scene, every frame must
// show exactly what the same frame drawn whole shows.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SdlTestSupport.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/Clock.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace lark {
namespace {

using namespace testing_sdl;

SurfacePtr windowPixels() {
    SDL_Window* window = theWindow();
    SDL_Surface* shown = window ? SDL_GetWindowSurface(window) : nullptr;
    return {shown ? SDL_ConvertSurfaceFormat(shown, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr,
            SDL_FreeSurface};
}

// Swings a node between two turns forever, as the title's heads do.
void swing(Node* node, double seconds, float degrees) {
    node->setRotation(-degrees);
    node->runAction(RepeatForever::create(Sequence::create(
        {RotateTo::create(seconds, degrees), RotateTo::create(seconds, -degrees)})));
}

// A title-like screen: an opaque background (or none, so each frame is cleared), a still
// board with a label, a light fading at the top, heads swinging at the bottom, a piece
// sliding across and one that comes and goes.
class MovingScene : public Node {
  public:
    static MovingScene* create(bool backdrop) {
        auto* scene = new MovingScene();
        scene->backdrop_ = backdrop;
        if (!scene->init()) {
            scene->release();
            return nullptr;
        }
        scene->autorelease();
        return scene;
    }

    bool init() override {
        if (backdrop_) {
            Sprite* back = Sprite::create("quadrants.png");
            back->setAnchorPoint({0, 0});
            back->setScaleX(720.0f / 80);
            back->setScaleY(1136.0f / 80);
            addChild(back);
        }
        Node* board = Node::create();
        for (int i = 0; i < 6; ++i) {
            Sprite* cell = Sprite::create("cell.png");
            cell->setPosition(120.0f + 90 * static_cast<float>(i), 600);
            cell->setStill(true);
            board->addChild(cell);
        }
        Label* label = Label::createWithSystemFont("42", "", 30);
        label->setPosition(360, 700);
        label->setStill(true);
        board->addChild(label);
        addChild(board);
        Sprite* light = Sprite::create("glass.png");
        light->setPosition(360, 1000);
        light->setScale(4);
        light->runAction(RepeatForever::create(
            Sequence::create({FadeTo::create(0.1, 0), FadeTo::create(0.1, 255)})));
        addChild(light);
        for (int i = 0; i < 4; ++i) {
            Sprite* head = Sprite::create("quadrants.png");
            head->setPosition(130.0f + 150 * static_cast<float>(i), 180);
            head->setAnchorPoint({0.5f, 0.1f});
            swing(head, 0.15 + 0.05 * i, 6 + 2.0f * static_cast<float>(i));
            addChild(head);
        }
        slider_ = Sprite::create("quadrants.png");
        slider_->setScale(0.7f);
        addChild(slider_);
        blinker_ = Sprite::create("glass.png");
        blinker_->setPosition(600, 400);
        addChild(blinker_);
        scheduleUpdate();
        return true;
    }

    // Follows the time gone by, so a frame drawn again at the same time is the same frame.
    void update(float dt) override {
        seconds_ += dt;
        slider_->setPosition(40.0f + 810 * seconds_, 450);
        blinker_->setVisible(static_cast<int>(seconds_ * 60) % 7 < 4);
    }

  private:
    bool backdrop_ = true;
    Sprite* slider_ = nullptr;
    Sprite* blinker_ = nullptr;
    float seconds_ = 0;
};

class KeptPicture : public testing::Test {
  protected:
    void SetUp() override {
        useDummyDrivers();
        dir_ = scratchDir();
        writeQuadrantImage(dir_, 80);
        writeSolidImage(dir_, "cell.png", {255, 255, 255, 100}, 60, 60);
        writeSolidImage(dir_, "glass.png", {200, 220, 255, 140}, 60, 60);
        FileUtils::getInstance().setAssetRoot(dir_.string());
    }
    void TearDown() override {
        Director::destroyInstance();
        backend_.reset();
    }

    void open(int width, int height, bool inTexture) {
        Director::destroyInstance();
        backend_.reset();
        SdlBackendOptions options;
        options.windowWidth = width;
        options.windowHeight = height;
        options.silent = true;
        options.pictureInTexture = inTexture;
        std::string error;
        backend_ = makeSdlBackend(options, &error);
        ASSERT_NE(backend_, nullptr) << error;
        Director* director = Director::getInstance();
        director->setRenderer(backend_->renderer.get());
        director->setClock(&clock_);
    }

    // The window loses its picture, as when uncovered: the next frame is drawn whole.
    void expose() {
        SDL_Event exposed{};
        exposed.type = SDL_WINDOWEVENT;
        exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
        exposed.window.windowID = SDL_GetWindowID(theWindow());
        SDL_PushEvent(&exposed);
        std::vector<InputEvent> events;
        backend_->window->pollEvents(events);
        for (const InputEvent& event : events)
            Director::getInstance()->handleInput(event);
    }

    std::filesystem::path dir_;
    std::unique_ptr<Backend> backend_;
    VirtualClock clock_;
};

TEST_F(KeptPicture, EveryFrameOfAMovingSceneLooksAsTheSameFrameDrawnWhole) {
    const struct {
        const char* name;
        int width, height;
        bool inTexture;
        bool backdrop;
    } windows[] = {
        {"window's own pixels", 451, 711, false, true},
        {"kept texture", 451, 711, true, true},
        {"kept texture, no backdrop", 451, 711, true, false},
        {"kept texture, bars beside", 700, 600, true, true},
        {"window's own pixels, no backdrop, bars beside", 700, 600, false, false},
    };
    for (const auto& w : windows) {
        open(w.width, w.height, w.inTexture);
        if (HasFatalFailure())
            return;
        Scene* scene = Scene::create();
        scene->addChild(MovingScene::create(w.backdrop));
        Director::getInstance()->runWithScene(scene);
        int differing = 0;
        for (int frame = 0; frame < 40; ++frame) {
            clock_.advance(1.0 / 60);
            ASSERT_TRUE(Director::getInstance()->drawFrame()) << w.name << ", frame " << frame;
            const auto inPart = windowPixels();
            // The same frame again, with no time gone by, from nothing kept.
            expose();
            ASSERT_TRUE(Director::getInstance()->drawFrame()) << w.name;
            const auto whole = windowPixels();
            ASSERT_NE(inPart, nullptr);
            ASSERT_NE(whole, nullptr);
            if (!samePixels(*inPart, *whole))
                ++differing;
        }
        EXPECT_EQ(differing, 0) << w.name;
        Director::destroyInstance();
    }
}

}  // namespace
}  // namespace lark

/*
 * Builds the opening screen: a title, a prompt and a listener that accepts a touch anywhere. A tap
 * takes effect when the touch ends and calls the play exit supplied by the caller; releasing the
 * Back key ends the director.
 */
#include "game/screens/FirstScene.h"

#include <utility>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/ui/Label.h"
#include "game/widgets/Placement.h"

lark::Scene* FirstScene::createScene(FirstSceneExits exits) {
    auto* scene = lark::Scene::create();
    if (auto* layer = lark::createAutoreleased<FirstScene>()) {
        // Set only once the layer exists, so init must not rely on exits_; the touch handler reads
        // it at tap time.
        layer->exits_ = std::move(exits);
        scene->addChild(layer);
    }
    return scene;
}

bool FirstScene::init() {
    if (!Layer::init())
        return false;
    auto* title = lark::Label::createWithSystemFont("Larkspan Cube", "", 60);
    title->setPosition(fromCentre(0, 72));
    addChild(title);
    auto* hint = lark::Label::createWithSystemFont("Tap to play", "", 36);
    hint->setPosition(fromCentre(0, -48));
    addChild(hint);
    auto* listener = lark::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](lark::Touch*, lark::Event*) { return true; };
    listener->onTouchEnded = [this](lark::Touch*, lark::Event*) {
        // Without a play exit, a tap does nothing.
        if (exits_.play)
            exits_.play();
    };
    lark::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, this);
    setKeyboardEnabled(true);
    return true;
}

void FirstScene::onKeyReleased(lark::KeyCode key, lark::Event* /*event*/) {
    if (key == lark::KeyCode::Back)
        lark::Director::getInstance()->end();
}

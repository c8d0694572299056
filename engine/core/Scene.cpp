/*
 * Sizes scenes and layers to the director's visible area when they are initialised, and passes key
 * events to a layer's virtual handlers through a listener bound to it.
 */
#include "engine/core/Scene.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"

namespace lark {

Scene* Scene::create() {
    return createAutoreleased<Scene>();
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

Layer* Layer::create() {
    return createAutoreleased<Layer>();
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

void Layer::setKeyboardEnabled(bool enabled) {
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    // Any earlier listener goes first, so enabling twice does not deliver each key twice.
    if (keyboardListener_ != nullptr) {
        dispatcher->removeEventListener(keyboardListener_);
        keyboardListener_ = nullptr;
    }
    if (!enabled)
        return;
    keyboardListener_ = EventListenerKeyboard::create();
    // The call is virtual, so a subclass's override gets the key.
    keyboardListener_->onKeyPressed = [this](KeyCode key, Event* event) {
        onKeyPressed(key, event);
    };
    keyboardListener_->onKeyReleased = [this](KeyCode key, Event* event) {
        onKeyReleased(key, event);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keyboardListener_, this);
}

}  // namespace lark

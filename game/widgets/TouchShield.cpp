#include "game/widgets/TouchShield.h"

#include <memory>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"

void takeEveryTouch(lark::Node* dialog) {
    auto* listener = lark::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](lark::Touch*, lark::Event*) { return true; };
    lark::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, dialog);
}

void takeTouchesOn(lark::Node* picture) {
    if (picture == nullptr)
        return;
    // A listener on a button's own node would be asked before the menu holding it.
    lark::Node* owner = picture->getParent() != nullptr ? picture->getParent() : picture;
    std::shared_ptr<lark::Node> held;
    if (owner != picture) {
        picture->retain();  // as long as the listener, which goes with the owner
        held.reset(picture, [](lark::Node* node) { node->release(); });
    }
    auto* listener = lark::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [picture, owner, held](lark::Touch* touch, lark::Event*) {
        const bool inPlace = owner == picture || picture->getParent() == owner;
        if (!inPlace || !picture->isVisibleInTree())
            return false;
        const lark::Vec2 local = picture->convertToNodeSpace(touch->getLocation());
        return lark::Rect{{0, 0}, picture->getContentSize()}.containsPoint(local);
    };
    lark::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, owner);
}

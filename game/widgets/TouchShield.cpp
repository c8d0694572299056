#include "game/widgets/TouchShield.h"

#include <algorithm>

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
    auto* listener = lark::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [picture, owner](lark::Touch* touch, lark::Event*) {
        // The owner lives while its listener does; the picture only while the owner holds it.
        const auto& held = owner->getChildren();
        if (owner != picture && std::find(held.begin(), held.end(), picture) == held.end())
            return false;
        if (!picture->isVisibleInTree())
            return false;
        const lark::Vec2 local = picture->convertToNodeSpace(touch->getLocation());
        return lark::Rect{{0, 0}, picture->getContentSize()}.containsPoint(local);
    };
    lark::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, owner);
}

#include "game/widgets/TouchShield.h"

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
    auto* listener = lark::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [picture](lark::Touch* touch, lark::Event*) {
        const lark::Vec2 local = picture->convertToNodeSpace(touch->getLocation());
        return lark::Rect{{0, 0}, picture->getContentSize()}.containsPoint(local);
    };
    lark::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, picture);
}

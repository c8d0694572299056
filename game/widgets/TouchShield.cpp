#include "game/widgets/TouchShield.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"

void takeEveryTouch(lark::Node* dialog) {
    auto* listener = lark::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](lark::Touch*, lark::Event*) { return true; };
    lark::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, dialog);
}

#include "game/widgets/TouchShield.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"

namespace {

void bindSwallowing(lark::Node* node, std::function<bool(lark::Touch*)> takes) {
    auto* listener = lark::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [takes = std::move(takes)](lark::Touch* touch, lark::Event*) {
        return takes(touch);
    };
    lark::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, node);
}

}  // namespace

void takeEveryTouch(lark::Node* dialog) {
    bindSwallowing(dialog, [](lark::Touch*) { return true; });
}

void takeTouchesOn(lark::Node* picture) {
    if (picture == nullptr)
        return;
    // A listener on a button's own node would be asked before the menu holding it.
    lark::Node* owner = picture->getParent() != nullptr ? picture->getParent() : picture;
    bindSwallowing(owner, [picture, owner](lark::Touch* touch) {
        // The owner lives while its listener does; the picture only while the owner holds it.
        const auto& held = owner->getChildren();
        if (owner != picture && std::find(held.begin(), held.end(), picture) == held.end())
            return false;
        if (!picture->isVisibleInTree())
            return false;
        const lark::Vec2 local = picture->convertToNodeSpace(touch->getLocation());
        return lark::Rect{{0, 0}, picture->getContentSize()}.containsPoint(local);
    });
}

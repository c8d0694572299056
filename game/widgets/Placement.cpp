/*
 * Places points and buttons by their offset from the centre of the visible area, whose size is
 * asked of the director at each call.
 */
#include "game/widgets/Placement.h"

#include <utility>

#include "engine/core/Director.h"

lark::Vec2 fromCentre(float dx, float dy) {
    // With a 720 x 1136 visible area, (100, -68) gives (460, 500).
    const lark::Size size = lark::Director::getInstance()->getVisibleSize();
    return {size.width / 2 + dx, size.height / 2 + dy};
}

lark::MenuItemImage* buttonAt(float dx, float dy, const std::string& normal,
                              const std::string& selected, const std::string& disabled,
                              lark::MenuItem::Callback callback) {
    auto* item = lark::MenuItemImage::create(normal, selected, disabled, std::move(callback));
    // Creation can give null, which is passed on for the caller to check.
    if (item != nullptr)
        item->setPosition(fromCentre(dx, dy));
    return item;
}

void setButtonPictures(lark::MenuItemImage* button, const std::string& picture) {
    if (button == nullptr)
        return;
    button->setNormalImage(picture);
    button->setSelectedImage(picture);
}

/*
 * Buttons that show one of up to three pictures, and a menu that turns touches into presses on
 * them. The menu's touch listener finds the item under a touch, holds it in pressedItem_ until the
 * touch ends or is cancelled, and activates it only when the touch ends over that same item.
 * Changes of an item's state go through updateLook(), which picks the visible picture. Callbacks
 * may tear down the menu itself, so references are held around them and members are left alone
 * afterwards.
 */
#include "engine/ui/Menu.h"

#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/ui/Sprite.h"

namespace lark {

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    updateLook();
}

void MenuItem::selected() {
    selected_ = true;
    updateLook();
}

void MenuItem::unselected() {
    selected_ = false;
    updateLook();
}

void MenuItem::activate() {
    if (!enabled_ || !callback_)
        return;
    // The callback may remove this button, its menu or the dialog around them; all of them
    // stay alive until it returns.
    std::vector<Node*> kept;
    // The chain is written down now because the callback can detach nodes, after which getParent()
    // would no longer lead to the ones retained here.
    for (Node* node = this; node != nullptr; node = node->getParent()) {
        node->retain();
        kept.push_back(node);
    }
    // A copy is called, so a callback that sets a new one on this item does not destroy the
    // function that is running.
    Callback callback = callback_;
    callback(this);
    for (Node* node : kept)
        node->release();
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     Callback callback) {
    return create(normal, selected, "", std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback callback) {
    auto* item = new MenuItemImage();
    if (!item->initWithImages(normal, selected, disabled, std::move(callback))) {
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemImage::initWithImages(const std::string& normal, const std::string& selected,
                                   const std::string& disabled, Callback callback) {
    setAnchorPoint({0.5f, 0.5f});
    setCallback(std::move(callback));
    replace(normal_, normalName_, normal);
    // The normal picture is required, since it gives the button its size and is the fallback look;
    // the other two may be missing.
    if (normal_ == nullptr)
        return false;
    replace(selected_, selectedName_, selected);
    replace(disabled_, disabledName_, disabled);
    return true;
}

void MenuItemImage::replace(Sprite*& slot, std::string& name, const std::string& file) {
    if (file.empty())
        return;
    Sprite* sprite = Sprite::create(file);
    // A picture that cannot be made leaves the old one and its name in place.
    if (sprite == nullptr)
        return;
    // The old sprite has to leave the children before the slot is overwritten, or it would stay
    // there with nothing left to hide it.
    if (slot != nullptr)
        removeChild(slot);
    slot = sprite;
    name = file;
    sprite->setAnchorPoint({0, 0});
    // A sprite added later takes on the opacity the button already has; setOpacity() reaches only
    // the sprites present at the time.
    sprite->setOpacity(getOpacity());
    addChild(sprite);
    // Only the normal picture sets the size, so the area that can be pressed stays the same when
    // another state's picture is shown.
    if (slot == normal_)
        setContentSize(sprite->getContentSize());
    updateLook();
}

void MenuItemImage::setNormalImage(const std::string& file) {
    replace(normal_, normalName_, file);
}

void MenuItemImage::setSelectedImage(const std::string& file) {
    replace(selected_, selectedName_, file);
}

void MenuItemImage::setDisabledImage(const std::string& file) {
    replace(disabled_, disabledName_, file);
}

void MenuItemImage::setOpacity(std::uint8_t opacity) {
    MenuItem::setOpacity(opacity);
    for (Sprite* sprite : {normal_, selected_, disabled_}) {
        if (sprite != nullptr)
            sprite->setOpacity(opacity);
    }
}

void MenuItemImage::updateLook() {
    // The normal picture stays the choice when the state has no picture of its own.
    Sprite* shown = normal_;
    if (!isEnabled() && disabled_ != nullptr)
        shown = disabled_;
    if (isEnabled() && isSelected() && selected_ != nullptr)
        shown = selected_;
    for (Sprite* sprite : {normal_, selected_, disabled_}) {
        if (sprite != nullptr)
            sprite->setVisible(sprite == shown);
    }
}

std::string MenuItemImage::getImageName() const {
    if (!isEnabled() && disabled_ != nullptr)
        return disabledName_;
    if (isSelected() && selected_ != nullptr)
        return selectedName_;
    return normalName_;
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithArray(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    menu->initWithItems(items);
    menu->autorelease();
    return menu;
}

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
    setContentSize(Director::getInstance()->getVisibleSize());
    for (MenuItem* item : items) {
        if (item != nullptr)
            addChild(item);
    }
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The handlers capture the bare menu pointer, so the listener must not outlive the menu; it is
    // registered with the menu as its node.
    listener->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch); };
    listener->onTouchCancelled = [this](Touch*, Event*) { onTouchCancelled(); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          this);
    return true;
}

MenuItem* Menu::itemAt(const Touch* touch) const {
    // A menu that is hidden anywhere above it, or switched off, offers nothing to press.
    if (!enabled_ || !isVisibleInTree())
        return nullptr;
    const auto& children = getChildren();
    // Children are searched from last to first, so where two buttons overlap the later one gets
    // the touch.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item == nullptr || !item->isVisible() || !item->isEnabled())
            continue;
        // The touch is taken into the item's own space, so the box test from (0, 0) holds for a
        // moved or scaled button too.
        const Vec2 local = item->convertToNodeSpace(touch->getLocation());
        const Size size = item->getContentSize();
        if (Rect{{0, 0}, size}.containsPoint(local))
            return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    // Buttons are pressed; a right click or a wheel turn passes on to what lies beneath.
    if (pressedItem_ != nullptr || touch->getButton() != PointerButton::Primary)
        return false;
    pressedItem_ = itemAt(touch);
    if (pressedItem_ == nullptr)
        return false;
    // The item may be removed from the menu during the press; this reference keeps it valid until
    // onTouchEnded() or onTouchCancelled() releases it.
    pressedItem_->retain();
    pressedItem_->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (pressedItem_ == nullptr)
        return;
    // Sliding off unpresses the button; sliding back onto it presses it again.
    const bool over = itemAt(touch) == pressedItem_;
    if (over != pressedItem_->isSelected()) {
        if (over) {
            pressedItem_->selected();
        } else {
            pressedItem_->unselected();
        }
    }
}

void Menu::onTouchEnded(Touch* touch) {
    MenuItem* item = pressedItem_;
    // Cleared before the callback can run, so the menu is ready for a new press and nothing needs
    // to be written to it afterwards.
    pressedItem_ = nullptr;
    if (item == nullptr)
        return;
    item->unselected();
    if (itemAt(touch) == item)
        item->activate();
    // activate() may have let go of the last reference to this menu, so only the local pointer is
    // used here.
    item->release();
}

void Menu::onTouchCancelled() {
    MenuItem* item = pressedItem_;
    pressedItem_ = nullptr;
    if (item == nullptr)
        return;
    // A cancelled touch ends the press without activating the item, wherever the touch was.
    item->unselected();
    item->release();
}

}  // namespace lark

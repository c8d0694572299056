#pragma once

/// Image buttons and the menu that holds them: press shows the selected picture, release
/// inside fires, and the menu swallows the touches it takes.

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Node.h"

namespace lark {

class EventListenerTouchOneByOne;
class Sprite;
class Touch;

/// A button: fires its callback with itself as the sender.
class MenuItem : public Node {
  public:
    using Callback = std::function<void(Ref* sender)>;

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    virtual void selected();
    virtual void unselected();
    /// Fires the callback (the button was released on itself).
    virtual void activate();

  protected:
    MenuItem() = default;
    virtual void updateLook() {}

  private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

/// A button drawn by pictures: normal, selected (while pressed) and disabled.
class MenuItemImage : public MenuItem {
  public:
    /// Null when the normal picture cannot be loaded. An empty name means no such picture.
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 Callback callback);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, Callback callback);
    void setNormalImage(const std::string& file);
    void setSelectedImage(const std::string& file);
    void setDisabledImage(const std::string& file);
    const std::string& getNormalImage() const { return normalName_; }
    const std::string& getSelectedImage() const { return selectedName_; }
    std::string getImageName() const override;
    /// Every picture of the button, now and later, shows at the button's opacity.
    void setOpacity(std::uint8_t opacity) override;

  protected:
    MenuItemImage() = default;
    void updateLook() override;

  private:
    bool initWithImages(const std::string& normal, const std::string& selected,
                        const std::string& disabled, Callback callback);
    void replace(Sprite*& slot, std::string& name, const std::string& file);

    Sprite* normal_ = nullptr;
    Sprite* selected_ = nullptr;
    Sprite* disabled_ = nullptr;
    std::string normalName_, selectedName_, disabledName_;
};

/// Holds buttons and routes presses (finger or left button) to them; other buttons and the
/// wheel pass through. Sits at the origin by default.
class Menu : public Node {
  public:
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool initWithItems(const std::vector<MenuItem*>& items);
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

  protected:
    Menu() = default;

  private:
    MenuItem* itemAt(const Touch* touch) const;
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled();

    MenuItem* pressedItem_ = nullptr;
    bool enabled_ = true;
};

}  // namespace lark

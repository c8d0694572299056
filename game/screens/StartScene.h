#pragma once

/// The title screen: title music, the logo once per run, the start, settings and partner
/// buttons, the swinging heads, the settings dialog and the more-games panel. Back closes the
/// dialog on top, and with none open ends the app.

#include <functional>

#include "engine/core/Scene.h"

namespace lark {
class MenuItemImage;
class Node;
class Ref;
class Sprite;
}  // namespace lark

class SettingLayer;

/// Where the title screen leads. The navigation gives them.
struct StartSceneExits {
    /// The start button; none: stay.
    std::function<void()> toZoneScene;
    /// The more-games panel's share button opens the free coins over the panel; none: nothing.
    std::function<void(lark::Node* panel)> openFreeCoins;
};

class StartScene : public lark::Layer {
  public:
    StartScene() = default;
    ~StartScene() override;

    static StartScene* create(StartSceneExits exits = {});
    static lark::Scene* createScene(StartSceneExits exits = {});
    /// The title layer built most recently while it lives, or null.
    static StartScene* getInstance();

    bool init() override;
    void onKeyReleased(lark::KeyCode key, lark::Event* event) override;
    /// Shows the start button and the name picture in the record's language.
    void refreshLanguage();

    void menuToZoneScene(lark::Ref* sender);
    void menuOnBtnSetting(lark::Ref* sender);
    void menuOnBtnVexa(lark::Ref* sender);

    lark::Sprite* logoSprite = nullptr;
    lark::MenuItemImage* startButton = nullptr;
    lark::Sprite* titleSprite = nullptr;
    lark::MenuItemImage* partnerButton = nullptr;
    SettingLayer* settingLayer = nullptr;

  private:
    void showLogoOnce();
    void buildButtons();
    void buildPictures();
    void buildDialogs();

    StartSceneExits exits_;
};

#pragma once

/// Zone selection: the three zones with their progress, the coins with the shop, Back to the
/// title, and in traditional Chinese early in 2016 a one-time exhibition notice. Each visit
/// counts the zones' pages into the player record for the stage selection and the game.

#include <functional>

#include "engine/core/Scene.h"
#include "game/record/CoinObserver.h"

namespace lark {
class Label;
class Menu;
class MenuItemImage;
class Ref;
}  // namespace lark

/// Where the zone screen leads. The navigation gives them, so the screen knows no other one.
struct ZoneSceneExits {
    /// The Back button and the Back key; none: stay.
    std::function<void()> toTitle;
    /// A zone button, with its zone (1 to 3); the way taken stores it in `currentZone`; none:
    /// stay.
    std::function<void(int zone)> toStageSelection;
    /// The shop button: opens the coin shop over this screen; none: nothing.
    std::function<void(lark::Node* screen)> openShop;
};

class ZoneScene : public lark::Layer, public CoinObserver {
  public:
    ~ZoneScene() override;
    static ZoneScene* create(ZoneSceneExits exits = {});
    static lark::Scene* createScene(ZoneSceneExits exits = {});

    bool init() override;
    void onExit() override;
    void onKeyReleased(lark::KeyCode key, lark::Event* event) override;
    /// The coin label shows the balance from the moment it changes.
    void onCoinsChanged(int balance) override;

    /// Counts zone 1, 2 or 3's complete pages into the record; another zone shows the box.
    void getStageAmount(int zone);

    void menuZoneSelect(lark::Ref* sender, int index);
    void menuOnBtnShopDlg(lark::Ref* sender);
    void menuToStartScene(lark::Ref* sender);
    void menuOnCloseMsgDlg(lark::Ref* sender);

    lark::Menu* noticeMenu = nullptr;
    lark::MenuItemImage* noticeButton = nullptr;
    lark::MenuItemImage* zoneButtons[3] = {};
    lark::Label* coinLabel = nullptr;
    lark::Label* noticeLabel = nullptr;

  private:
    void buildButtons();
    void buildZones();
    void showNoticeInItsSeason();

    ZoneSceneExits exits_;
};

/// A zone's progress label: the progress held to 20 x pages, at least three digits, "/",
/// the zone's stage total ("045/60").
std::string zoneProgressText(int progress, int pages);

/// True on the dates the exhibition notice is shown: 1 January to 20 March 2016, local time.
bool isNoticeSeason(int year, int month, int day);

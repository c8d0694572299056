#pragma once

/// The title screen's row of five buttons: three of the maker's other titles, the maker's
/// list of games, and the share button that opens the free-coins dialog.

#include <array>
#include <functional>

#include "engine/core/Scene.h"

namespace lark {
class MenuItemImage;
class Ref;
}  // namespace lark

/// Where the panel leads. The navigation gives them.
struct MoreGameExits {
    /// The share button: opens the free-coins dialog over the panel; none: nothing.
    std::function<void(lark::Node* panel)> openFreeCoins;
};

class MoreGameLayer : public lark::Layer {
  public:
    ~MoreGameLayer() override;

    /// A built panel, or null when the layer cannot be initialised.
    static MoreGameLayer* CreateLayer(MoreGameExits exits = {});
    /// The panel built most recently while it lives, or null.
    static MoreGameLayer* getInstance();
    void InitLayer();

    /// Buttons 0 to 2 open a title's store page, 3 the list of games, 4 the free coins.
    void menuOnBtnOpenGame(lark::Ref* sender, int index);
    /// Shows the list-of-games and share buttons in the current language.
    void refreshLanguage();

    std::array<lark::MenuItemImage*, 5> panelButtons{};

  private:
    MoreGameExits exits_;
};

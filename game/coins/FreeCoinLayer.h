#pragma once

/// The free-coins dialog: like the fan page, share the game once a day, install the maker's
/// other titles. The buttons only send the player to the host; the rewards are settled,
/// checked against the record once more, when the dialog is closed with its button.

#include <array>
#include <string>

#include "engine/core/Scene.h"

namespace lark {
class Label;
class MenuItemImage;
class Ref;
}  // namespace lark

class FreeCoinLayer : public lark::Layer {
  public:
    FreeCoinLayer();
    ~FreeCoinLayer() override;

    /// A new, built dialog; null when the layer cannot be initialised or another free-coins
    /// dialog is still open, so one reward can never be claimed from two at once.
    static FreeCoinLayer* CreateLayer();
    /// True while a free-coins dialog exists.
    static bool isOpen();
    void InitLayer();
    /// Enables the rewards still due, on one reading of the clock, and labels their rows.
    void RefreshBtnType();
    /// A field of the local date and time now: "year", "mon" (1-12), "day", "hour", "min",
    /// "sec"; 0 for any other name (names are case-sensitive).
    int GetTime(const std::string& name) const;

    void menuOnBtnNull(lark::Ref* sender);
    void menuOnBtnLike(lark::Ref* sender);
    void menuOnBtnShare(lark::Ref* sender);
    /// Opens the store page of install row `index` (0 to 4); other indexes do nothing.
    void menuOnBtnDownload(lark::Ref* sender, int index);
    /// Settles the rewards, shows a box for each one paid and closes the dialog.
    void menuOnBtnClose(lark::Ref* sender);

    static constexpr int kRows = 7;
    static constexpr int kInstallRows = 5;

    lark::MenuItemImage* likeButton = nullptr;
    lark::MenuItemImage* shareButton = nullptr;
    std::array<lark::MenuItemImage*, kInstallRows> downloadButtons{};
    std::array<lark::Label*, kRows> rowLabels{};
    int likePending = 0;
    bool sharePending = false;

  private:
    lark::MenuItemImage* rowButton(int row) const;
};

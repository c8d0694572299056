#pragma once

/// The coin shop: six packs bought through the host. A press only asks the host to start
/// the purchase; the coins arrive later through the purchase callback, shop open or not.

#include "engine/core/Scene.h"

namespace lark {
class Label;
class MenuItemImage;
class Ref;
}  // namespace lark

class ShopLayer : public lark::Layer {
  public:
    ~ShopLayer() override;

    /// A new, built shop, or null when the layer cannot be initialised. The opener shows
    /// it and adds it above its content.
    static ShopLayer* createLayer();
    /// The open shop built most recently, or null.
    static ShopLayer* getInstance();
    void LayerInit();

    void menuAdd300Coin(lark::Ref* sender);
    void menuAdd945Coin(lark::Ref* sender);
    void menuAdd1725Coin(lark::Ref* sender);
    void menuAdd3750Coin(lark::Ref* sender);
    void menuAdd13500Coin(lark::Ref* sender);
    void menuAdd60000Coin(lark::Ref* sender);
    /// Closes the shop: the close button and the page around the packs.
    void menuCloseCallback(lark::Ref* sender);
    void menuNull(lark::Ref* sender);

    /// Shows the black cover with "Loading...", which takes every tap on the shop.
    void showLoading();
    void hideLoading();

    lark::MenuItemImage* loadingCover = nullptr;
    lark::Label* loadingLabel = nullptr;
};

#include "game/coins/ShopLayer.h"

#include <string>
#include <vector>

#include "engine/services/HostCalls.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "game/record/GameData.h"
#include "game/widgets/BackKey.h"
#include "game/widgets/Handler.h"
#include "game/widgets/Placement.h"
#include "game/widgets/TouchShield.h"

namespace {

ShopLayer* g_current = nullptr;

}  // namespace

ShopLayer::~ShopLayer() {
    // getInstance must never name a shop that is gone.
    if (g_current == this)
        g_current = nullptr;
}

ShopLayer* ShopLayer::createLayer() {
    auto* layer = lark::createAutoreleased<ShopLayer>();
    if (layer == nullptr)
        return nullptr;
    layer->LayerInit();
    return layer;
}

ShopLayer* ShopLayer::getInstance() {
    return g_current;
}

void ShopLayer::LayerInit() {
    g_current = this;
    const std::string language = GameData::getInstance()->language;

    const std::string page = "images/ShopPage" + language + ".png";
    auto* pageButton =
        buttonAt(0, 0, page, page, "", handlerOf(this, &ShopLayer::menuCloseCallback));
    loadingCover = buttonAt(0, 0, "images/BlackPage.png", "images/BlackPage.png", "",
                            handlerOf(this, &ShopLayer::menuNull));
    if (loadingCover != nullptr)
        loadingCover->setVisible(false);
    loadingLabel = lark::Label::createWithSystemFont("Loading...", "", 48);
    loadingLabel->setPosition(fromCentre(0, 0));
    loadingLabel->setTextColor({255, 255, 255});
    loadingLabel->setVisible(false);
    addChild(loadingLabel, 2);

    const std::string close = "images/CloseBtn" + language + ".png";
    // Under the page, where its word has room to be read.
    auto* closeButton =
        buttonAt(0, -522, close, close, "", handlerOf(this, &ShopLayer::menuCloseCallback));

    struct Pack {
        const char* picture;
        void (ShopLayer::*handler)(lark::Ref*);
        float dy;
    };
    const Pack packs[] = {
        {"images/Coin300Btn.png", &ShopLayer::menuAdd300Coin, 362},
        {"images/Coin945Btn.png", &ShopLayer::menuAdd945Coin, 213},
        {"images/Coin1725Btn.png", &ShopLayer::menuAdd1725Coin, 64},
        {"images/Coin3750Btn.png", &ShopLayer::menuAdd3750Coin, -85},
        {"images/Coin13500Btn.png", &ShopLayer::menuAdd13500Coin, -234},
        {"images/Coin60000Btn.png", &ShopLayer::menuAdd60000Coin, -383},
    };
    // Later items take a tap first: the packs and the close button over the page, the
    // cover (while shown) over everything.
    std::vector<lark::MenuItem*> items = {pageButton, closeButton};
    for (const Pack& pack : packs) {
        items.push_back(
            buttonAt(0, pack.dy, pack.picture, pack.picture, "", handlerOf(this, pack.handler)));
    }
    items.push_back(loadingCover);
    auto* menu = lark::Menu::createWithArray(items);
    menu->setPosition(0, 0);
    addChild(menu, 1);
    // A second finger, which the menu does not take while a first one holds a button,
    // must not reach the screen beneath the page either.
    takeTouchesOn(pageButton);
    closeOnBack(this, [this] { menuCloseCallback(nullptr); });
}

void ShopLayer::menuAdd300Coin(lark::Ref* /*sender*/) {
    lark::callHostVoid("buy300Coins");
}

void ShopLayer::menuAdd945Coin(lark::Ref* /*sender*/) {
    lark::callHostVoid("buy945Coins");
}

void ShopLayer::menuAdd1725Coin(lark::Ref* /*sender*/) {
    lark::callHostVoid("buy1725Coins");
}

void ShopLayer::menuAdd3750Coin(lark::Ref* /*sender*/) {
    lark::callHostVoid("buy3750Coins");
}

void ShopLayer::menuAdd13500Coin(lark::Ref* /*sender*/) {
    lark::callHostVoid("buy13500Coins");
}

void ShopLayer::menuAdd60000Coin(lark::Ref* /*sender*/) {
    lark::callHostVoid("buy60000Coins");
}

void ShopLayer::menuCloseCallback(lark::Ref* /*sender*/) {
    removeFromParentAndCleanup(true);
}

void ShopLayer::menuNull(lark::Ref* /*sender*/) {}

void ShopLayer::showLoading() {
    loadingLabel->setVisible(true);
    if (loadingCover != nullptr)
        loadingCover->setVisible(true);
}

void ShopLayer::hideLoading() {
    loadingLabel->setVisible(false);
    if (loadingCover != nullptr)
        loadingCover->setVisible(false);
}

#include "game/dialogs/RateLayer.h"

#include "engine/services/HostCalls.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Sprite.h"
#include "game/content/Texts.h"
#include "game/record/GameData.h"
#include "game/widgets/BackKey.h"
#include "game/widgets/Handler.h"
#include "game/widgets/Placement.h"
#include "game/widgets/TouchShield.h"

namespace {

/// The request in words wraps to the width of the dialog it stands in for.
constexpr float kRequestWidth = 600;

}  // namespace

RateLayer* RateLayer::CreateLayer() {
    auto* layer = lark::createAutoreleased<RateLayer>();
    if (layer == nullptr)
        return nullptr;
    layer->InitLayer();
    return layer;
}

void RateLayer::InitLayer() {
    const std::string language = GameData::getInstance()->language;
    if (auto* picture = lark::Sprite::create("images/RateLayer/RateDlg" + language + ".png")) {
        picture->setPosition(fromCentre(0, 0));
        // Taps on the picture must not reach the result dialog's buttons beneath it.
        takeTouchesOn(picture);
        addChild(picture, 0);
    } else {
        // Without its picture the request would go unsaid: put it in words instead.
        auto* request = lark::Label::createWithSystemFont("", "", 40);
        request->setTextColor({255, 255, 255});
        request->setAlignment(lark::TextAlign::Centre);
        request->setWrapWidth(kRequestWidth);
        request->setString(rateRequestText(language));
        request->setPosition(fromCentre(0, -133));
        addChild(request, 0);
    }
    auto* close =
        buttonAt(289, 249, "images/RateLayer/CloseBtn.png", "images/RateLayer/CloseBtn.png", "",
                 handlerOf(this, &RateLayer::menuOnBtnClose));
    auto* go = buttonAt(61, -12, "images/RateLayer/GoBtn.png", "images/RateLayer/GoBtn.png", "",
                        handlerOf(this, &RateLayer::menuOnBtnRate));
    auto* menu = lark::Menu::create({close, go});
    menu->setPosition(0, 0);
    addChild(menu, 1);
    closeOnBack(this, [this] { menuOnBtnClose(nullptr); });
    scheduleUpdate();
}

void RateLayer::update(float /*dt*/) {}

void RateLayer::onExit() {
    unscheduleUpdate();
    Layer::onExit();
}

void RateLayer::menuOnBtnRate(lark::Ref* /*sender*/) {
    lark::callHostVoid("DownloadProjectLarkspanCube");
    removeFromParentAndCleanup(true);
}

void RateLayer::menuOnBtnClose(lark::Ref* /*sender*/) {
    removeFromParentAndCleanup(true);
}

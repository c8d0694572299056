#include "game/dialogs/FinishLayer.h"

#include <utility>

#include "engine/core/Action.h"
#include "engine/ui/Animate.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Sprite.h"
#include "game/record/GameData.h"
#include "game/widgets/BackKey.h"
#include "game/widgets/Handler.h"
#include "game/widgets/Placement.h"
#include "game/widgets/TouchShield.h"

namespace {

constexpr const char* kFirstPicture = "images/FinishLayer/FinishLayer1.png";
constexpr const char* kSecondPicture = "images/FinishLayer/FinishLayer2.png";

/// The left-hand stars; the right-hand ones are their mirror images.
constexpr lark::Vec2 kLeftStars[] = {{-252, -27}, {-299, 185}, {-299, 423}, {-104, 508}};

lark::Action* pulse() {
    return lark::RepeatForever::create(lark::Sequence::create(
        {lark::ScaleTo::create(0.3, 0.8f), lark::ScaleTo::create(0.3, 1.2f)}));
}

}  // namespace

FinishLayer* FinishLayer::CreateLayer(std::function<void()> toZoneSelection) {
    auto* layer = lark::createAutoreleased<FinishLayer>();
    if (layer == nullptr)
        return nullptr;
    layer->toZoneSelection_ = std::move(toZoneSelection);
    layer->InitLayer();
    return layer;
}

void FinishLayer::InitLayer() {
    const std::string language = GameData::getInstance()->language;
    // The picture fills the screen: nothing beneath may be moved, turned or bought, whether
    // or not it loaded.
    takeEveryTouch(this);

    if (auto* picture = lark::Sprite::create(kFirstPicture)) {
        picture->setPosition(fromCentre(0, 0));
        // Forever, not a large count of loops: the animation never ends nor wraps round.
        if (auto* frames = lark::Animate::create({{kFirstPicture, kSecondPicture}, 0.2, 1}))
            picture->runAction(lark::RepeatForever::create(frames));
        addChild(picture, 0);
    }
    for (const bool mirrored : {false, true}) {
        for (const lark::Vec2 place : kLeftStars) {
            auto* star = lark::Sprite::create("images/FinishLayer/Star.png");
            if (star == nullptr)
                continue;
            star->setPosition(fromCentre(mirrored ? -place.x : place.x, place.y));
            star->setFlippedX(mirrored);
            star->runAction(pulse());
            addChild(star, 0);
        }
    }
    if (auto* message = lark::Sprite::create("images/FinishLayer/Msg" + language + ".png")) {
        message->setPosition(fromCentre(0, 155));
        addChild(message, 2);
    }
    if (auto* title = lark::Sprite::create("images/FinishLayer/Title" + language + ".png")) {
        title->setPosition(fromCentre(0, 361));
        addChild(title, 2);
    }
    const std::string button = "images/FinishLayer/BackBtn" + language + ".png";
    if (auto* back =
            buttonAt(0, -72, button, button, "", handlerOf(this, &FinishLayer::menuOnBtnClose))) {
        auto* menu = lark::Menu::create({back});
        menu->setPosition(0, 0);
        addChild(menu, 1);
    }
    closeOnBack(this, [this] { menuOnBtnClose(nullptr); });
    scheduleUpdate();
}

void FinishLayer::update(float /*dt*/) {}

void FinishLayer::onExit() {
    unscheduleUpdate();
    Layer::onExit();
}

void FinishLayer::menuOnBtnClose(lark::Ref* /*sender*/) {
    // The next scene comes at the start of the next frame, after this dialog is gone.
    if (toZoneSelection_)
        toZoneSelection_();
    removeFromParentAndCleanup(true);
}

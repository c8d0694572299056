/*
 * Builds the dialog laid over a cleared stage and passes the player's choice to the owner.
 * CreateLayer stores the owner, then InitLayer assembles the picture, the moving decorations and
 * one menu that holds the backdrop and both ways out. Either way out tells `owner_`, resumes the
 * background music and removes the dialog, so each showing needs a new one from CreateLayer.
 */
#include "game/dialogs/ResultLayer.h"

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/services/Audio.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Sprite.h"
#include "game/record/GameData.h"
#include "game/widgets/Handler.h"
#include "game/widgets/Placement.h"
#include "game/widgets/TouchShield.h"

namespace {

/// Pulses between two scales forever, 0.4 s each way.
lark::Action* pulse(float low, float high) {
    return lark::RepeatForever::create(lark::Sequence::create(
        {lark::ScaleTo::create(0.4, low), lark::ScaleTo::create(0.4, high)}));
}

// `dx` and `dy` are offsets handed to fromCentre; `small` decides a star's scale, mirroring and
// pulse range together.
struct StarPlace {
    float dx, dy;
    bool small;
};

}  // namespace

ResultLayer* ResultLayer::CreateLayer(ResultListener* owner) {
    auto* layer = lark::createAutoreleased<ResultLayer>();
    if (layer == nullptr)
        return nullptr;
    layer->owner_ = owner;
    layer->InitLayer();
    return layer;
}

void ResultLayer::InitLayer() {
    const std::string language = GameData::getInstance()->language;
    // The language code is part of the file name: "TW" loads images/ResultDlgTW.png. It is read
    // once, while the dialog is built.
    const std::string dialog = "images/ResultDlg" + language + ".png";
    // The backdrop takes the taps on the picture; the shield takes them when the picture
    // could not be loaded, so the board beneath stays out of reach either way.
    takeEveryTouch(this);
    auto* backdrop =
        buttonAt(0, 0, dialog, dialog, "", handlerOf(this, &ResultLayer::menuOnBtnNull));

    if (auto* body = lark::Sprite::create("images/ResultBody.png")) {
        body->setPosition(fromCentre(137, -86));
        addChild(body, 2);
    }
    if (auto* head = lark::Sprite::create("images/ResultHead.png")) {
        // The head rocks about its anchor, 60% across and 10% up the picture, and that same point
        // is what setPosition places.
        head->setAnchorPoint({0.6f, 0.1f});
        // Starting at -3 matches the end of the sequence, so the first swing to 3 is as wide as
        // the later ones.
        head->setRotation(-3);
        head->setPosition(fromCentre(137, -35));
        head->runAction(lark::RepeatForever::create(lark::Sequence::create(
            {lark::RotateTo::create(0.5, 3), lark::RotateTo::create(0.5, -3)})));
        addChild(head, 2);
    }
    const StarPlace stars[] = {{-289, 335, false},
                               {-160, 380, true},
                               {81, 358, true},
                               {171, 388, false},
                               {285, 288, false}};
    for (const StarPlace& place : stars) {
        auto* star = lark::Sprite::create("images/Star.png");
        if (star == nullptr)
            continue;
        star->setPosition(fromCentre(place.dx, place.dy));
        // The starting scale is the middle of the star's pulse: 0.5 between 0.4 and 0.6, or 1.0
        // between 0.9 and 1.1.
        star->setScale(place.small ? 0.5f : 1.0f);
        star->setFlippedX(place.small);
        star->runAction(place.small ? pulse(0.4f, 0.6f) : pulse(0.9f, 1.1f));
        addChild(star, 2);
    }
    auto* next = buttonAt(150, -228, "images/NextBtn.png", "images/NextBtn.png", "",
                          handlerOf(this, &ResultLayer::menuOnBtnNextStage));
    auto* back =
        buttonAt(-140, -228, "images/BackToChooseStageBtn.png", "images/BackToChooseStageBtn.png",
                 "", handlerOf(this, &ResultLayer::menuOnBtnBack));
    auto* menu = lark::Menu::create({backdrop, next, back});
    menu->setPosition(0, 0);
    addChild(menu, 1);

    runAction(lark::Sequence::create(
        {lark::DelayTime::create(0.7), lark::CallFunc::create([this] { voice(this); })}));
    scheduleUpdate();
}

void ResultLayer::update(float /*dt*/) {}

void ResultLayer::onExit() {
    unscheduleUpdate();
    Layer::onExit();
}

void ResultLayer::voice(lark::Node* /*node*/) {
    static const char* const kLines[5] = {"sound/gm303.wav", "sound/gm304.wav", "sound/gm305.wav",
                                          "sound/gm306.wav", "sound/gm307.wav"};
    // Five equal bands of twenty: a draw of 47 gives 47 / 20 = 2, which plays gm305.
    const int draw = lark::Director::getInstance()->getRandom().next() % 100;
    lark::Audio::getInstance().playEffect(kLines[draw / 20], false, 1.0f, 0.0f, 1.0f);
}

// A tap on the backdrop ends here and leaves the dialog open.
void ResultLayer::menuOnBtnNull(lark::Ref* /*sender*/) {}

// A null owner skips only the report; the music still resumes and the dialog still closes. Removal
// comes last because it may release the layer, so no member is used after it.
void ResultLayer::menuOnBtnNextStage(lark::Ref* /*sender*/) {
    if (owner_ != nullptr)
        owner_->onResultNext();
    lark::Audio::getInstance().resumeBackgroundMusic();
    setVisible(false);
    removeFromParentAndCleanup(true);
}

void ResultLayer::menuOnBtnBack(lark::Ref* /*sender*/) {
    // The music resumes before the owner asks for the next scene, which comes next frame.
    lark::Audio::getInstance().resumeBackgroundMusic();
    if (owner_ != nullptr)
        owner_->onResultBack();
    removeFromParentAndCleanup(true);
}

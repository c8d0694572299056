/*
 * Builds a row of five buttons and routes each press by its index. Buttons 0 to 3 call a host
 * method, and button 4 goes through the openFreeCoins exit that the creator passed in. The buttons
 * are kept in panelButtons so that refreshLanguage can change pictures without rebuilding the
 * menu. g_current names the panel initialised last until that panel is destroyed.
 */
#include "game/coins/MoreGameLayer.h"

#include <string>
#include <utility>

#include "engine/services/HostCalls.h"
#include "engine/ui/Menu.h"
#include "game/record/GameData.h"
#include "game/widgets/Placement.h"

namespace {

MoreGameLayer* g_current = nullptr;

constexpr int kButtons = 5;
constexpr int kMoreGames = 3;
constexpr int kShare = 4;

/// The host methods of buttons 0 to 3.
constexpr std::array<const char*, 4> kHostMethods = {
    "DownloadProjectAmberly", "DownloadProjectBellwort", "DownloadProjectElsket", "OpenMoreGame"};

// Only the last two pictures depend on the language: index 4 with "TW" gives
// "images/MoreGameLayer/share_BtnTW.png".
std::string buttonPicture(int index, const std::string& language) {
    switch (index) {
        case 0:
            return "images/MoreGameLayer/ProjectAmberly.png";
        case 1:
            return "images/MoreGameLayer/ProjectBellwort.png";
        case 2:
            return "images/MoreGameLayer/ProjectElsket.png";
        case kMoreGames:
            return "images/MoreGameLayer/moregames_Btn" + language + ".png";
        default:
            return "images/MoreGameLayer/share_Btn" + language + ".png";
    }
}

}  // namespace

MoreGameLayer::~MoreGameLayer() {
    // getInstance must never name a panel that is gone.
    if (g_current == this)
        g_current = nullptr;
}

MoreGameLayer* MoreGameLayer::CreateLayer(MoreGameExits exits) {
    auto* layer = lark::createAutoreleased<MoreGameLayer>();
    if (layer == nullptr)
        return nullptr;
    layer->exits_ = std::move(exits);
    layer->InitLayer();
    return layer;
}

MoreGameLayer* MoreGameLayer::getInstance() {
    return g_current;
}

void MoreGameLayer::InitLayer() {
    g_current = this;
    const std::string& language = GameData::getInstance()->language;
    std::vector<lark::MenuItem*> items;
    for (int i = 0; i < kButtons; ++i) {
        const std::string picture = buttonPicture(i, language);
        // The centres run from -272 to 276 in steps of 137. The index is captured by value, so
        // each button reports its own.
        auto* button = buttonAt(static_cast<float>(-272 + 137 * i), -494, picture, picture, "",
                                [this, i](lark::Ref* sender) { menuOnBtnOpenGame(sender, i); });
        panelButtons[static_cast<std::size_t>(i)] = button;
        items.push_back(button);
    }
    auto* menu = lark::Menu::createWithArray(items);
    menu->setPosition(0, 0);
    addChild(menu, 1);
}

void MoreGameLayer::menuOnBtnOpenGame(lark::Ref* /*sender*/, int index) {
    // The upper bound matches the last entry of kHostMethods, so the lookup stays inside the
    // array. The share button does nothing when no openFreeCoins exit was given.
    if (index >= 0 && index <= kMoreGames) {
        lark::callHostVoid(kHostMethods[static_cast<std::size_t>(index)]);
    } else if (index == kShare && exits_.openFreeCoins) {
        exits_.openFreeCoins(this);
    }
}

void MoreGameLayer::refreshLanguage() {
    const std::string& language = GameData::getInstance()->language;
    // Only these two picture names contain the language. The panel must have been through
    // InitLayer, which fills panelButtons in the same index order.
    for (const int index : {kMoreGames, kShare}) {
        setButtonPictures(panelButtons[static_cast<std::size_t>(index)],
                          buttonPicture(index, language));
    }
}

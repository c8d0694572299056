/*
 * Builds the free-coins dialog and carries its rewards from button press to payment. The like and
 * share buttons call the host and set a pending mark, while install buttons only call the host.
 * Closing gathers the marks and the host's answers about installs into one claim, and
 * settleFreeCoins hands back what was paid so that a box can be shown for each. g_open keeps a
 * second dialog from being created while one is open.
 */
#include "game/coins/FreeCoinLayer.h"

#include <ctime>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Director.h"
#include "engine/services/HostCalls.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/Sprite.h"
#include "game/content/Texts.h"
#include "game/record/FreeCoins.h"
#include "game/record/GameData.h"
#include "game/widgets/BackKey.h"
#include "game/widgets/Handler.h"
#include "game/widgets/Placement.h"
#include "game/widgets/TouchShield.h"

namespace {

// Does not own the dialog: the constructor sets it, and the close handler or the destructor clears
// it.
FreeCoinLayer* g_open = nullptr;

constexpr const char* kShareFolder = "images/FreeCoinLayer/Share/";
/// A row's label keeps to the pill its picture leaves for it.
constexpr float kRowLabelWidth = 156;
constexpr float kSmallestRowLabelSize = 20;

/// The install rows from the top: the picture's title, which names the host methods and
/// the record's mark.
constexpr std::array<std::string_view, FreeCoinLayer::kInstallRows> kRowTitles = {
    "Dunmere", "Amberly", "Bellwort", "Elsket", "Corvane"};

// Rows lie 114 apart from the top: row 0 at 369, row 2 at 141, row 6 at -315.
float rowButtonY(int row) {
    return static_cast<float>(369 - 114 * row);
}

/// A reward button with its disabled picture: the same name with "2" before ".png".
lark::MenuItemImage* rewardButton(int row, const std::string& name,
                                  lark::MenuItem::Callback callback) {
    const std::string picture = kShareFolder + name + ".png";
    const std::string disabled = kShareFolder + name + "2.png";
    return buttonAt(0, rowButtonY(row), picture, picture, disabled, std::move(callback));
}

lark::Calendar& calendar() {
    return lark::Director::getInstance()->getCalendar();
}

// The title matters only for installs. A kind outside the switch yields no message, and the close
// handler then shows no box.
std::optional<BoxText> rewardMessage(const PaidReward& reward, std::string_view language) {
    switch (reward.kind) {
        case PaidReward::Kind::Like:
            return likeRewardMessage(language);
        case PaidReward::Kind::Share:
            return shareRewardMessage(language);
        case PaidReward::Kind::Install:
            return installRewardMessage(reward.title, language);
    }
    return std::nullopt;
}

}  // namespace

FreeCoinLayer::FreeCoinLayer() {
    g_open = this;
}

FreeCoinLayer::~FreeCoinLayer() {
    // A closed dialog gives up g_open before it is destroyed, so a newer one may already be
    // registered; the comparison keeps this destructor from clearing that one.
    if (g_open == this)
        g_open = nullptr;
}

bool FreeCoinLayer::isOpen() {
    return g_open != nullptr;
}

FreeCoinLayer* FreeCoinLayer::CreateLayer() {
    // Has to come before the creation, because the constructor overwrites g_open.
    if (isOpen())
        return nullptr;
    auto* layer = lark::createAutoreleased<FreeCoinLayer>();
    if (layer == nullptr)
        return nullptr;
    layer->InitLayer();
    return layer;
}

void FreeCoinLayer::InitLayer() {
    const std::string language = GameData::getInstance()->language;
    auto* backdrop = buttonAt(0, 0, "images/FreeCoinLayer/FreeCoinDlg.png",
                              "images/FreeCoinLayer/FreeCoinDlg.png", "",
                              handlerOf(this, &FreeCoinLayer::menuOnBtnNull));
    // When no sprite can be made for this language's title picture, the dialog simply goes without
    // one.
    if (auto* title = lark::Sprite::create("images/FreeCoinLayer/Title" + language + ".png")) {
        title->setPosition(fromCentre(0, 481));
        addChild(title, 2);
    }
    auto* close = buttonAt(267, 481, "images/FreeCoinLayer/MsgCloceBtn.png",
                           "images/FreeCoinLayer/MsgCloceBtn.png", "",
                           handlerOf(this, &FreeCoinLayer::menuOnBtnClose));
    likeButton = rewardButton(0, "LikeBtn", handlerOf(this, &FreeCoinLayer::menuOnBtnLike));
    shareButton = rewardButton(1, "ShareBtn", handlerOf(this, &FreeCoinLayer::menuOnBtnShare));
    for (int i = 0; i < kInstallRows; ++i) {
        const std::string name =
            "Project" + std::string(kRowTitles[static_cast<std::size_t>(i)]) + "Btn";
        // Capturing i by value gives each button its own install index. Like and share take rows 0
        // and 1, so install 0 sits in row 2.
        downloadButtons[static_cast<std::size_t>(i)] = rewardButton(
            i + 2, name, [this, i](lark::Ref* sender) { menuOnBtnDownload(sender, i); });
    }
    for (int r = 0; r < kRows; ++r) {
        auto* label = lark::Label::createWithSystemFont("", "", 30);
        label->setMaxWidth(kRowLabelWidth, kSmallestRowLabelSize);
        label->setPosition(fromCentre(165, static_cast<float>(370 - 114 * r)));
        label->setTextColor({0, 0, 0});
        label->setVisible(true);
        addChild(label, 2);
        rowLabels[static_cast<std::size_t>(r)] = label;
    }
    std::vector<lark::MenuItem*> items = {backdrop, close, likeButton, shareButton};
    items.insert(items.end(), downloadButtons.begin(), downloadButtons.end());
    auto* menu = lark::Menu::createWithArray(items);
    menu->setPosition(0, 0);
    addChild(menu, 1);
    // The menu takes one finger at a time; a second one on the dialog stays here too.
    takeTouchesOn(backdrop);
    // Back settles the rewards pressed so far, as the close button does.
    closeOnBack(this, [this] { menuOnBtnClose(nullptr); });
    // Comes last because it sets the state of the buttons and labels made above.
    RefreshBtnType();
}

lark::MenuItemImage* FreeCoinLayer::rowButton(int row) const {
    if (row == 0)
        return likeButton;
    if (row == 1)
        return shareButton;
    // Rows 2 to 6 map to installs 0 to 4. Nothing checks the range here, so callers must keep row
    // below kRows.
    return downloadButtons[static_cast<std::size_t>(row - 2)];
}

// Also drops both pending marks, so calling it between a press and the close would forget that
// like or share.
void FreeCoinLayer::RefreshBtnType() {
    sharePending = false;
    const std::int64_t now = calendar().epochSeconds();
    if (shareButton != nullptr)
        shareButton->setEnabled(isShareOpen(now, calendar()));
    likePending = 0;
    if (likeButton != nullptr)
        likeButton->setEnabled(!isLikePaid());
    for (int i = 0; i < kInstallRows; ++i) {
        if (auto* button = downloadButtons[static_cast<std::size_t>(i)])
            button->setEnabled(!isInstallPaid(kRowTitles[static_cast<std::size_t>(i)]));
    }
    const std::string& language = GameData::getInstance()->language;
    for (int r = 0; r < kRows; ++r) {
        lark::Label* label = rowLabels[static_cast<std::size_t>(r)];
        const lark::MenuItemImage* button = rowButton(r);
        // A row's text shows only while its button is enabled; a reward already taken leaves the
        // disabled picture alone.
        if (button != nullptr && button->isEnabled()) {
            label->setString(freeCoinRowLabel(language, r));
            label->setVisible(true);
        } else {
            label->setVisible(false);
        }
    }
}

int FreeCoinLayer::GetTime(const std::string& name) const {
    const std::tm local = calendar().localTime(calendar().epochSeconds());
    // std::tm counts years from 1900 and months from 0, so a tm_year of 100 becomes 2000 and a
    // tm_mon of 0 becomes 1.
    if (name == "year")
        return local.tm_year + 1900;
    if (name == "mon")
        return local.tm_mon + 1;
    if (name == "day")
        return local.tm_mday;
    if (name == "hour")
        return local.tm_hour;
    if (name == "min")
        return local.tm_min;
    if (name == "sec")
        return local.tm_sec;
    return 0;
}

void FreeCoinLayer::menuOnBtnNull(lark::Ref* /*sender*/) {}

void FreeCoinLayer::menuOnBtnLike(lark::Ref* /*sender*/) {
    lark::callHostVoid("LikeOnFB");
    likePending = 1;
}

// The share is only recorded when it is paid, at the close: a dialog that goes away
// unclosed must not use up the day's share.
void FreeCoinLayer::menuOnBtnShare(lark::Ref* /*sender*/) {
    lark::callHostVoid("ShareOnAndroid");
    sharePending = true;
}

void FreeCoinLayer::menuOnBtnDownload(lark::Ref* /*sender*/, int index) {
    // Guards the array access below; index 1, for example, calls "DownloadProjectAmberly".
    if (index < 0 || index >= kInstallRows)
        return;
    lark::callHostVoid("DownloadProject" +
                       std::string(kRowTitles[static_cast<std::size_t>(index)]));
}

void FreeCoinLayer::menuOnBtnClose(lark::Ref* /*sender*/) {
    const std::int64_t now = calendar().epochSeconds();
    FreeCoinClaim claim;
    claim.like = likePending == 1;
    claim.share = sharePending;
    // The marks are cleared once copied into the claim, so a second call to this handler cannot
    // claim the same press again.
    likePending = 0;
    sharePending = false;
    // A title paid once is not asked about again; any answer but 1 is asked again next time.
    for (const std::string_view title : kInstallTitles) {
        if (!isInstallPaid(title) && lark::callHostInt(installKey(title)) == 1)
            claim.installed.emplace_back(title);
    }
    // The callback holds its own copy of the language and does not use the dialog, so it stays
    // valid even if it runs after the dialog is gone.
    const std::string language = GameData::getInstance()->language;
    settleFreeCoins(claim, now, calendar(), [language](const std::vector<PaidReward>& paid) {
        for (const PaidReward& reward : paid) {
            if (const auto message = rewardMessage(reward, language))
                lark::showMessageBox(message->text, message->title);
        }
    });
    // Released here rather than left to the destructor, so a new dialog can open even while this
    // object still exists.
    if (g_open == this)
        g_open = nullptr;
    // Stays last: removal may drop the final reference to this layer, after which no member may be
    // touched.
    removeFromParentAndCleanup(true);
}

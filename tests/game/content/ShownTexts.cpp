#include "tests/game/content/ShownTexts.h"

#include <climits>
#include <optional>

namespace larktest {

namespace {

void add(std::vector<BoxText>& out, const std::optional<BoxText>& box) {
    if (box)
        out.push_back(*box);
}

// The boxes the code opens when its data is wrong: written for the developers, in TW.
constexpr std::string_view kErrorTexts[] = {
    "取得非正常方塊",     "ansMap出現不合的編號",           "從csv取得題目資料錯誤",
    "記錄與取得關卡不同", "關卡的方塊、目標或提示超過99個", "logicMap出現不合的編號",
    "取得玩家關卡錯誤",   "ZoneScene從csv取得題目資料錯誤", "StageScene從csv取得題目資料錯誤",
};

}  // namespace

std::vector<BoxText> messageBoxTexts(std::string_view language) {
    std::vector<BoxText> out;
    // The shop's packs, the video's reward, and what a host might pay at the extremes.
    for (const int coins : {300, 945, 1725, 3750, 13500, 60000, 20, 0, -1, INT_MAX, INT_MIN})
        add(out, purchaseMessage(coins, language));
    add(out, likeRewardMessage(language));
    add(out, shareRewardMessage(language));
    for (const char* title : {"Fennick", "Dunmere", "Amberly", "Bellwort", "Elsket", "Corvane"})
        add(out, installRewardMessage(title, language));
    add(out, storeMovedAsideMessage("/home/a-player-with-a-rather-long-name/.local/share/"
                                    "larkspan-cube/store.sqlite3.damaged-20270601-120000-2",
                                    language));
    add(out, cannotSaveMessage(language));
    add(out, notEnoughCoinsMessage(language));
    for (const std::string_view text : kErrorTexts)
        out.push_back({std::string(text), "錯誤"});
    return out;
}

std::vector<std::string> labelTexts(std::string_view language) {
    std::vector<std::string> out;
    for (int zone = 1; zone <= 3; ++zone)
        out.push_back(stageTitlePrefix(language, zone));
    for (int row = 0; row < 7; ++row)
        out.push_back(freeCoinRowLabel(language, row));
    out.push_back(eventNoticeText(language));
    out.push_back(rateRequestText(language));
    return out;
}

}  // namespace larktest

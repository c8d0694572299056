/*
 * Picks the player's texts from constant tables whose first index is the language. Each lookup
 * except the event notice turns the language code into that index through languageIndex, then
 * copies the words into new strings, joining in a number, title or path where the sentence needs
 * one. An unknown code ends in an empty string or no box, except for the saved-game-in-use box,
 * which then speaks all three languages. No state is kept between calls.
 */
#include "game/content/Texts.h"

#include <array>
#include <cstddef>
#include <utility>

namespace {

// This order is the first index of the word tables below: 0 for TW, 1 for CN, 2 for EN. Moving an
// entry here means moving the rows of each table with it.
constexpr std::array<std::string_view, 3> kLanguages = {"TW", "CN", "EN"};

/// The position of a language among the three; nothing for any other value.
std::optional<std::size_t> languageIndex(std::string_view language) {
    // The match is exact, so "en" or an empty string finds nothing.
    for (std::size_t i = 0; i < kLanguages.size(); ++i) {
        if (language == kLanguages[i])
            return i;
    }
    return std::nullopt;
}

// The number goes between before and after with no space added, so the English words carry their
// own: "Received " + 300 + " coins".
struct PurchaseWords {
    std::string_view before;
    std::string_view after;
    std::string_view title;
};

// Indexed by language, then by zone less one.
constexpr std::array<std::array<std::string_view, 3>, 3> kZoneNames = {{
    {"簡單:", "普通:", "困難:"},
    {"简单:", "普通:", "困难:"},
    {"EASY:", "NORMAL:", "HARD:"},
}};

constexpr std::array<PurchaseWords, 3> kPurchaseWords = {{
    {"恭喜獲得", "金幣", "訊息"},
    {"恭喜获得", "金币", "讯息"},
    {"Received ", " coins", "Message"},
}};

/// A free-coins row's label and its reward's box text, by language.
struct RowWords {
    std::string_view label;
    std::string_view reward;
};

// The second index is the free-coins row: 0 for like, 1 for share. The reward amounts are written
// into the sentences, so changing a reward means changing its words in all three languages.
constexpr std::array<std::array<RowWords, 2>, 3> kLikeAndShareWords = {{
    {{{"按讚", "粉絲團按讚, 恭喜獲得150金幣"}, {"每日分享", "分享遊戲給朋友, 恭喜獲得50金幣"}}},
    {{{"按赞", "粉丝团按赞, 恭喜获得150金币"}, {"每日分享", "分享游戏给朋友, 恭喜获得50金币"}}},
    {{{"Like", "Like our fan club and receive 150 coins"},
      {"Share", "You have received 50 coins for share on Facebook"}}},
}};

/// An install row's label, and the words around the title in its reward's box.
struct InstallWords {
    std::string_view label;
    std::string_view before;
    std::string_view after;
};

// The title sits mid-sentence in Chinese but ends the English one, which is why the last English
// part is empty.
constexpr std::array<InstallWords, 3> kInstallWords = {{
    {"下載", "下載", ", 恭喜獲得150金幣"},
    {"下载", "下载", ", 恭喜获得150金币"},
    {"Download", "You have received 150 coins for download ", ""},
}};

// The like and share rows, then five install rows.
constexpr int kFreeCoinRows = 7;

// Takes an index already found by languageIndex and does not check it. The title is borrowed from
// the purchase words.
std::optional<BoxText> messageIn(std::size_t language, std::string text) {
    return BoxText{std::move(text), std::string(kPurchaseWords[language].title)};
}

constexpr std::array<std::string_view, 3> kTitles = {"訊息", "讯息", "Message"};

// Each sentence ends in a colon because the file's path is appended straight after it.
constexpr std::array<std::string_view, 3> kMovedAside = {
    "存檔已損壞，已重新開始。舊存檔移至：",
    "存档已损坏，已重新开始。旧存档移至：",
    "The saved game was damaged, so a new one was started. The old file was moved to: ",
};

constexpr std::array<std::string_view, 3> kInUse = {
    "存檔正被另一個程式使用，等它放開，遊戲就會讀出存檔接著玩。",
    "存档正被另一个程序使用，等它放开，游戏就会读出存档接着玩。",
    "The saved game is in use by another program. Once it is free, the game reads it and goes "
    "on.",
};

constexpr std::array<std::string_view, 3> kCannotSave = {
    "無法儲存進度，現在的進度可能不會保留。",
    "无法保存进度，现在的进度可能不会保留。",
    "Progress cannot be saved. What you do now may not be kept.",
};

struct BoxWords {
    std::string_view text;
    std::string_view title;
};

constexpr std::array<BoxWords, 3> kNotEnoughCoins = {{
    {"金幣不足", "訊息"},
    {"金币不足", "讯息"},
    {"Not enough coins", "Message"},
}};

constexpr std::array<std::string_view, 3> kRateRequest = {
    "如果覺得遊戲有趣, 請給我們一個好評, 祝您遊戲愉快",
    "如果觉得游戏有趣, 请给我们一个好评, 祝您游戏愉快",
    "Please give up a praise if you have fun, thank you.",
};

}  // namespace

std::string stageTitlePrefix(std::string_view language, int zone) {
    const auto index = languageIndex(language);
    // The zone is checked before the subtraction below: zone 0 would otherwise wrap round to a
    // huge unsigned index. With "CN" and zone 3 the lookup is [1][2], "困难:".
    if (!index || zone < 1 || zone > 3)
        return {};
    return std::string(kZoneNames[*index][static_cast<std::size_t>(zone - 1)]);
}

std::optional<BoxText> purchaseMessage(int coins, std::string_view language) {
    const auto index = languageIndex(language);
    if (!index)
        return std::nullopt;
    const PurchaseWords& words = kPurchaseWords[*index];
    return BoxText{std::string(words.before) + std::to_string(coins) + std::string(words.after),
                   std::string(words.title)};
}

std::string freeCoinRowLabel(std::string_view language, int row) {
    const auto index = languageIndex(language);
    if (!index || row < 0 || row >= kFreeCoinRows)
        return {};
    // Rows 0 and 1 have labels of their own; rows 2 to 6 share the install label, so row 4 in
    // English reads "Download".
    if (row < 2)
        return std::string(kLikeAndShareWords[*index][static_cast<std::size_t>(row)].label);
    return std::string(kInstallWords[*index].label);
}

std::optional<BoxText> likeRewardMessage(std::string_view language) {
    const auto index = languageIndex(language);
    if (!index)
        return std::nullopt;
    return messageIn(*index, std::string(kLikeAndShareWords[*index][0].reward));
}

std::optional<BoxText> shareRewardMessage(std::string_view language) {
    const auto index = languageIndex(language);
    if (!index)
        return std::nullopt;
    return messageIn(*index, std::string(kLikeAndShareWords[*index][1].reward));
}

std::optional<BoxText> installRewardMessage(std::string_view title, std::string_view language) {
    const auto index = languageIndex(language);
    if (!index)
        return std::nullopt;
    // For "Fennick" in English this gives "You have received 150 coins for download Fennick".
    const InstallWords& words = kInstallWords[*index];
    return messageIn(*index,
                     std::string(words.before) + std::string(title) + std::string(words.after));
}

std::optional<BoxText> storeMovedAsideMessage(const std::string& path, std::string_view language) {
    const auto index = languageIndex(language);
    if (!index)
        return std::nullopt;
    return BoxText{std::string(kMovedAside[*index]) + path, std::string(kTitles[*index])};
}

std::optional<BoxText> cannotSaveMessage(std::string_view language) {
    const auto index = languageIndex(language);
    if (!index)
        return std::nullopt;
    return BoxText{std::string(kCannotSave[*index]), std::string(kTitles[*index])};
}

BoxText storeInUseMessage(std::string_view language) {
    // Returns a plain BoxText, not an optional, so the caller has a box to show even before the
    // language is known.
    if (const auto index = languageIndex(language))
        return BoxText{std::string(kInUse[*index]), std::string(kTitles[*index])};
    BoxText all;
    for (std::size_t i = 0; i < kLanguages.size(); ++i) {
        // Separators go before each entry but the first, giving one sentence to a line and the
        // title "訊息 / 讯息 / Message".
        if (i > 0) {
            all.text += "\n";
            all.title += " / ";
        }
        all.text += kInUse[i];
        all.title += kTitles[i];
    }
    return all;
}

std::string eventNoticeText(std::string_view language) {
    if (language != "TW")
        return {};
    // Four line breaks make five lines; the box's layout depends on them.
    return "「小雲雀特展」\n1月28日至3月20日\n於松雲藝文館\n盛大展出，\n歡迎大家一起來玩！";
}

std::optional<BoxText> notEnoughCoinsMessage(std::string_view language) {
    const auto index = languageIndex(language);
    if (!index)
        return std::nullopt;
    const BoxWords& words = kNotEnoughCoins[*index];
    return BoxText{std::string(words.text), std::string(words.title)};
}

std::string rateRequestText(std::string_view language) {
    const auto index = languageIndex(language);
    return index ? std::string(kRateRequest[*index]) : std::string();
}

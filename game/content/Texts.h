#pragma once

/// The player-facing texts that follow the language, in traditional Chinese ("TW"),
/// simplified Chinese ("CN") and English ("EN"). A language is tested against the three
/// codes in that order; any other value selects no text.

#include <optional>
#include <string>
#include <string_view>

/// A message box's text and title.
struct BoxText {
    std::string text;
    std::string title;
};

/// The zone's name before a stage number, such as "EASY:"; "" for another language or zone.
std::string stageTitlePrefix(std::string_view language, int zone);

/// The box that confirms a purchase of `coins`; none for another language.
std::optional<BoxText> purchaseMessage(int coins, std::string_view language);

/// The label beside a free-coins row (0 like, 1 share, 2 to 6 installs); "" for another
/// language or row.
std::string freeCoinRowLabel(std::string_view language, int row);

/// The box for the fan-page reward; none for another language.
std::optional<BoxText> likeRewardMessage(std::string_view language);
/// The box for the daily share reward; none for another language.
std::optional<BoxText> shareRewardMessage(std::string_view language);
/// The box for the install reward of a title such as "Fennick"; none for another language.
std::optional<BoxText> installRewardMessage(std::string_view title, std::string_view language);

/// The box that says a damaged saved game was moved to `path` and a new one started.
std::optional<BoxText> storeMovedAsideMessage(const std::string& path, std::string_view language);

/// The box that says progress cannot be saved.
std::optional<BoxText> cannotSaveMessage(std::string_view language);

/// The box that says another program holds the saved game and the game goes on once it is
/// free. In all three languages for any other value: the language is kept in the saved game.
BoxText storeInUseMessage(std::string_view language);

/// The zone screen's event notice, laid out in lines for its box; "" for every language but
/// "TW" (the event is in Taiwan).
std::string eventNoticeText(std::string_view language);

/// The box shown when the player has too few coins for a hint; none for another language.
std::optional<BoxText> notEnoughCoinsMessage(std::string_view language);

/// The rate dialog's request in words, for when its picture is missing; "" for another
/// language.
std::string rateRequestText(std::string_view language);

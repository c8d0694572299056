#pragma once

// Every text the game shows, in each language: the boxes it opens and the words on its
// labels, with the values they are shown with.

#include <string>
#include <string_view>
#include <vector>

#include "game/content/Texts.h"

namespace larktest {

/// The languages the game is played in.
inline constexpr std::string_view kLanguages[] = {"TW", "CN", "EN"};

/// Every message box the game may open in this language, with each value it is opened with
/// (purchases of every pack and the extremes, every title, a long moved-aside path), and the
/// error boxes of the code, which are the same in every language.
std::vector<BoxText> messageBoxTexts(std::string_view language);

/// The boxes the desktop host opens, read from its source: the same in every language, as
/// each holds its English and both Chinese texts, and titled alike.
std::vector<BoxText> hostMessageBoxTexts();

/// Every text of a label that follows the language.
std::vector<std::string> labelTexts(std::string_view language);

}  // namespace larktest

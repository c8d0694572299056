#pragma once

/// The player's language as stored, read the way the title screen reads it, and the first
/// run's choice of it from the desktop's locale.

#include <string>
#include <string_view>

/// The stored "Language": "TW", "CN" or "EN". A missing key, or any other stored value, is
/// read as "TW", so every language-dependent text and picture exists.
std::string readStoredLanguage();
/// Loads the stored language into the player record on the first call of a run (while the
/// record still says "NONE"); later calls leave it as the screens set it.
void loadLanguageOnce();

/// The language a locale asks for, from the values of LC_ALL, LC_MESSAGES and LANG ("" for
/// one that is unset): the first that is not empty decides. Traditional Chinese (zh_TW, zh_HK,
/// zh_MO, zh_Hant) is "TW", simplified (zh_CN, zh_SG, zh_Hans, plain zh) "CN", in any case,
/// with "-" or "_", an encoding or a modifier; anything else "EN".
std::string languageForLocale(std::string_view lcAll, std::string_view lcMessages,
                              std::string_view lang);
/// Stores `language` as the player's when no language is stored yet (the first run); a
/// stored one stays.
void storeFirstLanguage(const std::string& language);

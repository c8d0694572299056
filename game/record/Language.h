#pragma once

/// The player's language as stored, read the way the title screen reads it.

#include <string>

/// The stored "Language": "TW", "CN" or "EN". A missing key, or any other stored value, is
/// read as "TW", so every language-dependent text and picture exists.
std::string readStoredLanguage();
/// Loads the stored language into the player record on the first call of a run (while the
/// record still says "NONE"); later calls leave it as the screens set it.
void loadLanguageOnce();

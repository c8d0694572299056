/*
 * Reads and stores the player's language code and derives a first one from the desktop's locale.
 * Stored values are checked on reading, and loadLanguageOnce copies the result into GameData for
 * the run.
 */
#include "game/record/Language.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "engine/services/KeyValueStore.h"
#include "game/record/GameData.h"

namespace {

constexpr const char* kKey = "Language";

/// The locale's language, script and region, lower case: "zh_Hant_TW.UTF-8@x" gives
/// {"zh", "hant", "tw"}.
std::vector<std::string> localeParts(std::string_view locale) {
    // Without an encoding or modifier the search gives npos, and substr then keeps the whole text.
    locale = locale.substr(0, locale.find_first_of(".@"));
    // Starts with one empty part, so parts[0] exists for any input, even ".UTF-8".
    std::vector<std::string> parts(1);
    for (const char c : locale) {
        if (c == '_' || c == '-') {
            parts.emplace_back();
        } else {
            // std::tolower is undefined for negative values other than EOF, which a plain char may
            // hold, hence the unsigned cast.
            parts.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return parts;
}

bool isOneOf(const std::string& part, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), part) != names.end();
}

}  // namespace

std::string readStoredLanguage() {
    std::string language = lark::KeyValueStore::getInstance().getStringForKey(kKey, "TW");
    if (language != "TW" && language != "CN" && language != "EN")
        language = "TW";
    return language;
}

void loadLanguageOnce() {
    GameData* data = GameData::getInstance();
    if (data->language == "NONE")
        data->language = readStoredLanguage();
}

std::string languageForLocale(std::string_view lcAll, std::string_view lcMessages,
                              std::string_view lang) {
    const std::array<std::string_view, 3> variables = {lcAll, lcMessages, lang};
    const auto chosen = std::find_if(variables.begin(), variables.end(),
                                     [](std::string_view value) { return !value.empty(); });
    if (chosen == variables.end())
        return "EN";
    const std::vector<std::string> parts = localeParts(*chosen);
    if (parts[0] != "zh")
        return "EN";
    if (parts.size() == 1)
        return "CN";
    // A script, where one is named, decides before the region.
    const std::string& next = parts[1];
    // Only the second part is looked at: "zh_Hans_HK" stops at "hans" and gives "CN", despite its
    // region.
    if (isOneOf(next, {"hant", "tw", "hk", "mo"}))
        return "TW";
    if (isOneOf(next, {"hans", "cn", "sg"}))
        return "CN";
    return "EN";
}

void storeFirstLanguage(const std::string& language) {
    auto& store = lark::KeyValueStore::getInstance();
    // An empty default marks the missing key, which readStoredLanguage would hide behind "TW".
    if (!store.getStringForKey(kKey, "").empty())
        return;
    store.setStringForKey(kKey, language);
    store.flush();
}

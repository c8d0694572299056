#include "game/record/Language.h"

#include "engine/services/KeyValueStore.h"
#include "game/record/GameData.h"

std::string readStoredLanguage() {
    std::string language = lark::KeyValueStore::getInstance().getStringForKey("Language", "TW");
    if (language != "TW" && language != "CN" && language != "EN")
        language = "TW";
    return language;
}

void loadLanguageOnce() {
    GameData* data = GameData::getInstance();
    if (data->language == "NONE")
        data->language = readStoredLanguage();
}

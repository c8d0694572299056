// The stored language as the title screen reads it: only TW, CN and EN have texts and
// pictures, so anything else stored reads as TW. A first run takes the desktop's locale.
#include "game/record/Language.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/services/KeyValueStore.h"
#include "game/record/GameData.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StoredOnDisk.h"

namespace {

class LanguageTest : public larktest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameData::getInstance()->resetRunFields();
    }
    static void store(const std::string& language) {
        lark::KeyValueStore::getInstance().setStringForKey("Language", language);
        lark::KeyValueStore::getInstance().flush();
    }
};

TEST_F(LanguageTest, AnythingButTheThreeCodesReadsAsTraditionalChinese) {
    const struct {
        std::optional<std::string> stored;  // nothing: the key was never written
        const char* read;
    } cases[] = {{std::nullopt, "TW"}, {"TW", "TW"}, {"CN", "CN"},   {"EN", "EN"}, {"FR", "TW"},
                 {"", "TW"},           {"en", "TW"}, {"NONE", "TW"}, {"EN ", "TW"}};
    for (const auto& c : cases) {
        if (c.stored)
            store(*c.stored);
        EXPECT_EQ(readStoredLanguage(), c.read) << c.stored.value_or("(missing)");
    }
}

TEST_F(LanguageTest, LoadsOncePerRunIntoTheRecord) {
    store("FR");
    loadLanguageOnce();
    EXPECT_EQ(GameData::getInstance()->language, "TW");
    store("EN");
    GameData::getInstance()->language = "CN";  // as the settings dialog would set it
    loadLanguageOnce();
    EXPECT_EQ(GameData::getInstance()->language, "CN");
}

TEST(LocaleLanguageTest, TheFirstLocaleVariableSetDecidesTraditionalSimplifiedOrEnglish) {
    const struct {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* language;
    } cases[] = {
        // Traditional: Taiwan, Hong Kong, Macau and the Hant script, any case or spelling.
        {"", "", "zh_TW.UTF-8", "TW"},
        {"", "", "zh_TW", "TW"},
        {"", "", "zh_HK.UTF-8", "TW"},
        {"", "", "zh_MO", "TW"},
        {"", "", "zh_Hant", "TW"},
        {"", "", "zh-Hant", "TW"},
        {"", "", "zh_Hant_TW", "TW"},
        {"", "", "zh-Hant-HK.UTF-8", "TW"},
        {"", "", "ZH_tw.utf8", "TW"},
        {"", "", "zh_TW@euro", "TW"},
        {"", "", "zh_TW.Big5@modifier", "TW"},
        // Simplified: China, Singapore, the Hans script and plain zh.
        {"", "", "zh_CN.UTF-8", "CN"},
        {"", "", "zh_CN.GB18030", "CN"},
        {"", "", "zh_SG", "CN"},
        {"", "", "zh_Hans", "CN"},
        {"", "", "zh-Hans-CN", "CN"},
        {"", "", "zh", "CN"},
        {"", "", "zh.UTF-8", "CN"},
        {"", "", "ZH", "CN"},
        // Everything else.
        {"", "", "en_US.UTF-8", "EN"},
        {"", "", "ja_JP.UTF-8", "EN"},
        {"", "", "C", "EN"},
        {"", "", "C.UTF-8", "EN"},
        {"", "", "POSIX", "EN"},
        {"", "", "", "EN"},
        {"", "", "zh_US", "EN"},
        {"", "", "zh_TWN", "EN"},
        {"", "", "zhx_TW", "EN"},
        {"", "", "en_TW.UTF-8", "EN"},
        {"", "", "_TW", "EN"},
        // The first one set and not empty wins: LC_ALL, then LC_MESSAGES, then LANG.
        {"zh_TW.UTF-8", "zh_CN.UTF-8", "en_US.UTF-8", "TW"},
        {"en_US.UTF-8", "zh_TW.UTF-8", "zh_TW.UTF-8", "EN"},
        {"C", "", "zh_TW.UTF-8", "EN"},
        {"", "zh_CN.UTF-8", "zh_TW.UTF-8", "CN"},
        {"", "en_GB", "zh_TW.UTF-8", "EN"},
        {"", "", "zh_HK", "TW"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(languageForLocale(c.lcAll, c.lcMessages, c.lang), c.language)
            << "LC_ALL=" << c.lcAll << " LC_MESSAGES=" << c.lcMessages << " LANG=" << c.lang;
    }
}

TEST_F(LanguageTest, AFirstRunStoresTheLocalesLanguageAndAStoredOneWins) {
    ASSERT_EQ(larktest::readStoredRow(dataDir(), "Language").type, "missing");
    storeFirstLanguage("CN");
    EXPECT_EQ(larktest::readStoredRow(dataDir(), "Language"), (larktest::StoredRow{"text", "CN"}));
    loadLanguageOnce();
    EXPECT_EQ(GameData::getInstance()->language, "CN");

    // A later run on a desktop in another language keeps what is stored, even a value no
    // language has (it reads as TW, as before).
    for (const char* stored : {"EN", "TW", "FR"}) {
        store(stored);
        storeFirstLanguage("CN");
        EXPECT_EQ(larktest::readStoredRow(dataDir(), "Language"),
                  (larktest::StoredRow{"text", stored}));
    }
}

}  // namespace

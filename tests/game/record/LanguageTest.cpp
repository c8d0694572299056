// The stored language as the title screen reads it: only TW, CN and EN have texts and
// pictures, so anything else stored reads as TW.
#include "game/record/Language.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/services/KeyValueStore.h"
#include "game/record/GameData.h"
#include "tests/support/EngineTest.h"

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

}  // namespace

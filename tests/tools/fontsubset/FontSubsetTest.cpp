/*
 * Checks that the font subset built for the web page has a glyph for the characters the program
 * shows. Three collectors, gameTexts, hostTexts and errorBoxTexts, return pairs of a label and a
 * text, taken from the game's message functions, from a script and from C++ sources. The fixture
 * opens the font with FreeType, splits each text into code points and reports the label of a text
 * that has a character without a glyph. The last test looks at the opposite risk, a subset that
 * has grown too large.
 */
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/services/Utf8.h"
#include "game/content/Texts.h"

namespace {

// The font is read from the build tree, so it must have been built before these tests run.
constexpr const char* kSubset = LARKSPAN_BINARY_DIR "/web-fonts/CJK-subset.ttf";
const std::vector<std::string> kLanguages = {"TW", "CN", "EN", ""};

// A file that cannot be opened gives an empty string, not an error; the minimum counts in the
// tests are what can reveal it.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Code points of UTF-8 text, read apart from the engine's decoder.
std::vector<char32_t> codePoints(const std::string& text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 2, 3 or 4
        // bytes. For "…", bytes E2 80 A6, the value goes from 2 to 0x80 to 0x2026.
        char32_t cp = length == 1 ? byte : byte & (0x3F >> (length - 1));
        // The second bound keeps a sequence cut off at the end of the text from reading past it.
        for (int k = 1; k < length && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += length;
    }
    return out;
}

/// Every text the game can put in a label or a box, with what it says.
std::vector<std::pair<std::string, std::string>> gameTexts() {
    std::vector<std::pair<std::string, std::string>> texts;
    const auto add = [&texts](const std::string& what, const std::string& text) {
        texts.emplace_back(what, text);
    };
    // An empty optional stands for no box and adds nothing. A plain BoxText, such as inUse below,
    // converts to a filled optional.
    const auto addBox = [&add](const std::string& what, const std::optional<BoxText>& box) {
        if (box) {
            add(what + " text", box->text);
            add(what + " title", box->title);
        }
    };
    for (const std::string& language : kLanguages) {
        const std::string in = " in '" + language + "'";
        for (int zone = 1; zone <= 3; ++zone)
            add("stage title" + in, stageTitlePrefix(language, zone) + "100");
        // Every pack, the video's reward, the rewards of the free coins, and the int limits.
        for (const int coins : {300, 945, 1725, 3750, 13500, 60000, 20, 50, 150, 2147483647})
            addBox("purchase of " + std::to_string(coins) + in, purchaseMessage(coins, language));
        for (int row = 0; row < 7; ++row)
            add("free-coin row " + std::to_string(row) + in, freeCoinRowLabel(language, row));
        addBox("like reward" + in, likeRewardMessage(language));
        addBox("share reward" + in, shareRewardMessage(language));
        for (const char* title :
             {"Amberly", "Bellwort", "Corvane", "Dunmere", "Elsket", "Fennick"}) {
            addBox(std::string("install reward of ") + title + in,
                   installRewardMessage(title, language));
        }
        addBox("moved aside" + in,
               storeMovedAsideMessage("/data/store.sqlite3.damaged-20261226-115959-2", language));
        addBox("cannot save" + in, cannotSaveMessage(language));
        const BoxText inUse = storeInUseMessage(language);
        addBox("in use" + in, inUse);
        add("event notice" + in, eventNoticeText(language));
        addBox("not enough coins" + in, notEnoughCoinsMessage(language));
        add("rate request" + in, rateRequestText(language));
    }
    // The engine's own words, a cut text's ellipsis, what replaces bad bytes, balances.
    for (const std::string text : {"OK", "Loading...", "…", "\xEF\xBF\xBD", "-0123456789"})
        add("engine text", text);
    return texts;
}

/// The page host's texts: the JSON object in web/host-texts.js.
std::vector<std::pair<std::string, std::string>> hostTexts() {
    std::vector<std::pair<std::string, std::string>> texts;
    const std::string file = readFile(LARKSPAN_SOURCE_DIR "/web/host-texts.js");
    // Group 1 is the key and group 2 the string body, in which a backslash takes the next
    // character with it, so an escaped quote does not end the text.
    const std::regex entry(R"re("(\w+)": "((?:[^"\\]|\\.)*)")re");
    for (auto it = std::sregex_iterator(file.begin(), file.end(), entry);
         it != std::sregex_iterator(); ++it) {
        std::string text = (*it)[2];
        // Only the \n escape is decoded. Left alone, its backslash would be looked up as a
        // character to draw; as a real newline it is below 0x20 and missing() skips it.
        for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n"))
            text.replace(at, 2, "\n");
        texts.emplace_back("host text " + (*it)[1].str(), text);
    }
    return texts;
}

/// The boxes the game's screens show when their data is wrong, as written in their calls.
std::vector<std::pair<std::string, std::string>> errorBoxTexts() {
    std::vector<std::pair<std::string, std::string>> texts;
    // Matches only calls whose two arguments are plain string literals parted by a comma and one
    // space; a call with a computed argument or a line break between them is not collected.
    const std::regex call(R"re(showMessageBox\("([^"]*)", "([^"]*)"\))re");
    for (const char* file :
         {"game/play/SpriteCube.cpp", "game/play/BoardInput.cpp", "game/play/Hints.cpp",
          "game/play/GameScene.cpp", "game/record/GameData.cpp", "game/screens/ZoneScene.cpp",
          "game/screens/StageScene.cpp"}) {
        const std::string source = readFile(std::string(LARKSPAN_SOURCE_DIR "/") + file);
        for (auto it = std::sregex_iterator(source.begin(), source.end(), call);
             it != std::sregex_iterator(); ++it) {
            texts.emplace_back(std::string(file) + " box", (*it)[1].str());
            texts.emplace_back(std::string(file) + " box title", (*it)[2].str());
        }
    }
    return texts;
}

class FontSubsetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(FT_Init_FreeType(&library_), 0);
        ASSERT_EQ(FT_New_Face(library_, kSubset, 0, &face_), 0) << kSubset;
    }
    void TearDown() override {
        // TearDown also runs after a failed SetUp, when there may be no face. The face goes first
        // because FT_Done_FreeType releases the library's remaining faces itself.
        if (face_ != nullptr)
            FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    /// The characters of `text` the subset has no glyph for, as code points.
    std::string missing(const std::string& text) const {
        std::string out;
        for (const char32_t cp : codePoints(text)) {
            // Glyph index 0 is FreeType's answer for a character the font does not map. Control
            // characters such as newline are not drawn, so they need no glyph.
            if (cp >= 0x20 && FT_Get_Char_Index(face_, cp) == 0)
                out += "U+" + std::to_string(static_cast<unsigned>(cp)) + " ";
        }
        return out;
    }
    void expectAllCovered(const std::vector<std::pair<std::string, std::string>>& texts) const {
        // Without this, an empty list would pass by checking nothing.
        ASSERT_FALSE(texts.empty());
        for (const auto& [what, text] : texts)
            EXPECT_EQ(missing(text), "") << what << ": " << text;
    }

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

TEST_F(FontSubsetTest, EveryTextOfTheGameInEveryLanguageHasItsGlyphs) {
    const auto texts = gameTexts();
    // With every optional box filled, a language gives 56 entries, so four languages and the five
    // engine texts make 229; the bound leaves room for boxes that do not exist.
    EXPECT_GT(texts.size(), 150u);
    expectAllCovered(texts);
}

TEST_F(FontSubsetTest, ThePageHostsOwnTextsHaveTheirGlyphs) {
    const auto texts = hostTexts();
    EXPECT_GE(texts.size(), 4u);
    expectAllCovered(texts);
}

TEST_F(FontSubsetTest, TheScreensErrorBoxesHaveTheirGlyphs) {
    const auto texts = errorBoxTexts();
    // Each matched call adds a text and a title, so this asks for at least ten calls.
    EXPECT_GE(texts.size(), 20u);
    expectAllCovered(texts);
}

TEST_F(FontSubsetTest, TheSubsetHoldsTheTextsAndLittleElse) {
    // Ideographs the texts never use stay out: the page ships a few dozen kilobytes, not the
    // system font's five megabytes.
    for (const char* unused : {"龍", "鬱", "爨", "齉"})
        EXPECT_NE(missing(unused), "") << unused;
    EXPECT_LT(face_->num_glyphs, 600);
}

}  // namespace

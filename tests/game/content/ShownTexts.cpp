/*
 * Gathers the texts that the content tests loop over, so that those tests need no lists of their
 * own. Box and label texts come from calling the game's text functions with chosen values, while
 * the host's boxes are parsed out of its Java source with two regular expressions: one finds the
 * constants, the other the literals inside each. Nothing is kept between calls except the compiled
 * expressions, and the host's source is read again each time.
 */
#include "tests/game/content/ShownTexts.h"

#include <climits>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>

namespace larktest {

namespace {

// An empty optional means no box in that language, so it is skipped and the list just gets
// shorter.
void add(std::vector<BoxText>& out, const std::optional<BoxText>& box) {
    if (box)
        out.push_back(*box);
}

// The boxes the code opens when its data is wrong: written for the developers, in TW.
constexpr std::string_view kErrorTexts[] = {
    "取得非正常方塊",     "ansMap出現不合的編號",           "從csv取得題目資料錯誤",
    "記錄與取得關卡不同", "關卡的方塊、目標或提示超過99個", "logicMap出現不合的編號",
    "取得玩家關卡錯誤",   "ZoneScene從csv取得題目資料錯誤", "StageScene從csv取得題目資料錯誤",
};

/// The text of a Java string expression of literals joined with "+".
std::string javaString(const std::string& expression) {
    // Group 1 is what lies between the quotes. A backslash and the character after it are matched
    // as a pair, so an escaped quote does not end the literal.
    static const std::regex kLiteral(R"re("((?:[^"\\]|\\.)*)")re");
    std::string out;
    for (auto it = std::sregex_iterator(expression.begin(), expression.end(), kLiteral);
         it != std::sregex_iterator(); ++it) {
        const std::string literal = (*it)[1];
        for (std::size_t i = 0; i < literal.size(); ++i) {
            if (literal[i] == '\\' && i + 1 < literal.size()) {
                const char escaped = literal[++i];
                // Only \n becomes another character; any other escape yields the character after
                // the backslash, so \" gives a plain quote.
                out += escaped == 'n' ? '\n' : escaped;
            } else {
                out += literal[i];
            }
        }
    }
    return out;
}

}  // namespace

std::vector<BoxText> messageBoxTexts(std::string_view language) {
    std::vector<BoxText> out;
    // The shop's packs, the video's reward, and what a host might pay at the extremes.
    for (const int coins : {300, 945, 1725, 3750, 13500, 60000, 20, 0, -1, INT_MAX, INT_MIN})
        add(out, purchaseMessage(coins, language));
    add(out, likeRewardMessage(language));
    add(out, shareRewardMessage(language));
    for (const char* title : {"Fennick", "Dunmere", "Amberly", "Bellwort", "Elsket", "Corvane"})
        add(out, installRewardMessage(title, language));
    add(out, storeMovedAsideMessage("/home/a-player-with-a-rather-long-name/.local/share/"
                                    "larkspan-cube/store.sqlite3.damaged-20270601-120000-2",
                                    language));
    add(out, cannotSaveMessage(language));
    add(out, notEnoughCoinsMessage(language));
    for (const std::string_view text : kErrorTexts)
        out.push_back({std::string(text), "錯誤"});
    return out;
}

std::vector<BoxText> hostMessageBoxTexts() {
    // If the file cannot be opened, the source stays empty, no constant matches and the result is
    // an empty list; the minimum of three in MessageBoxTextsTest notices that.
    std::ifstream file(LARKSPAN_SOURCE_DIR "/host/src/org/larkspan/cube/HostTexts.java");
    std::stringstream java;
    java << file.rdbuf();
    const std::string source = java.str();
    // The value runs to the first semicolon and may span several lines, as Java texts joined with
    // "+" do.
    static const std::regex kConstant(R"(static final String (\w+) = ([^;]*);)");
    // Sorted by constant name, so the boxes come out in that order and not in the order of the
    // source.
    std::map<std::string, std::string> texts;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), kConstant);
         it != std::sregex_iterator(); ++it) {
        texts[(*it)[1]] = javaString((*it)[2]);
    }
    const std::string title = texts["TITLE"];
    std::vector<BoxText> out;
    for (const auto& [name, text] : texts) {
        if (name != "TITLE")
            out.push_back({text, title});
    }
    return out;
}

std::vector<std::string> labelTexts(std::string_view language) {
    std::vector<std::string> out;
    // Zones 1 to 3 and rows 0 to 6 are the values that have a text; TextsTest checks that those
    // just outside give an empty string.
    for (int zone = 1; zone <= 3; ++zone)
        out.push_back(stageTitlePrefix(language, zone));
    for (int row = 0; row < 7; ++row)
        out.push_back(freeCoinRowLabel(language, row));
    out.push_back(eventNoticeText(language));
    out.push_back(rateRequestText(language));
    return out;
}

}  // namespace larktest

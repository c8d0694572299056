// The texts that follow the language, chosen by testing TW, CN and EN in that order.
#include "game/content/Texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "tests/game/content/ShownTexts.h"

namespace {

// One call and what it must return. When the text is null the title is not read.
struct MessageCase {
    const char* language;
    int coins;
    const char* text;  // null: no box
    const char* title;
};

// The code must match exactly: "tw" and the empty string get no box, just as an unknown language
// does. There is no fallback to another language.
TEST(TextsTest, PurchaseMessageTextAndTitleFollowTheLanguage) {
    const MessageCase cases[] = {
        {"TW", 945, "恭喜獲得945金幣", "訊息"},
        {"TW", 300, "恭喜獲得300金幣", "訊息"},
        {"CN", 1725, "恭喜获得1725金币", "讯息"},
        {"EN", 60000, "Received 60000 coins", "Message"},
        {"EN", 300, "Received 300 coins", "Message"},
        {"NONE", 300, nullptr, nullptr},
        {"tw", 300, nullptr, nullptr},
        {"", 300, nullptr, nullptr},
    };
    for (const MessageCase& c : cases) {
        const auto message = purchaseMessage(c.coins, c.language);
        if (c.text == nullptr) {
            EXPECT_FALSE(message) << c.language;
            // Skips the checks below, which would read through an empty optional.
            continue;
        }
        ASSERT_TRUE(message) << c.language;
        EXPECT_EQ(message->text, c.text);
        EXPECT_EQ(message->title, c.title);
    }
}

// Here an unknown language or zone gives an empty string, not an empty optional as the boxes do.
// Zones 0 and 4 lie just outside the range 1 to 3.
TEST(TextsTest, StageTitlePrefixFollowsLanguageAndZone) {
    const struct {
        const char* language;
        int zone;
        const char* prefix;
    } cases[] = {
        {"TW", 1, "簡單:"},   {"TW", 3, "困難:"}, {"CN", 1, "简单:"}, {"CN", 2, "普通:"},
        {"EN", 2, "NORMAL:"}, {"EN", 3, "HARD:"}, {"EN", 0, ""},      {"EN", 4, ""},
        {"NONE", 1, ""},      {"en", 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stageTitlePrefix(c.language, c.zone), c.prefix) << c.language << c.zone;
}

// Rows 0 and 1 have labels of their own, while the rows sampled from 2 to 6 share the download
// label. Rows -1 and 7 test both ends of the range, and "en" shows that case matters here too.
TEST(TextsTest, FreeCoinRowLabelsFollowTheLanguageAndRow) {
    const struct {
        const char* language;
        int row;
        const char* label;
    } cases[] = {
        {"TW", 0, "按讚"},     {"CN", 0, "按赞"},  {"EN", 0, "Like"}, {"TW", 1, "每日分享"},
        {"CN", 1, "每日分享"}, {"EN", 1, "Share"}, {"TW", 2, "下載"}, {"CN", 4, "下载"},
        {"EN", 6, "Download"}, {"EN", 7, ""},      {"EN", -1, ""},    {"NONE", 0, ""},
        {"en", 2, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(freeCoinRowLabel(c.language, c.row), c.label) << c.language << c.row;
}

// The three functions take different arguments, so the table holds their results instead of their
// inputs. The calls are made while the table is built, and the loop only compares.
TEST(TextsTest, FreeCoinRewardBoxesFollowTheLanguage) {
    struct Case {
        std::optional<BoxText> message;
        const char* text;  // null: no box
        const char* title;
    };
    const Case cases[] = {
        {likeRewardMessage("TW"), "粉絲團按讚, 恭喜獲得150金幣", "訊息"},
        {likeRewardMessage("CN"), "粉丝团按赞, 恭喜获得150金币", "讯息"},
        {likeRewardMessage("EN"), "Like our fan club and receive 150 coins", "Message"},
        {shareRewardMessage("TW"), "分享遊戲給朋友, 恭喜獲得50金幣", "訊息"},
        {shareRewardMessage("CN"), "分享游戏给朋友, 恭喜获得50金币", "讯息"},
        {shareRewardMessage("EN"), "You have received 50 coins for share on Facebook", "Message"},
        {installRewardMessage("Fennick", "TW"), "下載Fennick, 恭喜獲得150金幣", "訊息"},
        {installRewardMessage("Corvane", "CN"), "下载Corvane, 恭喜获得150金币", "讯息"},
        {installRewardMessage("Dunmere", "EN"), "You have received 150 coins for download Dunmere",
         "Message"},
        {likeRewardMessage("NONE"), nullptr, nullptr},
        {shareRewardMessage("cn"), nullptr, nullptr},
        {installRewardMessage("Elsket", ""), nullptr, nullptr},
    };
    for (const Case& c : cases) {
        if (c.text == nullptr) {
            EXPECT_FALSE(c.message);
            continue;
        }
        ASSERT_TRUE(c.message) << c.text;
        EXPECT_EQ(c.message->text, c.text);
        EXPECT_EQ(c.message->title, c.title);
    }
}

// For an unknown language the two functions differ: the request is an empty string, the box an
// empty optional.
TEST(TextsTest, TooFewCoinsAndTheRateRequestFollowTheLanguage) {
    const struct {
        const char* language;
        const char* text;  // null: no box
        const char* title;
        const char* request;
    } cases[] = {
        {"TW", "金幣不足", "訊息", "如果覺得遊戲有趣, 請給我們一個好評, 祝您遊戲愉快"},
        {"CN", "金币不足", "讯息", "如果觉得游戏有趣, 请给我们一个好评, 祝您游戏愉快"},
        {"EN", "Not enough coins", "Message",
         "Please give up a praise if you have fun, thank you."},
        {"NONE", nullptr, nullptr, ""},
        {"cn", nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        // Checked before the null test, so that the rows without a box have their request compared
        // as well.
        EXPECT_EQ(rateRequestText(c.language), c.request) << c.language;
        const auto box = notEnoughCoinsMessage(c.language);
        if (c.text == nullptr) {
            EXPECT_FALSE(box) << c.language;
            continue;
        }
        ASSERT_TRUE(box) << c.language;
        EXPECT_EQ(box->text, c.text);
        EXPECT_EQ(box->title, c.title);
    }
}

// Works byte by byte. The cast to unsigned char is needed because the bytes of Chinese text in
// UTF-8 lie above 127, and a negative value passed to std::tolower is undefined.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

/// Every text shown in a language: labels, box texts and box titles.
std::vector<std::string> everyTextIn(std::string_view language) {
    // Labels come first, then each box's text and title, so the word checks below cover titles as
    // well as messages.
    std::vector<std::string> out = larktest::labelTexts(language);
    for (const BoxText& box : larktest::messageBoxTexts(language)) {
        out.push_back(box.text);
        out.push_back(box.title);
    }
    return out;
}

// Fails when a text names the coins by another word than the rest of its language: "gold" in
// English, or the other script's form of the word in Chinese. The counts make sure the texts were
// really there to be searched.
TEST(TextsTest, EachLanguageHasOneWordForTheCoins) {
    int english = 0;
    std::vector<std::string> shownInEnglish = everyTextIn("EN");
    // The host's own boxes say everything in English and both Chinese at once.
    for (const BoxText& box : larktest::hostMessageBoxTexts()) {
        // Each host text spreads its languages over several lines, so a missing line break means
        // that the text was not read or its \n was not decoded.
        EXPECT_NE(box.text.find("\n"), std::string::npos) << box.text;
        shownInEnglish.push_back(box.text);
        shownInEnglish.push_back(box.title);
    }
    for (const std::string& text : shownInEnglish) {
        EXPECT_EQ(lowered(text).find("gold"), std::string::npos) << text;
        // Counts texts, not occurrences: a text that says "coins" twice still adds one.
        english += lowered(text).find("coins") != std::string::npos ? 1 : 0;
    }
    EXPECT_GE(english, 5);
    const struct {
        const char* language;
        const char* word;
        const char* otherWord;
    } chinese[] = {{"TW", "金幣", "金币"}, {"CN", "金币", "金幣"}};
    for (const auto& c : chinese) {
        int said = 0;
        for (const std::string& text : everyTextIn(c.language)) {
            said += text.find(c.word) != std::string::npos ? 1 : 0;
            EXPECT_EQ(text.find(c.otherWord), std::string::npos) << c.language << ": " << text;
        }
        // Without this floor, a list with no mention of the coins would pass the check above.
        EXPECT_GE(said, 5) << c.language;
    }
}

}  // namespace

// The desktop program fed a mebibyte of text wherever text comes in from outside and ends up
// on a label (the record, a stage file, the host's messages): it runs on, and no label on any
// screen keeps more than a label's most characters.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "engine/ui/Label.h"
#include "tests/support/DesktopLocale.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StoreFiles.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMebibyte = 1 << 20;

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The characters of each "text" string in a scene dump, escapes counted as one.
std::vector<std::size_t> textLengths(const std::string& dump) {
    std::vector<std::size_t> out;
    const std::string key = "\"text\":\"";
    for (auto at = dump.find(key); at != std::string::npos; at = dump.find(key, at)) {
        std::size_t length = 0;
        for (at += key.size(); at < dump.size() && dump[at] != '"'; ++at) {
            if (dump[at] == '\\')
                at += dump[at + 1] == 'u' ? 5 : 1;
            if ((static_cast<unsigned char>(dump[at]) & 0xC0) != 0x80)
                ++length;
        }
        out.push_back(length);
    }
    return out;
}

/// SQL for a mebibyte of one character (ASCII or three bytes of UTF-8).
std::string mebibyteOf(const std::string& character) {
    const std::size_t count = kMebibyte / character.size();
    return "replace(hex(zeroblob(" + std::to_string(count) + ")), '00', '" + character + "')";
}

struct HugeCase {
    const char* name;
    std::function<void(const fs::path& work)>
        make;            // the record in work/data, assets in work/assets
    std::string script;  // played before the screens are dumped
};

void storeHolds(const fs::path& work, const std::string& key, const std::string& sqlValue) {
    ASSERT_TRUE(larktest::execOnStoreFile(
        work / "data", "INSERT OR REPLACE INTO kv VALUES('" + key + "', " + sqlValue + ")"));
}

void stageFileStartsWith(const fs::path& work, const std::string& line) {
    const fs::path easy = work / "assets" / "StageDataEasy.csv";
    const std::string shipped = readFile(fs::path(LARKSPAN_ASSET_DIR) / "StageDataEasy.csv");
    fs::remove(easy);
    larktest::writeTextFile(easy, line + "\n" + shipped);
}

std::string hostMessage() {
    // Text and title as long as a script line may hold; the host itself is tried with a
    // mebibyte elsewhere.
    std::string text;
    while (text.size() < 30000)
        text += "漢字\U0001F389";
    return "message " + text + "|" + text + "\nwait 0.2\n";
}

const HugeCase kCases[] = {
    {"a mebibyte of text for the coins, the progress and the language",
     [](const fs::path& work) {
         storeHolds(work, "iUserCoin", mebibyteOf("9"));
         storeHolds(work, "iUserStageZone1", mebibyteOf("金"));
         storeHolds(work, "Language", mebibyteOf("E"));
     },
     ""},
    {"a mebibyte of digits for a stage number",
     [](const fs::path& work) { stageFileStartsWith(work, std::string(kMebibyte, '7')); }, ""},
    {"a mebibyte line of text in a stage file",
     [](const fs::path& work) { stageFileStartsWith(work, std::string(kMebibyte, 'x')); }, ""},
    {"the host's longest message", [](const fs::path& /*work*/) {}, hostMessage()},
};

/// The shipped assets (as links, for a case to replace one) and a good record, in `work`.
void prepare(const fs::path& work) {
    const fs::path assets = work / "assets";
    fs::create_directories(assets);
    for (const auto& entry : fs::directory_iterator(LARKSPAN_ASSET_DIR))
        fs::create_symlink(entry.path(), assets / entry.path().filename());
    larktest::writeGoodStore(work / "data");
}

/// Plays the script on stage 1:1, then dumps it, its stage selection and the zones.
int play(const fs::path& work, const std::string& script) {
    const std::string screens = "frames 5\ndump " + (work / "game.json").string() +
                                "\nback\nwait 1\ndump " + (work / "stages.json").string() +
                                "\nback\nwait 1\ndump " + (work / "zones.json").string() + "\n";
    larktest::writeTextFile(work / "s.txt", script + screens);
    const std::string command =
        larktest::kTraditionalChineseDesktop + std::string(LARKSPAN_PROGRAM) +
        " --headless --stand-in-host --stage 1:1 --seed 1 --assets " + (work / "assets").string() +
        " --data-dir " + (work / "data").string() + " --script " + (work / "s.txt").string() +
        " 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HugeTextTest, EveryLabelOnEveryScreenKeepsToItsMostCharacters) {
    for (const HugeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const larktest::TempDir work;
        prepare(work.path());
        c.make(work.path());
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_EQ(play(work.path(), c.script), 0);
        for (const char* screen : {"game.json", "stages.json", "zones.json"}) {
            const std::string dump = readFile(work.path() / screen);
            ASSERT_FALSE(dump.empty()) << screen;
            const std::vector<std::size_t> lengths = textLengths(dump);
            EXPECT_FALSE(lengths.empty()) << screen;
            for (const std::size_t length : lengths)
                EXPECT_LE(length, lark::Label::kMostCharacters + 1) << screen;
        }
    }
}

}  // namespace

// The first easy stage played by a script in the desktop program, with the mouse's both
// buttons and the keys, and read back from scene dumps and the event log.

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <vector>

#include <sys/wait.h>

#include "engine/services/FileUtils.h"
#include "tests/support/EngineTest.h"

namespace {

std::string readFile(const std::filesystem::path& path) {
    return lark::FileUtils::readWholeFile(path.string()).value_or("");
}

/// Where a piece sprite lies in a dump and how it is turned.
struct SeenPiece {
    float x = 0, y = 0, rotation = 0;
    int opacity = 0;
    friend bool operator==(const SeenPiece&, const SeenPiece&) = default;
};

std::ostream& operator<<(std::ostream& out, const SeenPiece& p) {
    return out << "(" << p.x << ", " << p.y << ") at " << p.rotation << "°, opacity " << p.opacity;
}

std::optional<SeenPiece> pieceIn(const std::string& dump, int tag) {
    const std::regex node("\"class\":\"SpriteCube\",\"tag\":" + std::to_string(tag) +
                          R"(,"z":2,"x":([-0-9.e]+),"y":([-0-9.e]+),"anchor":\[[^\]]*\],)"
                          R"("rotation":([-0-9.e]+),"scale":\[[^\]]*\],"opacity":(\d+))");
    std::smatch m;
    if (!std::regex_search(dump, m, node))
        return std::nullopt;
    return SeenPiece{std::stof(m[1]), std::stof(m[2]), std::stof(m[3]), std::stoi(m[4])};
}

/// Index of a piece's node in the dump: later nodes are drawn above.
std::size_t drawnAt(const std::string& dump, int tag) {
    return dump.find("\"class\":\"SpriteCube\",\"tag\":" + std::to_string(tag) + ",");
}

// The stage the script plays (a header row and twelve board rows: logicMap, ansMap and
// backdropMap, ten cells each).
std::string stageText(int number) {
    std::string text = std::to_string(number) + "\n";
    const auto row = [&text](const std::string& logic) {
        text += logic + std::string(",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n");
    };
    row("0,0,0,1,0,1,0,0,0,0");
    row("0,0,0,0,0,0,0,0,0,0");
    row("15,0,0,0,0,0,0,0,0,0");
    for (int r = 3; r < 9; ++r)
        row("0,0,0,0,0,0,0,0,0,0");
    for (int r = 9; r < 12; ++r)
        row("0,0,0,0,100,100,0,0,0,0");
    return text;
}

class BoardPlayTest : public ::testing::Test {
  protected:
    /// The shipped assets with an easy zone of twenty copies of the stage above, so the script
    /// does not follow the stages the generator ships.
    void SetUp() override {
        const auto assets = dir_.path() / "assets";
        std::filesystem::create_directories(assets);
        for (const auto& entry : std::filesystem::directory_iterator(LARKSPAN_ASSET_DIR)) {
            if (entry.path().filename() != "StageDataEasy.csv")
                std::filesystem::create_symlink(entry.path(), assets / entry.path().filename());
        }
        std::string zone;
        for (int n = 1; n <= 20; ++n)
            zone += stageText(n);
        larktest::writeTextFile(assets / "StageDataEasy.csv", zone);
    }
    /// Runs the script on stage 1:1, on a fresh record.
    int play(const std::string& script) {
        larktest::writeTextFile(dir_.path() / "s.txt", script);
        const std::string command =
            std::string(LARKSPAN_PROGRAM) + " --headless --stage 1:1 --seed 1 --assets " +
            (dir_.path() / "assets").string() + " --events " + (dir_.path() / "e.jsonl").string() +
            " --data-dir " + (dir_.path() / "data").string() + " --script " +
            (dir_.path() / "s.txt").string() + " 2>/dev/null";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string dump(const std::string& name) const { return readFile(dir_.path() / name); }
    std::string path(const std::string& name) const { return (dir_.path() / name).string(); }
    int countInEvents(const std::string& text) const {
        const std::string log = readFile(dir_.path() / "e.jsonl");
        int count = 0;
        for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++count;
        return count;
    }
    larktest::TempDir dir_;
};

// The stage: targets in rows 9-11 of columns 4-5; piece 15 (tag 101) at row 2 column 0, which
// covers its part turned twice (as piece 13) at row 11 column 4; one-cell pieces (tags 102
// and 103) at row 0, columns 3 and 5, for rows 9 and 11 of column 5.
TEST_F(BoardPlayTest, TheMouseBothButtonsAndTheKeysClearAStage) {
    const std::vector<std::string> lines = {
        "wait 0.1",
        "press images/Training.png",
        "rtap 115 863",  // piece 15's own cell right of its empty corner
        "dump " + path("turned.json"),
        "rtap 115 863",
        "key right",
        "key right",
        "key right",
        "key right",
        "key right",
        "dump " + path("moved.json"),
        "key ctrl+z",
        "dump " + path("undone.json"),
        "key ctrl+shift+z",
        "key ctrl+z",
        "key ctrl+y",
        "key ctrl+z",
        "drag 255 1003 395 373",
        "drag 395 1003 395 233",
        "dump " + path("placed.json"),
        "wheel 395 373 1",   // a step away turns the one-cell piece clockwise
        "wheel 600 700 -1",  // over no piece: nothing
        "dump " + path("wheeled.json"),
        "key tab",
        "key tab",
        "dump " + path("focus.json"),
        "key space",
        "key shift+space",
        "key down",
        "key down",
        "key down",
        "key down",
        "key down",
        "key down",
        "key down",
        "key down",
        "wait 0.2",
        "dump " + path("before-win.json"),
        "key down",
        "wait 0.5",
        "dump " + path("won.json"),
    };
    std::string script;
    for (const std::string& line : lines)
        script += line + "\n";
    ASSERT_EQ(play(script), 0);

    // The right button turns anticlockwise: 270° with the turned corner kept.
    EXPECT_EQ(pieceIn(dump("turned.json"), 101), (SeenPiece{10, 828, 270, 255}));
    // The right click chose the piece for the keys: five steps right bring it to column 5.
    const auto moved = pieceIn(dump("moved.json"), 101);
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(*moved, (SeenPiece{360, 828, 180, 255}));
    EXPECT_EQ(pieceIn(dump("undone.json"), 101), (SeenPiece{290, 828, 180, 255}));
    // Both one-cell pieces dragged onto the figure, and each moved piece on top.
    const std::string placed = dump("placed.json");
    EXPECT_EQ(pieceIn(placed, 102), (SeenPiece{360, 338, 0, 255}));
    EXPECT_EQ(pieceIn(placed, 103), (SeenPiece{360, 198, 0, 255}));
    EXPECT_GT(drawnAt(placed, 103), drawnAt(placed, 101));
    EXPECT_GT(drawnAt(placed, 102), drawnAt(placed, 101));
    EXPECT_EQ(pieceIn(dump("wheeled.json"), 102), (SeenPiece{360, 338, 90, 255}));
    // The wheel took the focus to tag 102, now on top; two Tabs down the stack reach piece 15,
    // which the keys then bring down its column.
    EXPECT_NE(dump("focus.json").find(R"("class":"CellOutline")"), std::string::npos);
    const auto last = pieceIn(dump("before-win.json"), 101);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(*last, (SeenPiece{290, 268, 180, 255}));
    EXPECT_EQ(dump("before-win.json").find(R"("class":"ResultLayer")"), std::string::npos);
    // The key move that covers the figure wins: the result dialog 0.3 s later.
    EXPECT_NE(dump("won.json").find(R"("class":"ResultLayer")"), std::string::npos);
    EXPECT_EQ(countInEvents(R"("file":"sound/Rotate.wav")"), 5);
    EXPECT_EQ(countInEvents(R"("file":"sound/ResultLayer.wav")"), 1);
}

}  // namespace

// Runs the desktop program as a separate process, the way a player or CI would.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>

#include "tests/support/EngineTest.h"

namespace {

int runProgram(const std::string& arguments) {
    const std::string command = std::string(LARKSPAN_PROGRAM) + " " + arguments + " 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DesktopProgramTest : public ::testing::Test {
  protected:
    std::string common() const {
        return "--headless --events " + (dir_.path() / "e.jsonl").string() + " --data-dir " +
               (dir_.path() / "data").string();
    }
    std::string events() const { return readFile(dir_.path() / "e.jsonl"); }
    larktest::TempDir dir_;
};

TEST_F(DesktopProgramTest, HeadlessRunLogsTheEntryPointAndTheFirstScene) {
    ASSERT_EQ(runProgram(common() + " --frames 120"), 0);
    const std::string log = events();
    EXPECT_NE(log.find(R"("type":"log","tag":"main","text":"larkspan_app_init")"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(R"("type":"scene")"), std::string::npos) << log;
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / "data" / "store.sqlite3"));
}

TEST_F(DesktopProgramTest, BadScriptLineStopsWithExitCodeTwo) {
    larktest::writeTextFile(dir_.path() / "bad.txt", "frames 2\ntap 1\n");
    EXPECT_EQ(runProgram(common() + " --script " + (dir_.path() / "bad.txt").string()), 2);
    EXPECT_EQ(runProgram(common() + " --frames many"), 2);
}

TEST_F(DesktopProgramTest, ScriptDumpsTheSceneTree) {
    const auto dump = dir_.path() / "tree.json";
    larktest::writeTextFile(dir_.path() / "s.txt", "frames 3\ndump " + dump.string() + "\n");
    ASSERT_EQ(runProgram(common() + " --script " + (dir_.path() / "s.txt").string()), 0);
    const std::string tree = readFile(dump);
    EXPECT_EQ(tree.rfind(R"({"class":"Scene","tag":-1,"z":0,"x":0,"y":0,"anchor":[0,0])", 0), 0u)
        << tree;
    EXPECT_NE(tree.find(R"("children":[)"), std::string::npos);
}

}  // namespace

// The desktop program started on a record another program holds locked: its first screen
// shows nothing of a blank record, and once the lock goes it reads the real one, plays on it
// and its writes reach the file.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/EngineTest.h"
#include "tests/support/StoreFiles.h"
#include "tests/support/StoreLock.h"
#include "tests/support/StoredOnDisk.h"

namespace {

namespace fs = std::filesystem;
using Mode = larktest::StoreLockHolder::Mode;

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Starts the program with these arguments, its output in `log`; its process id.
pid_t startProgram(const std::vector<std::string>& arguments, const fs::path& log) {
    const pid_t child = fork();
    if (child != 0)
        return child;
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(out, 2);
    std::vector<char*> argv = {const_cast<char*>(LARKSPAN_PROGRAM)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

/// Waits until `file` holds `text` or the program ends (then `status` is its status); true
/// for the first.
bool waitForText(const fs::path& file, const std::string& text, pid_t program,
                 std::optional<int>& status) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        if (readFile(file).find(text) != std::string::npos)
            return true;
        int ended = 0;
        if (waitpid(program, &ended, WNOHANG) == program) {
            status = ended;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST(LockedStoreTest, TheProgramWaitsForARecordInUseThenPlaysTheRealOne) {
    for (const Mode mode : {Mode::RollbackExclusive, Mode::WalExclusive}) {
        SCOPED_TRACE(mode == Mode::RollbackExclusive ? "rollback journal" : "WAL");
        larktest::TempDir work;
        const fs::path data = work.path() / "data";
        larktest::writeGoodStore(data);  // 945 coins
        ASSERT_TRUE(
            larktest::execOnStoreFile(data, "INSERT INTO kv VALUES('isTrainingAlready', 1)"));
        larktest::writeTextFile(work.path() / "s.txt",
                                "frames 5\ndump " + (work.path() / "first.json").string() +
                                    "\nok\nwait 60\npress images/MusicBtnOn.png\nframes 2\ndump " +
                                    (work.path() / "last.json").string() + "\n");
        larktest::StoreLockHolder lock(data, mode);
        ASSERT_TRUE(lock.holding());

        const fs::path events = work.path() / "e.jsonl";
        const pid_t program = startProgram(
            {"--headless", "--stage", "1:1", "--script", (work.path() / "s.txt").string(),
             "--events", events.string(), "--data-dir", data.string()},
            work.path() / "out.txt");
        ASSERT_GT(program, 0);
        std::optional<int> ended;
        const bool told =
            waitForText(events, "The saved game is in use by another program", program, ended);
        lock.release();
        int status = ended.value_or(-1);
        if (!ended)
            waitpid(program, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << readFile(work.path() / "out.txt");
        EXPECT_TRUE(told) << readFile(events);

        // Nothing of a blank record on the first screen: the title waits.
        const std::string first = readFile(work.path() / "first.json");
        EXPECT_NE(first.find(R"("class":"StartScene")"), std::string::npos) << first;
        EXPECT_EQ(first.find(R"("class":"GameScene")"), std::string::npos);
        EXPECT_EQ(first.find(R"("text":"300")"), std::string::npos);
        EXPECT_EQ(first.find("Training.png"), std::string::npos);
        // Then the stage asked for, on the real record, and a write that lands.
        const std::string last = readFile(work.path() / "last.json");
        EXPECT_NE(last.find(R"("class":"GameScene")"), std::string::npos) << last;
        EXPECT_NE(last.find(R"("text":"945")"), std::string::npos);
        EXPECT_EQ(last.find("Training.png"), std::string::npos);
        EXPECT_EQ(larktest::storedInteger(data, "isMusicOn", -1), 0);
        EXPECT_EQ(larktest::storedInteger(data, "iUserCoin", -1), 945);
        EXPECT_EQ(larktest::goodRowsKept(data), 200);
    }
}

}  // namespace

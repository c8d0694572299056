// The desktop program's command line as a player meets it, natively and through the Java
// host: help, version, refused options, no display, no sound device.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "tests/support/EngineTest.h"

namespace {

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class CommandLineTest : public ::testing::TestWithParam<const char*> {
  protected:
    // Runs the program with `arguments` under `environment` (prefixes for env(1)); a run
    // that would go on for ever is cut after 60 s and fails.
    ProgramRun run(const std::string& arguments, const std::string& environment = "") const {
        const auto out = dir_.path() / "out.txt";
        const auto err = dir_.path() / "err.txt";
        const std::string command = "env " + environment + " timeout 60 " + GetParam() + " " +
                                    arguments + " >" + out.string() + " 2>" + err.string();
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(out), readFile(err)};
    }
    std::string dataDir() const { return "--data-dir " + (dir_.path() / "data").string(); }
    larktest::TempDir dir_;
};

TEST_P(CommandLineTest, HelpListsEveryOptionOnALineOfItsOwn) {
    const ProgramRun help = run("--help");
    ASSERT_EQ(help.status, 0) << help.err;
    EXPECT_EQ(help.out.rfind("Larkspan Cube " LARKSPAN_VERSION "\n", 0), 0u) << help.out;
    for (const char* option :
         {"--help", "--version", "--verbose", "--headless", "--script FILE", "--screenshot FILE",
          "--events FILE", "--data-dir DIR", "--assets DIR", "--size WxH", "--frames N", "--seed N",
          "--now YYYY-MM-DDTHH:MM:SS", "--stage Z:S"}) {
        EXPECT_NE(help.out.find("\n  " + std::string(option) + " "), std::string::npos)
            << option << " missing from\n"
            << help.out;
    }
    // Each option's line says what it does.
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  --", 0) == 0) {
            EXPECT_GT(line.size(), 30u) << "no help on: " << line;
        }
    }
}

TEST_P(CommandLineTest, VersionIsTheProjectVersion) {
    const ProgramRun version = run("--version");
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out, "Larkspan Cube " LARKSPAN_VERSION "\n");
}

TEST_P(CommandLineTest, BadOptionsAreRefusedWithTheOptionNamed) {
    struct Case {
        std::string arguments;
        std::string message;
    };
    const std::string folder = dir_.path().string();
    const Case cases[] = {
        {"--stage 4:1", "--stage needs ZONE:STAGE"},
        {"--stage 0:1", "--stage needs ZONE:STAGE"},
        {"--stage 1:abc", "--stage needs ZONE:STAGE"},
        {"--stage 1:0", "--stage needs ZONE:STAGE"},
        {"--stage 1:101", "--stage 1:101: zone 1 ends at stage 100"},
        {"--stage 3:2 --stage 2:501", "--stage 2:501: zone 2 ends at stage 100"},
        {"--stage", "--stage needs ZONE:STAGE"},
        {"--size 0x0", "--size needs WIDTHxHEIGHT"},
        {"--size 640", "--size needs WIDTHxHEIGHT"},
        {"--frames -1", "--frames needs a whole number"},
        {"--frames many", "--frames needs a whole number"},
        {"--seed x", "--seed needs a whole number"},
        {"--script " + folder, "--script needs a script file"},
        {"--script", "--script needs a script file"},
        {"--now 2016-02-30T10:00:00", "--now needs a local date and time"},
        {"--bogus", "unknown option --bogus"},
        {"--stage 1:1 --fullscreen", "unknown option --fullscreen"},
        {"stray", "unexpected argument stray"},
    };
    for (const Case& c : cases) {
        const ProgramRun refused = run("--headless " + dataDir() + " " + c.arguments);
        EXPECT_EQ(refused.status, 2) << c.arguments << ": " << refused.err;
        EXPECT_NE(refused.err.find("larkspan: " + c.message), std::string::npos)
            << c.arguments << ": " << refused.err;
        EXPECT_NE(refused.err.find("--help lists the options"), std::string::npos) << c.arguments;
    }
    // The same values, well formed, are taken, up to a zone's last stage.
    EXPECT_EQ(run("--headless " + dataDir() + " --stage 3:1 --size 451x711 --frames 1").status, 0);
    EXPECT_EQ(run("--headless " + dataDir() + " --stage 1:100 --frames 1").status, 0);
}

TEST_P(CommandLineTest, WithNoDisplayItSaysSoAndHowToPlayHeadless) {
    const ProgramRun result = run(dataDir(), "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(result.status, 2) << result.err;
    EXPECT_NE(result.err.find("no display to open a window on"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("--headless"), std::string::npos) << result.err;
}

TEST_P(CommandLineTest, WithNoSoundDeviceItSaysSoOnceAndPlaysSilent) {
    // ALSA with a device that cannot exist, whatever sound cards the machine has.
    const std::string noDevice = "SDL_AUDIODRIVER=alsa AUDIODEV=larkspan-no-such-device";
    const ProgramRun result = run(dataDir() + " --verbose --frames 5 --stage 1:1", noDevice);
    EXPECT_EQ(result.status, 0) << result.err;
    std::size_t said = 0;
    for (std::size_t at = result.err.find("no sound device"); at != std::string::npos;
         at = result.err.find("no sound device", at + 1))
        ++said;
    EXPECT_EQ(said, 1u) << result.err;
    EXPECT_EQ(result.err.find("ALSA lib"), std::string::npos) << result.err;
    // A game that goes on is no error: without --verbose the console stays quiet.
    const ProgramRun quiet = run(dataDir() + " --frames 5 --stage 1:1", noDevice);
    EXPECT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.err, "");
}

// A JSON string's text, for the plain texts log lines carry (quotes and backslashes escaped).
std::string unescaped(const std::string& json) {
    std::string text;
    for (std::size_t i = 0; i < json.size(); ++i) {
        if (json[i] == '\\' && i + 1 < json.size())
            ++i;
        text += json[i];
    }
    return text;
}

// The log lines of a run: each "log" event of the event log as the console shows it.
std::vector<std::string> logLines(const std::string& events) {
    static const std::regex logEvent(
        R"re("type":"log","tag":"((?:[^"\\]|\\.)*)","text":"((?:[^"\\]|\\.)*)")re");
    std::vector<std::string> lines;
    std::istringstream in(events);
    for (std::string line; std::getline(in, line);) {
        std::smatch match;
        if (std::regex_search(line, match, logEvent)) {
            lines.push_back("D/" + unescaped(match[1]) + ": " + unescaped(match[2]) + "\n");
        }
    }
    return lines;
}

TEST_P(CommandLineTest, TheConsoleIsQuietUnlessVerbose) {
    const bool host = std::string(GetParam()) != LARKSPAN_PROGRAM;
    // The title after the logo: the host hides its banner there.
    const std::string events = (dir_.path() / "events.jsonl").string();
    const std::string game = "--headless --frames 120 --events " + events + " " + dataDir();
    const ProgramRun quiet = run(game);
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.err, "");
    const auto logged = logLines(readFile(events));
    EXPECT_FALSE(logged.empty());

    const ProgramRun verbose = run(game + " --verbose");
    ASSERT_EQ(verbose.status, 0) << verbose.err;
    // The same log lines as the event log, on the console, and the host's calls with them.
    EXPECT_EQ(logLines(readFile(events)), logged);
    for (const std::string& line : logged) {
        EXPECT_NE(verbose.err.find(line), std::string::npos) << line << " missing from\n"
                                                             << verbose.err;
    }
    if (host) {
        EXPECT_NE(verbose.err.find("I/host: hideAd\n"), std::string::npos) << verbose.err;
    }
}

// A table row's cells, with "\|" kept as a "|" inside a cell.
std::vector<std::string> tableCells(const std::string& row) {
    std::vector<std::string> cells;
    std::string cell;
    for (std::size_t i = 1; i < row.size(); ++i) {
        if (row[i] == '\\' && i + 1 < row.size() && row[i + 1] == '|') {
            cell += row[++i];
        } else if (row[i] == '|') {
            cells.push_back(cell);
            cell.clear();
        } else {
            cell += row[i];
        }
    }
    return cells;
}

// The options of the README's option table that `program` ("native" or "host") takes, each
// with its value as written there: `--stage Z:S`.
std::set<std::string> readmeOptions(const std::string& program) {
    std::istringstream readme(readFile(std::filesystem::path(LARKSPAN_SOURCE_DIR) / "README.md"));
    std::set<std::string> options;
    bool inTable = false;
    static const std::regex quoted("`(--[^`]+)`");
    for (std::string line; std::getline(readme, line);) {
        if (line.rfind("| option | program | meaning |", 0) == 0) {
            inTable = true;
            continue;
        }
        if (!inTable || line.rfind("| ---", 0) == 0)
            continue;
        if (line.rfind('|', 0) != 0)
            break;
        const auto cells = tableCells(line);
        const std::string takenBy = cells.size() > 1 ? cells[1] : "";
        if (takenBy != " both " && takenBy != " " + program + " ")
            continue;
        for (std::sregex_iterator it(cells[0].begin(), cells[0].end(), quoted), end; it != end;
             ++it)
            options.insert((*it)[1]);
    }
    return options;
}

// The options --help lists, each with its value: what comes before the help column.
std::set<std::string> helpOptions(const std::string& help) {
    std::istringstream lines(help);
    std::set<std::string> options;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  --", 0) == 0)
            options.insert(line.substr(2, line.find("  ", 2) - 2));
    }
    return options;
}

TEST_P(CommandLineTest, HelpListsTheOptionsOfTheReadmesTable) {
    const ProgramRun help = run("--help");
    ASSERT_EQ(help.status, 0) << help.err;
    const std::set<std::string> readme =
        readmeOptions(std::string(GetParam()) == LARKSPAN_PROGRAM ? "native" : "host");
    EXPECT_GT(readme.size(), 10u);
    EXPECT_EQ(helpOptions(help.out), readme) << help.out;
}

std::string programName(const testing::TestParamInfo<const char*>& info) {
    return std::string(info.param) == LARKSPAN_PROGRAM ? "native" : "host";
}

#ifdef LARKSPAN_HOST_PROGRAM
INSTANTIATE_TEST_SUITE_P(Programs, CommandLineTest,
                         testing::Values(LARKSPAN_PROGRAM, LARKSPAN_HOST_PROGRAM), programName);
#else
INSTANTIATE_TEST_SUITE_P(Programs, CommandLineTest, testing::Values(LARKSPAN_PROGRAM), programName);
#endif

}  // namespace

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "StageChecks.h"
#include "engine/services/FileUtils.h"

namespace {

const std::string kFixtures = LARKSPAN_SOURCE_DIR "/tests/tools/fixtures/";
const std::string kProgram = LARKSPAN_BINARY_DIR "/tools/stagecheck";

struct ProcessRun {
    int status = -1;
    std::string out;
};

ProcessRun run(const std::string& arguments) {
    ProcessRun result;
    const std::string command = kProgram + " " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.out.append(buffer.data(), got);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string fixture(const char* name) {
    return kFixtures + name;
}

struct ProcessCase {
    std::string arguments;
    int status;
    std::vector<std::string> expected;  // substrings of the output
};

TEST(StageCheckProgram, ReportsFindingsAndExitStatus) {
    const ProcessCase cases[] = {
        {fixture("good.csv"), 0, {"good.csv: 1 stages, 0 complete pages, 0 errors, 1 warnings"}},
        {fixture("bad-answer.csv"),
         1,
         {"bad-answer.csv:12:1: error: stage 1: the answer map leaves the target at row 10, column "
          "0 uncovered",
          "2 errors"}},
        {fixture("bad-values.csv"),
         1,
         {"bad-values.csv:13:4: error: stage 1: target written '0100'",
          "piece 30 at its start reaches off the board", "backdropMap '120' has no picture",
          "places 1 piece(s) like 28 that the stage does not have"}},
        {fixture("unsolvable.csv"), 1, {"no placement of the pieces covers every target"}},
        {fixture("won.csv"), 1, {"already won before any move"}},
        {fixture("good.csv") + " " + fixture("won.csv"),
         1,
         {"good.csv: 1 stages", "won.csv: 1 stages"}},
        {fixture("good.csv") + " " + fixture("no-such.csv"), 2, {"good.csv: 1 stages"}},
        {"", 2, {}},
        {"--bogus " + fixture("good.csv"), 2, {}},
        {"--help", 0, {"usage: stagecheck", "1-based line"}},
    };
    for (const ProcessCase& c : cases) {
        const ProcessRun result = run(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.arguments << "\n" << result.out;
        for (const std::string& text : c.expected) {
            EXPECT_NE(result.out.find(text), std::string::npos)
                << c.arguments << " lacks: " << text << "\n"
                << result.out;
        }
    }
}

TEST(StageCheckProgram, DumpsStagesAsTheGameReadsThem) {
    const ProcessRun result = run("--dump " + fixture("good.csv"));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out.rfind("{\"files\":[{\"file\":", 0), 0U) << result.out;
    const std::vector<std::string> expected = {
        "\"pages\":0,\"stages\":[{\"n\":1,\"header\":\"1\",\"targets\":[[11,0],[11,1],[11,2],[11,3]"
        ",[10,0],[10,1]]",
        "\"pieces\":[{\"tag\":101,\"piece\":10,\"row\":3,\"col\":0},{\"tag\":102,\"piece\":2,"
        "\"row\":1,\"col\":2}]",
        "\"answer\":[{\"piece\":11,\"row\":11,\"col\":0},{\"piece\":3,\"row\":10,\"col\":0}]",
        "\"backdrop\":[]}]}]}\n",
    };
    for (const std::string& text : expected)
        EXPECT_NE(result.out.find(text), std::string::npos) << text << "\n" << result.out;
    EXPECT_EQ(run("--dump " + fixture("no-such.csv")).status, 2);
}

// A one-stage file built from the good fixture with one cell changed.
std::string goodWith(int line, int cell, const std::string& text) {
    std::ifstream in(fixture("good.csv"));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    std::string& target = lines[static_cast<std::size_t>(line - 1)];
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t comma; (comma = target.find(',', start)) != std::string::npos;
         start = comma + 1) {
        cells.push_back(target.substr(start, comma - start));
    }
    cells.push_back(target.substr(start));
    cells[static_cast<std::size_t>(cell - 1)] = text;
    target.clear();
    for (std::size_t i = 0; i < cells.size(); ++i)
        target += (i ? "," : "") + cells[i];
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

struct CellCase {
    int line;
    int cell;
    std::string text;
    bool error;        // expect an error (else only a warning)
    std::string what;  // substring of the finding
};

TEST(StageChecks, CellValues) {
    const CellCase cases[] = {
        {1, 1, "2", true, "header '2' should be 1"},
        {1, 1, "1abc", false, "header '1abc' reads as 1"},
        {2, 5, "101", true, "above 100"},
        {2, 5, "-3", false, "negative"},
        {2, 5, "abc", true, "'abc' is not a piece number"},
        {2, 5, "70", true, "piece 70 has no shape"},
        {2, 5, "90", true, "there is no piece 90"},
        {2, 5, "12_", true, "two piece numbers joined by _"},
        {2, 5, "12_abc", true, "two piece numbers joined by _"},
        {2, 5, "07", false, "'07' reads as 7"},
        {2, 15, "100", true, "ansMap there is no piece 100"},
        {2, 15, "3_x", true, "ansMap '3_x'"},
        {2, 25, "x", true, "backdropMap 'x'"},
        {2, 25, "70", true, "backdropMap '70' has no picture"},
    };
    for (const CellCase& c : cases) {
        const auto report = stagecheck::checkStageFile(goodWith(c.line, c.cell, c.text));
        bool found = false;
        for (const auto& f : report.findings) {
            if (f.text.find(c.what) == std::string::npos)
                continue;
            found = true;
            EXPECT_EQ(f.error, c.error) << c.text;
            EXPECT_EQ(f.line, c.line) << c.text;
            EXPECT_EQ(f.column, c.cell) << c.text;
        }
        EXPECT_TRUE(found) << c.text << " gave:\n" << stagecheck::formatReport("x", report);
    }
    // A sound backdrop picture is no finding at all.
    EXPECT_EQ(stagecheck::checkStageFile(goodWith(2, 25, "5")).findings.size(), 1U);
}

TEST(StageChecks, LayoutProblems) {
    const std::string good = lark::FileUtils::readWholeFile(fixture("good.csv")).value_or("");

    std::string crlf;
    for (const char ch : good)
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    EXPECT_EQ(stagecheck::checkStageFile(crlf).errors(), 0);

    const std::string blank =
        good.substr(0, good.find('\n') + 1) + "\n" + good.substr(good.find('\n') + 1);
    const auto blankReport = stagecheck::checkStageFile(blank);
    ASSERT_GT(blankReport.errors(), 0);
    EXPECT_EQ(blankReport.findings.front().line, 2);
    EXPECT_NE(blankReport.findings.front().text.find("blank line"), std::string::npos);

    const auto longRow = stagecheck::checkStageFile(goodWith(3, 30, "0,"));
    EXPECT_NE(stagecheck::formatReport("x", longRow)
                  .find("x:3:31: error: stage 1: board row has 31 cells, not 30"),
              std::string::npos)
        << stagecheck::formatReport("x", longRow);

    const auto cut =
        stagecheck::checkStageFile(good.substr(0, good.find('\n', good.find('\n') + 1) + 1));
    EXPECT_NE(stagecheck::formatReport("x", cut).find("board row 2 of 12 is missing"),
              std::string::npos);

    EXPECT_GT(stagecheck::checkStageFile("").errors(), 0);
}

TEST(StageChecks, CountsPagesAndStages) {
    const std::string good = lark::FileUtils::readWholeFile(fixture("good.csv")).value_or("");
    const std::string body = good.substr(good.find('\n'));
    for (const auto& [stages, pages] :
         std::vector<std::pair<int, int>>{{19, 0}, {20, 1}, {59, 2}, {60, 3}}) {
        std::string zone;
        for (int n = 1; n <= stages; ++n)
            zone += std::to_string(n) + body;
        const auto report = stagecheck::checkStageFile(zone);
        EXPECT_EQ(report.stages, stages);
        EXPECT_EQ(report.pages, pages);
        EXPECT_EQ(report.errors(), 0) << stagecheck::formatReport("zone", report);
        EXPECT_EQ(report.warnings(), stages % 20 == 0 ? 0 : 1);
    }
}

}  // namespace

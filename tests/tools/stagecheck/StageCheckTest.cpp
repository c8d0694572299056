#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "StageChecks.h"
#include "engine/services/FileUtils.h"
#include "tests/game/rules/StageText.h"
#include "tests/support/EngineTest.h"

namespace {

using testing_stage::StageText;

const std::string kFixtures = LARKSPAN_SOURCE_DIR "/tests/tools/fixtures/";
const std::string kProgram = LARKSPAN_BINARY_DIR "/tools/stagecheck";

// status stays -1 when the pipe could not be opened or the program did not exit by itself, a value
// no case here expects. out holds standard output only.
struct ProcessRun {
    int status = -1;
    std::string out;
};

// Runs the program and waits for it to end. The arguments reach the shell as they are, so a caller
// must quote whatever the shell would act on. Standard error is dropped, so an expected text has
// to appear on standard output.
ProcessRun run(const std::string& arguments) {
    ProcessRun result;
    const std::string command = kProgram + " " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    // Reads to the end of the output before pclose, so the program can finish writing; output
    // longer than the buffer is gathered in chunks.
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.out.append(buffer.data(), got);
    const int status = pclose(pipe);
    // pclose gives a wait status and not an exit code. WEXITSTATUS is meaningful only when
    // WIFEXITED holds, so an end by signal becomes -1.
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
    // Status 0 allows warnings, 1 means errors in a file, and 2 stands for a path that cannot be
    // read as a file or a bad command line. A failed path does not stop the others: good.csv next
    // to no-such.csv is still reported although the status is 2. For --max-findings a missing
    // value, a word and -2 are refused, while -1 is accepted further down as no limit.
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
        {kFixtures, 2, {}},
        {kFixtures + " " + fixture("good.csv"), 2, {"good.csv: 1 stages"}},
        {"--max-findings", 2, {}},
        {"--max-findings x " + fixture("good.csv"), 2, {}},
        {"--max-findings -2 " + fixture("good.csv"), 2, {}},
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
    EXPECT_EQ(run("--dump " + kFixtures).status, 2);
}

// Counts occurrences of part wherever they stand. The search resumes behind each match, so matches
// do not overlap; part must not be empty, since the position would then stop advancing.
std::size_t countLines(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size())
        ++count;
    return count;
}

// Twenty copies of the good fixture's stage: one complete page.
std::string pageOfGoodStages() {
    const std::string good = lark::FileUtils::readWholeFile(fixture("good.csv")).value_or("");
    const std::string board = good.substr(good.find('\n') + 1);
    std::string out;
    for (int n = 1; n <= 20; ++n)
        out += std::to_string(n) + "\n" + board;
    return out;
}

TEST(StageCheckProgram, MeasuresTheStagesAFileOffers) {
    const larktest::TempDir dir;
    const std::string file = (dir.path() / "StageDataEasy.csv").string();
    const std::string metrics = (dir.path() / "metrics.csv").string();
    larktest::writeTextFile(file, pageOfGoodStages());

    const ProcessRun result = run("--metrics " + metrics + " --solutions " + file);
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_NE(result.out.find(file + ": 20 stages; ways to win (to 1000, identical pieces once): "
                                     "1: 20, 2-10: 0, 11-100: 0, over 100: 0, 1000 or more: 0; "
                                     "median 1, most 1;"),
              std::string::npos)
        << result.out;
    const std::string table = lark::FileUtils::readWholeFile(metrics).value_or("");
    EXPECT_EQ(table.rfind("zone,stage,figure,", 0), 0U) << table;
    // The heading and twenty rows make 21 newlines. Each row follows a line end, so looking for a
    // newline before the zone name counts the rows without the heading.
    EXPECT_EQ(countLines(table, "\n"), 21U) << table;
    EXPECT_EQ(countLines(table, "\neasy,"), 20U) << table;
    EXPECT_NE(table.find("\neasy,20,shape,6,2,6,"), std::string::npos) << table;

    // Without --solutions nothing is said beyond the checks.
    EXPECT_EQ(run("--metrics " + metrics + " " + file).out.find("ways to win"), std::string::npos);
    EXPECT_EQ(run("--metrics").status, 2);
    EXPECT_EQ(
        run("--metrics " + (dir.path() / "no" / "such" / "m.csv").string() + " " + file).status, 2);
}

TEST(StageCheckProgram, ListsTheFirstFindingsOfAFileAndCountsTheRest) {
    const larktest::TempDir dir;
    const std::string file = (dir.path() / "newlines.csv").string();
    larktest::writeTextFile(file, std::string(200000, '\n'));  // 200,000 blank lines, no stage
    // 200,000 blank lines give 200,001 errors, one more than there are lines. The rest is that
    // total less the limit: 200001 - 100 = 199901 by default and 200001 - 3 = 199998 for a limit
    // of 3. A limit of 0 lists nothing, and -1 lists all, so no line about a rest is due.
    const struct {
        std::string option;
        std::size_t listed;
        std::string rest;
    } cases[] = {
        {"", 100, "newlines.csv: 199901 more findings not listed (only the first 100 are)"},
        {"--max-findings 3", 3, "newlines.csv: 199998 more findings not listed"},
        {"--max-findings 0", 0, "newlines.csv: 200001 more findings not listed"},
        {"--max-findings -1", 200001, ""},
    };
    for (const auto& c : cases) {
        const ProcessRun result = run(c.option + " " + file);
        EXPECT_EQ(result.status, 1) << c.option;
        EXPECT_EQ(countLines(result.out, ": error: "), c.listed) << c.option;
        EXPECT_EQ(countLines(result.out, "more findings not listed"), c.rest.empty() ? 0U : 1U);
        EXPECT_NE(result.out.find(c.rest), std::string::npos) << c.option;
        EXPECT_NE(result.out.find("newlines.csv: 0 stages, 0 complete pages, 200001 errors, 0 "
                                  "warnings\n"),
                  std::string::npos)
            << c.option;
    }
    // Each file has its own limit.
    const ProcessRun two = run(file + " " + file);
    EXPECT_EQ(countLines(two.out, ": error: "), 200U);
    EXPECT_EQ(countLines(two.out, "more findings not listed"), 2U);
}

TEST(StageCheckProgram, WritesControlBytesOfCellsAndNamesEscaped) {
    const larktest::TempDir dir;
    const std::string file = (dir.path() / "odd\x1b[2Jname.csv").string();
    std::string text = lark::FileUtils::readWholeFile(fixture("good.csv")).value_or("");
    text.replace(text.find("0,0,2,"), 6, "0,0,\x01\x7f\t\\2,");
    larktest::writeTextFile(file, text);
    // Single quotes keep the shell from reading the bracket in the name as a pattern.
    const ProcessRun result = run("'" + file + "'");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find("odd\\x1b[2Jname.csv:3:3: error: stage 1: logicMap "
                              "'\\x01\\x7f\\x09\\\\2' is not a piece number"),
              std::string::npos)
        << result.out;
    // Only the newlines between output lines may remain as control bytes. The cast is needed
    // because char may be signed, and a byte of 0x80 or more would then compare as less than 0x20.
    EXPECT_TRUE(std::none_of(result.out.begin(), result.out.end(), [](char ch) {
        const auto byte = static_cast<unsigned char>(ch);
        return (byte < 0x20 && ch != '\n') || byte == 0x7F;
    })) << result.out;
}

// A one-stage file built from the good fixture with one cell changed.
std::string goodWith(int line, int cell, const std::string& text) {
    // line and cell count from 1, like the positions in findings, and must exist in the fixture,
    // since they serve directly as indexes. A board row has 30 cells, ten for each map: 1 to 10
    // are logicMap, 11 to 20 ansMap and 21 to 30 backdropMap, so cell 15 is column 4 of ansMap.
    std::ifstream in(fixture("good.csv"));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    std::string& target = lines[static_cast<std::size_t>(line - 1)];
    std::vector<std::string> cells;
    std::size_t start = 0;
    // Splits at each comma and keeps empty cells; the text behind the last comma is added after
    // the loop. The cells are copies, so the line can then be cleared and rebuilt in place.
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
    // 07 and 1abc still read as 7 and 1 and give only a warning, as does a negative number, while
    // text that yields no piece number is an error. The map matters too: 100 marks a target in
    // logicMap but names no piece in ansMap, and 70 lacks a shape in one map and a picture in
    // another.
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

    // The added comma splits cell 30 in two, so the row has 31 cells and the finding points at the
    // first one too many, column 31.
    const auto longRow = stagecheck::checkStageFile(goodWith(3, 30, "0,"));
    EXPECT_NE(stagecheck::formatReport("x", longRow)
                  .find("x:3:31: error: stage 1: board row has 31 cells, not 30"),
              std::string::npos)
        << stagecheck::formatReport("x", longRow);

    // The inner find stops at the end of the header and the outer one at the end of the first
    // board row, so row 2 is the first one missing.
    const auto cut =
        stagecheck::checkStageFile(good.substr(0, good.find('\n', good.find('\n') + 1) + 1));
    EXPECT_NE(stagecheck::formatReport("x", cut).find("board row 2 of 12 is missing"),
              std::string::npos);

    EXPECT_GT(stagecheck::checkStageFile("").errors(), 0);
}

// Pieces made before a target cell are drawn above it all the same: no finding.
TEST(StageChecks, APieceMadeBeforeATargetIsNoFinding) {
    // The bottom row is read first, so the piece on row 11 is made before the target on row 5. The
    // one finding allowed is that a single stage does not fill a page.
    const auto report = stagecheck::checkStageFile(
        StageText("1").logic(11, 0, "1").logic(5, 5, "100").answer(5, 5, "1").text());
    ASSERT_EQ(report.findings.size(), 1U) << stagecheck::formatReport("x", report);
    EXPECT_NE(report.findings[0].text.find("never offered"), std::string::npos);
}

// Three stages: `count` movable pieces (two a cell), `count` target cells, `count` answer
// entries, one family each.
std::string crowdedStages(int count) {
    // Targets and answers lie ten to a row. Pieces are written in pairs as 1_1, and an odd count
    // ends with a single 1: 99 gives 49 pairs and one more, 100 gives 50 pairs.
    StageText pieces("1");
    StageText targets("2");
    StageText answers("3");
    for (int i = 0; i < count; ++i) {
        targets.logic(i / 10, i % 10, "100");
        answers.answer(i / 10, i % 10, "1");
    }
    for (int i = 0; i < count; i += 2)
        pieces.logic(i / 20, i / 2 % 10, count - i >= 2 ? "1_1" : "1");
    return pieces.text() + targets.text() + answers.text();
}

// Tags are blocks of 100: a 100th sprite of one family would take the next family's tag.
TEST(StageChecks, NoStageMakesMoreOfOneFamilyThanItsTagsHold) {
    const struct {
        int count;
        std::vector<std::pair<int, std::string>> expected;  // header line, text
    } cases[] = {
        {99, {}},
        {100,
         {{1, "stage 1: 100 movable pieces, more than the 99 a stage's tags allow"},
          {14, "stage 2: 100 target cells, more than the 99 a stage's tags allow"},
          {27, "stage 3: 100 hints (answer entries), more than the 99 a stage's tags allow"}}},
    };
    for (const auto& c : cases) {
        const auto report = stagecheck::checkStageFile(crowdedStages(c.count));
        ASSERT_EQ(report.stages, 3);
        std::vector<std::pair<int, std::string>> crowded;
        for (const auto& f : report.findings) {
            if (f.text.find("tags allow") == std::string::npos)
                continue;
            EXPECT_TRUE(f.error) << f.text;
            crowded.emplace_back(f.line, f.text);
        }
        EXPECT_EQ(crowded, c.expected) << c.count << " gave:\n"
                                       << stagecheck::formatReport("x", report, -1);
    }
}

TEST(StageChecks, EscapesControlBytes) {
    // The explicit length 3 keeps the zero byte inside the string. Bytes from 0x80 up pass through
    // unchanged, which leaves UTF-8 text readable.
    const std::pair<std::string, std::string> cases[] = {
        {"plain 12_3", "plain 12_3"},     {std::string("a\0b", 3), "a\\x00b"},
        {"\r\n\t", "\\x0d\\x0a\\x09"},    {"\x1f\x7f\x80", "\\x1f\\x7f\x80"},
        {"back\\slash", "back\\\\slash"}, {"恭喜", "恭喜"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(stagecheck::escapeControlBytes(text), expected) << expected;
}

// The good fixture with blank lines inside and after its block and bad cells around them.
std::string messyFile() {
    std::string text = goodWith(4, 7, "abc");
    text.insert(text.find('\n', text.find('\n') + 1) + 1, "\n\n");  // after line 2
    text = text.substr(0, text.find('\n') + 1) + "x" + text.substr(text.find('\n') + 2);
    // The text already ends in a newline, so three more make three blank lines.
    return text + "\n\n\n" + text;
}

TEST(StageChecks, HandsFindingsOnInFileOrderAsTheyAreFound) {
    const std::string text = messyFile();
    std::vector<stagecheck::Finding> seen;
    // This overload hands each finding to the callback and returns only totals, which the test
    // compares with its own count of what it received.
    const stagecheck::FileSummary summary = stagecheck::checkStageFile(
        text, [&seen](const stagecheck::Finding& finding) { seen.push_back(finding); });
    ASSERT_GT(seen.size(), 5U);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end(), [](const auto& a, const auto& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    })) << stagecheck::formatReport("messy", stagecheck::checkStageFile(text), -1);
    const auto errors =
        std::count_if(seen.begin(), seen.end(), [](const auto& f) { return f.error; });
    EXPECT_EQ(summary.errors, errors);
    EXPECT_EQ(summary.warnings, static_cast<long long>(seen.size()) - errors);
    const auto blanks = std::count_if(seen.begin(), seen.end(), [](const auto& f) {
        return f.text.find("blank line") != std::string::npos;
    });
    EXPECT_EQ(blanks, 7);  // two in each block, three between them
    EXPECT_EQ(summary.stages, 2);

    // A file of nothing but newlines is reported line by line, the same as a kept report.
    long long count = 0;
    int lastLine = 0;
    const auto newlines = stagecheck::checkStageFile(std::string(100000, '\n'),
                                                     [&](const stagecheck::Finding& finding) {
                                                         ++count;
                                                         EXPECT_GE(finding.line, lastLine);
                                                         lastLine = finding.line;
                                                     });
    EXPECT_EQ(count, 100001);
    EXPECT_EQ(newlines.errors, 100001);
}

TEST(StageChecks, KeptReportIsListedUpToTheLimit) {
    // 500 blank lines make 501 errors. The report keeps them all; the limit applies only when
    // formatReport lists them.
    const auto report = stagecheck::checkStageFile(std::string(500, '\n'));
    const std::string listed = stagecheck::formatReport("f", report);
    EXPECT_EQ(countLines(listed, ": error: "), 100U);
    EXPECT_NE(listed.find("f: 401 more findings not listed"), std::string::npos);
    EXPECT_EQ(countLines(stagecheck::formatReport("f", report, -1), ": error: "), 501U);
}

TEST(StageChecks, CountsPagesAndStages) {
    const std::string good = lark::FileUtils::readWholeFile(fixture("good.csv")).value_or("");
    const std::string body = good.substr(good.find('\n'));
    // Twenty stages fill a page: 59 make two pages with 19 left over, which brings one warning,
    // and 60 make three pages with none.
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

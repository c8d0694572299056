/*
 * Checks a stage file and reports what is wrong with it by line and cell. checkStageFile loads the
 * table with a map from rows back to file lines, runs a StageChecker over each stage in turn, and
 * lets OrderedFindings merge those results with blank lines and findings about the whole file. The
 * merged stream goes to a sink, which either collects it in a FileReport or can feed a
 * ReportWriter that prints it. Stages must be handled in file order, because the merge never goes
 * back.
 */
#include "StageChecks.h"

#include <algorithm>
#include <map>
#include <optional>

#include "game/rules/Convert.h"
#include "game/rules/CubeShapes.h"
#include "game/rules/HCSVFile.h"
#include "game/rules/StageReader.h"
#include "game/rules/StageSolver.h"

namespace stagecheck {

namespace {

using board::Cell;

// A board row in the file holds three maps side by side: logicMap, ansMap and backdropMap.
constexpr int kBoardColumnsInFile = 3 * board::kColumns;

// The table and, for each of its rows, the file line it came from.
struct Source {
    HCSVFile table{","};
    // Entry r is the file line, counted from 1, of table row r.
    std::vector<int> lineOfRow;
    int lastLine = 0;
};

// Left in place, the mark would make an empty first line look filled and shift the row-to-line
// map.
std::string_view withoutByteOrderMark(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    return bytes;
}

Source load(std::string_view bytes) {
    Source source;
    source.table.appendText(bytes);
    bytes = withoutByteOrderMark(bytes);
    int line = 1;
    std::size_t start = 0;
    while (start <= bytes.size()) {
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        if (end > start)
            source.lineOfRow.push_back(line);
        source.lastLine = line;
        if (end == bytes.size())
            break;
        start = end + 1;
        ++line;
    }
    // Blank lines at the very start or end are dropped by the reader just the same.
    return source;
}

// The file's blank lines, found one at a time as the report reaches them, so a file of
// nothing but newlines costs no memory.
class BlankLines {
  public:
    explicit BlankLines(std::string_view bytes) : bytes_(withoutByteOrderMark(bytes)) { seek(); }
    bool empty() const { return !next_; }
    int front() const { return next_; }
    // Call only while empty() is false: line_ and end_ then still describe the blank line being
    // left.
    void pop() {
        ++line_;
        start_ = end_ + 1;
        seek();
    }

  private:
    void seek() {
        next_ = 0;
        while (start_ <= bytes_.size()) {
            end_ = std::min(bytes_.find('\n', start_), bytes_.size());
            // Text after the last newline is not a line of its own, so a file that simply ends in
            // a newline reports no blank line there.
            if (end_ == bytes_.size())
                return;
            if (end_ == start_) {
                next_ = line_;
                return;
            }
            start_ = end_ + 1;
            ++line_;
        }
    }

    std::string_view bytes_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    int line_ = 1;
    int next_ = 0;  // 0 when no blank line is left
};

bool isPlainNumber(const std::string& text) {
    // Nine digits at most keep the value within an int: 999999999 is below 2147483647. Signs and
    // spaces are refused too.
    return !text.empty() && text.size() <= 9 &&
           std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

int readNumber(const std::string& text) {
    // Starts at 0, so text that stores no value reads as 0.
    int value = 0;
    convertFromString(value, text);
    return value;
}

// Why a number cannot be a piece, or nothing when it is a piece with a shape.
std::optional<std::string> pieceProblem(int pieceNo) {
    if (cubeHasShape(pieceNo))
        return std::nullopt;
    // Tells a number the piece table knows, but without a shape, from one it does not know at all.
    if (cubeInTable(pieceNo))
        return "piece " + std::to_string(pieceNo) + " has no shape";
    return "there is no piece " + std::to_string(pieceNo);
}

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

// Problems of a cell naming one piece or two joined by "_"; empty when it is sound.
std::vector<std::pair<bool, std::string>> pieceCellProblems(const std::string& text) {
    // Each entry pairs a flag, true for an error and false for a warning, with its text. The
    // caller puts the map's name in front.
    std::vector<std::pair<bool, std::string>> problems;
    if (text.find('_') != std::string::npos) {
        std::vector<std::string> parts;
        HCSVFile::StringSplit(text, parts, '_');
        if (parts.size() != 2 || !isPlainNumber(parts[0]) || !isPlainNumber(parts[1])) {
            // A malformed pair ends here, since its parts cannot be looked up as pieces.
            problems.emplace_back(true, quoted(text) + " must be two piece numbers joined by _");
            return problems;
        }
        for (const std::string& part : parts) {
            // Both halves are looked up, so one cell can give two findings.
            if (auto problem = pieceProblem(readNumber(part)))
                problems.emplace_back(true, *problem);
        }
        return problems;
    }
    if (!isPlainNumber(text)) {
        problems.emplace_back(true, quoted(text) + " is not a piece number");
        return problems;
    }
    const int value = readNumber(text);
    if (auto problem = pieceProblem(value)) {
        problems.emplace_back(true, *problem);
    } else if (text != std::to_string(value)) {
        // A usable piece with odd spelling, such as "07" for 7, is only a warning.
        problems.emplace_back(false, quoted(text) + " reads as " + std::to_string(value));
    }
    return problems;
}

// Checks one stage and appends its findings in the order the checks run, not in file order;
// OrderedFindings sorts them afterwards. It holds references to the table and the findings list,
// so both must outlive it.
class StageChecker {
  public:
    StageChecker(const Source& source, std::vector<Finding>& findings, int stageNumber)
        : source_(source),
          findings_(findings),
          n_(stageNumber),
          headerRow_(static_cast<int>(board::stageHeaderRow(stageNumber))) {}

    void run() {
        checkHeader();
        checkRows();
        // The checks above work on the raw table; those below need the parsed stage, so the block
        // is read between them.
        stage_ = board::readStageBlock(source_.table, n_);
        checkCells();
        checkPieces();
        checkFamilySizes();
        checkAnswer();
        checkPlay();
    }

  private:
    int lineOf(int row) const {
        if (row >= 0 && row < static_cast<int>(source_.lineOfRow.size()))
            return source_.lineOfRow[static_cast<std::size_t>(row)];
        // A row beyond the table has no line of its own and is reported just past the end of the
        // file.
        return source_.lastLine + 1;
    }
    // Takes a table row and column counted from 0; the finding carries the file line and a column
    // counted from 1.
    void add(int row, int column, bool error, const std::string& text) {
        findings_.push_back(
            {lineOf(row), column + 1, error, "stage " + std::to_string(n_) + ": " + text});
    }
    // The group picks the map: 0 for logicMap, 1 for ansMap, 2 for backdropMap. With ten columns
    // to a map, column 4 of group 1 is reported as column 15.
    void addAtCell(Cell cell, int group, bool error, const std::string& text) {
        add(headerRow_ + 1 + cell.row, group * board::kColumns + cell.col, error, text);
    }
    void addAtHeader(bool error, const std::string& text) { add(headerRow_, 0, error, text); }
    static std::string where(Cell cell) {
        return "row " + std::to_string(cell.row) + ", column " + std::to_string(cell.col);
    }
    const std::string& text(const board::TextGrid& grid, Cell cell) const {
        return grid[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.col)];
    }

    void checkHeader() {
        const std::string header = source_.table.getData(headerRow_, 0);
        const int value = readNumber(header);
        // The value is compared before the spelling: a wrong number is an error, while "007" for
        // stage 7 is only a warning.
        if (value != n_) {
            addAtHeader(true, "header " + quoted(header) + " should be " + std::to_string(n_));
        } else if (header != std::to_string(n_)) {
            addAtHeader(false, "header " + quoted(header) + " reads as " + std::to_string(n_));
        }
    }

    void checkRows() {
        for (int r = 0; r < board::kRows; ++r) {
            const int row = headerRow_ + 1 + r;
            if (row >= source_.table.rowCount()) {
                add(row, 0, true, "board row " + std::to_string(r + 1) + " of 12 is missing");
                // Once one row is missing all later ones are too, so a single finding is enough.
                return;
            }
            const int cells = source_.table.columnCount(row);
            if (cells != kBoardColumnsInFile) {
                // Points at the first missing or first surplus cell: 28 cells give column 29, and
                // 33 cells give column 31.
                add(row, std::min(cells, kBoardColumnsInFile), true,
                    "board row has " + std::to_string(cells) + " cells, not 30");
            }
        }
    }

    void checkCells() {
        for (int r = 0; r < board::kRows; ++r) {
            for (int c = 0; c < board::kColumns; ++c) {
                const Cell cell{r, c};
                checkLogicCell(cell);
                checkAnswerCell(cell);
                checkBackdropCell(cell);
            }
        }
    }

    // A cell here may be empty, a target or a start piece. The special numbers are sorted out
    // first so that they get a message of their own; what is left must name one piece or two. The
    // tests for "_" keep a pair from being read as a single number.
    void checkLogicCell(Cell cell) {
        const std::string& t = text(stage_.logicMap, cell);
        if (t.empty() || t == "0" || t == "100")
            return;
        // "0100" has the value 100 but not the exact text, so it ends up here as an error.
        if (t.find('_') == std::string::npos && readNumber(t) == 100) {
            addAtCell(cell, 0, true,
                      "target written " + quoted(t) +
                          "; only exactly 100 is a target the win check sees");
            return;
        }
        if (t.find('_') == std::string::npos && readNumber(t) < 0) {
            addAtCell(cell, 0, false, "logicMap " + quoted(t) + " is negative and means nothing");
            return;
        }
        if (isPlainNumber(t) && readNumber(t) == 0) {
            addAtCell(cell, 0, false, "logicMap " + quoted(t) + " reads as 0");
            return;
        }
        if (t.find('_') == std::string::npos && readNumber(t) > 100) {
            addAtCell(cell, 0, true, "logicMap " + quoted(t) + " is above 100");
            return;
        }
        for (const auto& [error, problem] : pieceCellProblems(t))
            addAtCell(cell, 0, error, "logicMap " + problem);
    }

    // The answer map has no targets, so 100 gets no special treatment and is looked up like any
    // other piece number.
    void checkAnswerCell(Cell cell) {
        const std::string& t = text(stage_.ansMap, cell);
        if (t.empty() || t == "0")
            return;
        if (isPlainNumber(t) && readNumber(t) == 0) {
            addAtCell(cell, 1, false, "ansMap " + quoted(t) + " reads as 0");
            return;
        }
        for (const auto& [error, problem] : pieceCellProblems(t))
            addAtCell(cell, 1, error, "ansMap " + problem);
    }

    void checkBackdropCell(Cell cell) {
        const int row = headerRow_ + 1 + cell.row;
        // Short or missing rows were already reported by checkRows, so their absent cells are
        // skipped here.
        if (row >= source_.table.rowCount() ||
            source_.table.columnCount(row) <= 2 * board::kColumns + cell.col)
            return;
        const std::string t = source_.table.getData(row, 2 * board::kColumns + cell.col);
        if (t == "0")
            return;
        // Only "0" stands for no picture. Unlike in the other two maps, a cell that is present but
        // empty is an error here.
        if (!isPlainNumber(t)) {
            addAtCell(cell, 2, true, "backdropMap " + quoted(t) + " is not a picture number");
        } else if (!cubeHasShape(readNumber(t))) {
            addAtCell(cell, 2, true, "backdropMap " + quoted(t) + " has no picture");
        }
    }

    void checkPieces() {
        for (const auto& piece : stage_.pieces) {
            if (!cubeHasShape(piece.pieceNo))
                continue;  // reported with its cell
            if (!board::pieceFitsOnBoard(piece.pieceNo, 0, piece.start)) {
                addAtCell(piece.start, 0, true,
                          "piece " + std::to_string(piece.pieceNo) +
                              " at its start reaches off the board");
            }
        }
    }

    // Each family's tags are a block of 100 numbers: a 100th sprite would take a tag of the
    // next family, so the reader refuses such a stage and the game builds nothing of it.
    void checkFamilySizes() {
        if (!stage_.refusal.empty())
            addAtHeader(true, stage_.refusal);
    }

    // First compares which pieces the stage and the answer map hold, then plays the answer through
    // the game's own win check. Only when that check fails does it look for the targets left bare.
    void checkAnswer() {
        // Counts up for each start piece and down for each answer piece. Pieces that turn into one
        // another share a family, so the answer may show a piece in another turning. Two start
        // pieces against one answer piece leave a surplus of 1; the reverse leaves -1.
        std::map<int, int> families;
        for (const auto& piece : stage_.pieces)
            ++families[board::turningFamily(piece.pieceNo)];
        for (const auto& answer : stage_.answers)
            --families[board::turningFamily(answer.pieceNo)];
        for (const auto& [family, surplus] : families) {
            if (surplus > 0) {
                addAtHeader(true, std::to_string(surplus) + " piece(s) like " +
                                      std::to_string(family) + " have no place in the answer map");
            } else if (surplus < 0) {
                addAtHeader(true, "the answer map places " + std::to_string(-surplus) +
                                      " piece(s) like " + std::to_string(family) +
                                      " that the stage does not have");
            }
        }
        std::vector<board::PieceState> states;
        // Marks the cells under the answer pieces, to name bare targets if the win check fails.
        std::vector<std::vector<bool>> covered(board::kRows,
                                               std::vector<bool>(board::kColumns, false));
        for (const auto& answer : stage_.answers) {
            if (cubeHasShape(answer.pieceNo) &&
                !board::pieceFitsOnBoard(answer.pieceNo, 0, answer.cell)) {
                addAtCell(
                    answer.cell, 1, true,
                    "answer piece " + std::to_string(answer.pieceNo) + " reaches off the board");
            }
            for (const Cell cell : board::pieceCells(answer.pieceNo, 0, answer.cell)) {
                covered[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.col)] =
                    true;
            }
            // The win check takes pieces by position rather than by cell, so each answer cell is
            // turned into x and y, with no rotation.
            states.push_back({answer.pieceNo, static_cast<float>(board::cellX(answer.cell.col)),
                              static_cast<float>(board::cellY(answer.cell.row)), 0.0F});
        }
        if (board::isWinCheck(stage_.logicMap, states))
            return;
        for (const auto& target : stage_.targets) {
            if (target.exact && !covered[static_cast<std::size_t>(target.cell.row)]
                                        [static_cast<std::size_t>(target.cell.col)]) {
                addAtCell(
                    target.cell, 0, true,
                    "the answer map leaves the target at " + where(target.cell) + " uncovered");
            }
        }
    }

    void checkPlay() {
        std::vector<Cell> targets;
        for (const auto& target : stage_.targets) {
            if (target.exact)
                targets.push_back(target.cell);
        }
        // Returns early because the later checks mean nothing without targets.
        if (targets.empty()) {
            addAtHeader(true, "the stage has no target cells and is won at the first release");
            return;
        }
        if (board::isWonAtStart(stage_))
            addAtHeader(true, "the stage is already won before any move");
        std::vector<int> pieces;
        for (const auto& piece : stage_.pieces)
            pieces.push_back(piece.pieceNo);
        // The solver gets just the exact targets and the piece numbers, so this asks whether any
        // solution exists, independent of the answer map.
        const board::SolveResult result = board::solveStage(targets, pieces);
        if (result.status == board::SolveResult::Status::Unsolvable) {
            addAtHeader(true, "no placement of the pieces covers every target");
        } else if (result.status == board::SolveResult::Status::GaveUp) {
            // Giving up proves nothing either way, so it is a warning and not an error.
            addAtHeader(false,
                        "the solver gave up after " + std::to_string(result.nodes) + " nodes");
        }
    }

    const Source& source_;
    std::vector<Finding>& findings_;
    int n_;
    int headerRow_;
    board::Stage stage_;
};

// Findings on the same line and column count as equal, which lets the stable sort keep the order
// in which they were found.
bool comesBefore(const Finding& a, const Finding& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
}

// Hands findings on in (line, cell) order: blank lines and the file's own findings are
// merged into each stage's sorted findings as those arrive. On a tie a blank line goes
// first and a finding about the whole file last, as they are found.
class OrderedFindings {
  public:
    // Keeps the sink and the summary by reference and only a view of the bytes, so all three must
    // outlive this object.
    OrderedFindings(std::string_view bytes, std::vector<Finding> fileFindings,
                    const FindingSink& sink, FileSummary& summary)
        : blanks_(bytes), fileFindings_(std::move(fileFindings)), sink_(sink), summary_(summary) {}

    // Sorts the caller's list in place. Stages must arrive in file order, since a finding already
    // handed on cannot be moved behind a later one.
    void addStage(std::vector<Finding>& findings) {
        std::stable_sort(findings.begin(), findings.end(), comesBefore);
        for (const Finding& finding : findings) {
            passEarlierThan(&finding);
            pass(finding);
        }
    }

    // Call once after the last stage; without it the blank lines and file findings behind the last
    // stage finding would be lost.
    void finish() { passEarlierThan(nullptr); }

  private:
    // Passes blank lines and file findings that come before `next` (all when null).
    void passEarlierThan(const Finding* next) {
        // Each round hands on the earlier of the next blank line and the next file finding, until
        // neither belongs before `next`.
        for (;;) {
            const Finding* fileFinding = nextFileFinding_ < fileFindings_.size()
                                             ? &fileFindings_[nextFileFinding_]
                                             : nullptr;
            if (!blanks_.empty() &&
                (fileFinding == nullptr || blanks_.front() <= fileFinding->line)) {
                if (next != nullptr && blanks_.front() > next->line)
                    return;
                pass({blanks_.front(), 1, true, "blank line: every later row moves up by one"});
                blanks_.pop();
            } else if (fileFinding != nullptr &&
                       (next == nullptr || comesBefore(*fileFinding, *next))) {
                pass(*fileFinding);
                ++nextFileFinding_;
            } else {
                return;
            }
        }
    }

    // The one place that calls the sink, so the totals in the summary match what the sink was
    // given.
    void pass(const Finding& finding) {
        ++(finding.error ? summary_.errors : summary_.warnings);
        sink_(finding);
    }

    BlankLines blanks_;
    std::vector<Finding> fileFindings_;
    std::size_t nextFileFinding_ = 0;
    const FindingSink& sink_;
    FileSummary& summary_;
};

std::string hexByte(unsigned char byte) {
    static constexpr char kDigits[] = "0123456789abcdef";
    // One hex digit for each half of the byte: 0x1B becomes \x1b.
    return {'\\', 'x', kDigits[byte >> 4], kDigits[byte & 0xF]};
}

}  // namespace

FileSummary checkStageFile(std::string_view bytes, const FindingSink& sink) {
    const Source source = load(bytes);
    FileSummary summary;
    // A stage counts as soon as its header row exists, so a stage cut short at the end is still
    // checked and its missing row reported.
    while (board::stageHeaderRow(summary.stages + 1) < source.table.rowCount())
        ++summary.stages;
    summary.pages = board::countPages(source.table);

    std::vector<Finding> fileFindings;
    if (summary.stages == 0)
        fileFindings.push_back({1, 1, true, "the file holds no stages"});
    // Stages are offered by whole pages, so those beyond the last complete page are playable by
    // nobody; that is a warning only.
    const int offered = summary.pages * board::kStagesPerPage;
    if (summary.stages > offered) {
        fileFindings.push_back({source.lineOfRow.empty() ? 1 : source.lineOfRow.back(), 1, false,
                                std::to_string(summary.stages - offered) +
                                    " stage(s) after the last complete page are never offered"});
    }
    // Raises the error and warning counts in `summary` as findings pass; the stage count that
    // bounds the loop below is left alone.
    OrderedFindings ordered(bytes, std::move(fileFindings), sink, summary);
    std::vector<Finding> stageFindings;
    for (int n = 1; n <= summary.stages; ++n) {
        // The list is reused, so only one stage's findings are held at a time, however long the
        // file is.
        stageFindings.clear();
        StageChecker(source, stageFindings, n).run();
        ordered.addStage(stageFindings);
    }
    ordered.finish();
    return summary;
}

int FileReport::errors() const {
    return static_cast<int>(
        std::count_if(findings.begin(), findings.end(), [](const Finding& f) { return f.error; }));
}

// Whatever is not an error is a warning, so the two counts add up to the whole list.
int FileReport::warnings() const {
    return static_cast<int>(findings.size()) - errors();
}

FileReport checkStageFile(std::string_view bytes) {
    FileReport report;
    // Collects the stream into a list. The totals of the summary are not copied, because the
    // report counts them from its findings.
    const FileSummary summary = checkStageFile(
        bytes, [&report](const Finding& finding) { report.findings.push_back(finding); });
    report.stages = summary.stages;
    report.pages = summary.pages;
    return report;
}

std::string escapeControlBytes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control bytes;
        // the cast keeps UTF-8 text unescaped.
        const auto byte = static_cast<unsigned char>(ch);
        if (byte == '\\') {
            // Doubling the backslash keeps a literal "\x1b" in the text distinct from an escaped
            // control byte.
            out += "\\\\";
        } else if (byte < 0x20 || byte == 0x7F) {
            out += hexByte(byte);
        } else {
            out += ch;
        }
    }
    return out;
}

// The name is escaped once here because it starts each printed line. A negative limit lists
// everything.
ReportWriter::ReportWriter(std::function<void(std::string_view)> out, std::string_view name,
                           long long limit)
    : out_(std::move(out)), name_(escapeControlBytes(name)), limit_(limit) {}

void ReportWriter::add(const Finding& finding) {
    if (limit_ >= 0 && listed_ >= limit_) {
        // Past the limit findings are only counted, so finish() can say how many were held back.
        ++unlisted_;
        return;
    }
    ++listed_;
    out_(name_ + ":" + std::to_string(finding.line) + ":" + std::to_string(finding.column) + ": " +
         (finding.error ? "error" : "warning") + ": " + escapeControlBytes(finding.text) + "\n");
}

// Call after the last add(). The totals come from the summary, so they include findings that the
// limit kept off the list.
void ReportWriter::finish(const FileSummary& summary) {
    if (unlisted_ > 0) {
        out_(name_ + ": " + std::to_string(unlisted_) +
             " more findings not listed (only the first " + std::to_string(listed_) + " are)\n");
    }
    out_(name_ + ": " + std::to_string(summary.stages) + " stages, " +
         std::to_string(summary.pages) + " complete pages, " + std::to_string(summary.errors) +
         " errors, " + std::to_string(summary.warnings) + " warnings\n");
}

// Replays a collected report through ReportWriter, so the text has the same form as one written
// while the check runs.
std::string formatReport(std::string_view name, const FileReport& report, long long limit) {
    std::string out;
    ReportWriter writer([&out](std::string_view text) { out += text; }, name, limit);
    for (const Finding& finding : report.findings)
        writer.add(finding);
    writer.finish({report.stages, report.pages, report.errors(), report.warnings()});
    return out;
}

}  // namespace stagecheck

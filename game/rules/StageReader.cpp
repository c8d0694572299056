/*
 * Turns one block of a stage table into a plain Stage. readStage looks up the header cell first
 * and reads the block that the header names; readStageBlock copies the three grids and runs the
 * collectors over them. The collectors number sprites by the length of the list so far, so scan
 * order decides the tags. The size check comes last because it needs the finished lists.
 */
#include "game/rules/StageReader.h"

#include <climits>
#include <utility>

#include "game/rules/Convert.h"
#include "game/rules/Play.h"

namespace board {

namespace {

bool isBlank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

std::string firstWord(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size() && isBlank(text[start]))
        ++start;
    std::size_t end = start;
    while (end < text.size() && !isBlank(text[end]))
        ++end;
    return text.substr(start, end - start);
}

// Every cell in setup order: rows from the bottom, columns from the left.
template <typename Visit>
void forEachInScanOrder(Visit visit) {
    for (int r = kRows - 1; r >= 0; --r) {
        for (int c = 0; c < kColumns; ++c)
            visit(Cell{r, c});
    }
}

std::string& at(TextGrid& grid, Cell cell) {
    return grid[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.col)];
}

// The three grids lie side by side: with 10 columns, the logic map takes table columns 0 to 9, the
// answers 10 to 19 and the backdrops 20 to 29. Block 2 has its header in row 13 and its grids in
// rows 14 to 25.
void readGrids(const HCSVFile& table, int block, Stage& stage) {
    const long long firstRow = stageHeaderRow(block) + 1;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const auto rr = static_cast<std::size_t>(r);
            const auto cc = static_cast<std::size_t>(c);
            stage.logicMap[rr][cc] = tableCell(table, firstRow + r, c);
            stage.ansMap[rr][cc] = tableCell(table, firstRow + r, kColumns + c);
            // Cleared first, so a short row never keeps an earlier stage's picture.
            stage.backdropMap[rr][cc] = 0;
            convertFromString(stage.backdropMap[rr][cc],
                              tableCell(table, firstRow + r, 2 * kColumns + c));
        }
    }
}

void collectBackdrops(Stage& stage) {
    forEachInScanOrder([&](Cell cell) {
        const int value = stage.backdropMap[static_cast<std::size_t>(cell.row)]
                                           [static_cast<std::size_t>(cell.col)];
        if (value == 0)
            return;
        const int tag = kBackdropTagBase + static_cast<int>(stage.backdrops.size()) + 1;
        stage.backdrops.push_back({tag, cell, value});
    });
}

void collectPiecesAndTargets(Stage& stage) {
    // Both kinds of piece cell go through here, so tags run on without gaps: cells "3" and then
    // "5_7" give tags 101, 102 and 103.
    auto addPiece = [&](int pieceNo, Cell cell) {
        const int tag = kPieceTagBase + static_cast<int>(stage.pieces.size()) + 1;
        stage.pieces.push_back({tag, pieceNo, cell});
    };
    forEachInScanOrder([&](Cell cell) {
        const std::string& text = at(stage.logicMap, cell);
        // An underscore settles the cell before any conversion: it yields pieces, never a target,
        // and their numbers skip the 1 to 99 test below.
        if (text.find('_') != std::string::npos) {
            for (const int pieceNo : underscorePieces(text))
                addPiece(pieceNo, cell);
            return;
        }
        int value = 0;
        convertFromString(value, text);
        if (value >= 1 && value <= 99) {
            addPiece(value, cell);
        } else if (value == 100) {
            const int tag = kTargetTagBase + static_cast<int>(stage.targets.size()) + 1;
            stage.targets.push_back({tag, cell, text == "100"});
        } else if (value > 100) {
            stage.rejectedCells.push_back(cell);
        }
    });
}

void collectAnswers(Stage& stage) {
    forEachInScanOrder([&](Cell cell) {
        const std::string& text = at(stage.ansMap, cell);
        if (text == "0")
            return;
        if (text.find('_') != std::string::npos) {
            for (const int pieceNo : underscorePieces(text))
                stage.answers.push_back({pieceNo, cell});
            return;
        }
        int value = 0;
        convertFromString(value, text);
        if (value == 0)
            return;
        if (value < 0 || value > 99) {
            stage.rejectedAnswers.push_back(cell);
            return;
        }
        stage.answers.push_back({value, cell});
    });
}

// More than a family's tags: refused whole, so no sprite takes another family's tag.
void refuseOversized(Stage& stage) {
    // The first family over the limit gives the message. Backdrops are not counted: a full board
    // of 120 ends at tag 520, and no other family's base lies above theirs.
    const std::pair<std::size_t, const char*> families[] = {
        {stage.pieces.size(), "movable pieces"},
        {stage.targets.size(), "target cells"},
        {stage.answers.size(), "hints (answer entries)"},
    };
    for (const auto& [count, what] : families) {
        if (count > static_cast<std::size_t>(kMaxPerFamily)) {
            stage.refusal = std::to_string(count) + " " + what + ", more than the " +
                            std::to_string(kMaxPerFamily) + " a stage's tags allow";
            break;
        }
    }
    if (stage.refusal.empty())
        return;
    stage.backdrops.clear();
    stage.pieces.clear();
    stage.targets.clear();
    stage.answers.clear();
    stage.rejectedCells.clear();
    stage.rejectedAnswers.clear();
}

}  // namespace

// Widened before the arithmetic, so a large number cannot overflow int. Stage 1 gives row 0 and
// stage 3 row 26; 0 gives -13, which tableCell answers with "".
long long stageHeaderRow(int stageNumber) {
    return static_cast<long long>(kStageBlockRows) * (static_cast<long long>(stageNumber) - 1);
}

const char* tableCell(const HCSVFile& table, long long row, int col) {
    // The range test must come before the cast, which could turn a row past INT_MAX into a
    // different one.
    if (row < 0 || row > INT_MAX)
        return "";
    return table.getData(static_cast<int>(row), col);
}

std::vector<int> underscorePieces(const std::string& text) {
    std::vector<std::string> parts;
    HCSVFile::StringSplit(text, parts, '_');
    std::vector<int> pieces;
    // The limit counts split parts, not pieces found: in " _5_7" the blank first part uses up a
    // place, so only 5 comes back.
    for (std::size_t i = 0; i < parts.size() && i < 2; ++i) {
        const std::string word = firstWord(parts[i]);
        if (word.empty())
            continue;
        int pieceNo = 0;
        convertFromString(pieceNo, word);
        pieces.push_back(pieceNo);
    }
    return pieces;
}

Stage readStageBlock(const HCSVFile& table, int blockNumber) {
    Stage stage;
    stage.requested = blockNumber;
    convertFromString(stage.stageNo, tableCell(table, stageHeaderRow(blockNumber), 0));
    readGrids(table, blockNumber, stage);
    collectBackdrops(stage);
    collectPiecesAndTargets(stage);
    collectAnswers(stage);
    refuseOversized(stage);
    return stage;
}

Stage readStage(const HCSVFile& table, int stageNumber) {
    int stageNo = 0;
    convertFromString(stageNo, tableCell(table, stageHeaderRow(stageNumber), 0));
    // readStageBlock fills requested and stageNo from the block it is given, so both are set again
    // afterwards. If stage 5's header reads 3, the result holds block 3 with requested 5 and
    // stageNo 3.
    Stage stage = readStageBlock(table, stageNo);
    stage.requested = stageNumber;
    stage.stageNo = stageNo;
    return stage;
}

int countPages(const HCSVFile& table) {
    // Marks "no number read": the count relies on the conversion leaving value alone when the
    // header cell holds none.
    constexpr int kUnset = 99999;
    for (int k = 1; k <= kMaxPages; ++k) {
        const long long row = stageHeaderRow(kStagesPerPage * k);
        // With 500 rows, page 1 is checked at row 247 and page 2 would need row 507, so the count
        // ends at 1.
        if (row >= table.rowCount())
            return k - 1;
        int value = kUnset;
        convertFromString(value, table.getData(static_cast<int>(row), 0));
        if (value == kUnset)
            return k - 1;
    }
    return kMaxPages;
}

bool isPageCountRow(int row) {
    const long long pageRows = static_cast<long long>(kStageBlockRows) * kStagesPerPage;
    // Rows 247, 507 and so on match, up to 6487 for page 25. The sign test matters, because row
    // -13 is also a whole number of pages away.
    const long long fromFirstPage = row - stageHeaderRow(kStagesPerPage);
    return fromFirstPage >= 0 && fromFirstPage % pageRows == 0 &&
           fromFirstPage / pageRows < kMaxPages;
}

bool isWonAtStart(const Stage& stage) {
    return Play(stage).covered();
}

}  // namespace board

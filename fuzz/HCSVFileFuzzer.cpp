// Feeds arbitrary bytes to the stage table reader and everything that reads stages from it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "StageDump.h"
#include "game/rules/Convert.h"
#include "game/rules/HCSVFile.h"
#include "game/rules/StageReader.h"

namespace {

// Touches every byte of a cell so the sanitizer sees a read past its end.
std::size_t touch(const char* text) {
    return std::strlen(text);
}

std::size_t readCells(const HCSVFile& table) {
    std::size_t total = 0;
    for (int r = -1; r <= table.rowCount(); ++r) {
        for (int c = -1; c <= table.columnCount(r); ++c)
            total += touch(table.getData(r, c));
    }
    return total + touch(table.getData(1 << 30, 1 << 30));
}

void readEverything(const HCSVFile& table) {
    std::size_t total = readCells(table);
    const int stages = table.rowCount() / board::kStageBlockRows + 2;
    for (int n = -1; n <= stages; ++n) {
        const board::Stage stage = board::readStage(table, n);
        total += stage.pieces.size() + (board::isWonAtStart(stage) ? 1 : 0);
    }
    total += static_cast<std::size_t>(board::countPages(table));
    if (total == static_cast<std::size_t>(-1))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    HCSVFile table(",");
    table.appendText(text);
    readEverything(table);
    // A second file appends; cells handed out before stay valid.
    const char* first = table.getData(0, 0);
    const char* last = table.getData(table.rowCount() - 1, 0);
    table.appendText(text);
    if (touch(first) + touch(last) + static_cast<std::size_t>(board::countPages(table)) ==
        static_cast<std::size_t>(-1))
        std::abort();
    (void)board::readStage(table, table.rowCount() / board::kStageBlockRows);

    HCSVFile odd(",;\"");
    odd.appendText(text);
    if (readCells(odd) == static_cast<std::size_t>(-1))
        std::abort();

    int value = 7;
    convertFromString(value, text);
    (void)board::underscorePieces(std::string(text.substr(0, 256)));
    (void)stagecheck::dumpStageFile("fuzz", text);
    return 0;
}

/*
 * Builds the JSON text of a stage file by hand, in one growing string. The bytes are parsed into a
 * comma-separated table, then stages are read from it by number and written one after another.
 * Each helper appends to the same string, so the order of the calls is the order of the JSON
 * members, and the caller of a helper supplies the braces and commas around what it writes.
 */
#include "StageDump.h"

#include "engine/services/EventLog.h"
#include "game/rules/HCSVFile.h"
#include "game/rules/StageReader.h"

namespace stagecheck {

namespace {

// Writes two members without braces or a leading comma, so that a caller can place them inside an
// object with other members.
void appendCell(std::string& out, board::Cell cell) {
    out += "\"row\":" + std::to_string(cell.row) + ",\"col\":" + std::to_string(cell.col);
}

// Joins items written by write(out, item) with commas inside brackets.
template <typename Items, typename Write>
void appendList(std::string& out, const Items& items, Write write) {
    out += '[';
    bool first = true;
    for (const auto& item : items) {
        if (!first)
            out += ',';
        first = false;
        write(item);
    }
    out += ']';
}

void appendStage(std::string& out, const HCSVFile& table, int n) {
    const board::Stage stage = board::readStage(table, n);
    out += "{\"n\":" + std::to_string(n) + ",\"header\":";
    // The header is free text from the file, so it goes through the JSON string writer; the
    // numbers below need no escaping.
    lark::appendJsonString(out, table.getData(static_cast<int>(board::stageHeaderRow(n)), 0));
    out += ",\"targets\":";
    appendList(out, stage.targets, [&](const board::StageTarget& t) {
        // Appended piece by piece: `"[" + std::string` draws a false -Wrestrict from GCC 12 at -O3.
        out += '[';
        out += std::to_string(t.cell.row);
        out += ',';
        out += std::to_string(t.cell.col);
        out += ']';
    });
    out += ",\"pieces\":";
    appendList(out, stage.pieces, [&](const board::StagePiece& p) {
        out +=
            "{\"tag\":" + std::to_string(p.tag) + ",\"piece\":" + std::to_string(p.pieceNo) + ",";
        appendCell(out, p.start);
        out += '}';
    });
    out += ",\"answer\":";
    appendList(out, stage.answers, [&](const board::StageAnswer& a) {
        out += "{\"piece\":" + std::to_string(a.pieceNo) + ",";
        appendCell(out, a.cell);
        out += '}';
    });
    out += ",\"backdrop\":";
    appendList(out, stage.backdrops, [&](const board::StageBackdrop& b) {
        out += '{';
        appendCell(out, b.cell);
        out += ",\"value\":" + std::to_string(b.value) + "}";
    });
    out += '}';
}

}  // namespace

std::string dumpStageFile(std::string_view name, std::string_view bytes) {
    HCSVFile table(",");
    table.appendText(bytes);
    std::string out = "{\"file\":";
    lark::appendJsonString(out, name);
    out += ",\"pages\":" + std::to_string(board::countPages(table)) + ",\"stages\":[";
    // Runs while the header row exists, not by page count, so stages of an incomplete last page
    // are listed too, although "pages" leaves that page out.
    for (int n = 1; board::stageHeaderRow(n) < table.rowCount(); ++n) {
        if (n > 1)
            out += ',';
        appendStage(out, table, n);
    }
    out += "]}";
    return out;
}

}  // namespace stagecheck

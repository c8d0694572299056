#include "game/rules/HCSVFile.h"

#include <utility>

namespace {

// A CR LF file leaves a carriage return in its last cell; the first one per cell is dropped
// here so every later read is a plain lookup.
void dropCarriageReturns(std::vector<std::string>& fields) {
    for (std::string& field : fields) {
        const std::size_t cr = field.find('\r');
        if (cr != std::string::npos)
            field.erase(cr, 1);
    }
}

}  // namespace

HCSVFile::HCSVFile(std::string separator, FileReader reader)
    : separator_(std::move(separator)), reader_(std::move(reader)) {}

bool HCSVFile::openFile(std::string_view name, const RowFilter& keep) {
    if (!reader_)
        return true;
    if (const std::optional<std::string> bytes = reader_(name))
        appendText(*bytes, keep);
    return true;
}

void HCSVFile::appendText(std::string_view text, const RowFilter& keep) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());

    // Line by line in place, as StringSplit would cut them: runs of line feeds give no rows.
    std::size_t start = text.find_first_not_of('\n');
    while (start != std::string_view::npos) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line =
            text.substr(start, end == std::string_view::npos ? end : end - start);
        std::vector<std::string> fields;
        if (!keep || keep(rowCount())) {
            // Rows of a table are mostly as wide as the one before.
            fields.reserve(rows_.empty() ? 0 : rows_.back().size());
            split(fields, line);
            if (line.find('\r') != std::string_view::npos)
                dropCarriageReturns(fields);
        }
        rows_.push_back(std::move(fields));
        if (end == std::string_view::npos)
            break;
        start = text.find_first_not_of('\n', end);
    }
}

const char* HCSVFile::getData(int row, int col) const {
    if (row < 0 || col < 0 || row >= rowCount())
        return "";
    const auto& cells = rows_[static_cast<std::size_t>(row)];
    if (static_cast<std::size_t>(col) >= cells.size())
        return "";
    return cells[static_cast<std::size_t>(col)].c_str();
}

int HCSVFile::columnCount(int row) const {
    if (row < 0 || row >= rowCount())
        return 0;
    return static_cast<int>(rows_[static_cast<std::size_t>(row)].size());
}

void HCSVFile::StringSplit(std::string_view text, std::vector<std::string>& pieces,
                           char delimiter) {
    std::size_t start = text.find_first_not_of(delimiter);
    while (start != std::string_view::npos) {
        const std::size_t end = text.find(delimiter, start);
        pieces.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            break;
        start = text.find_first_not_of(delimiter, end);
    }
}

void HCSVFile::split(std::vector<std::string>& fields, std::string_view line) const {
    if (line.empty())
        return;
    std::size_t i = 0;
    std::size_t j = 0;
    do {
        std::string& field = fields.emplace_back();
        if (i < line.size() && line[i] == '"') {
            j = advquoted(line, field, i + 1);
        } else {
            j = advplain(line, field, i);
        }
        i = j + 1;
    } while (j < line.size());
}

std::size_t HCSVFile::advquoted(std::string_view line, std::string& field,
                                std::size_t start) const {
    field.clear();
    std::size_t j = start < line.size() ? start : line.size();
    while (j < line.size()) {
        const char ch = line[j];
        if (ch == '"' && j + 1 < line.size() && line[j + 1] == '"') {
            field += '"';
            j += 2;
        } else if (ch == '"') {
            // The quoted part ends; the rest up to the next separator is kept as it stands.
            std::size_t k = j + 1;
            while (k < line.size() && !isSeparator(line[k]))
                ++k;
            field.append(line.substr(j + 1, k - (j + 1)));
            return k;
        } else {
            field += ch;
            ++j;
        }
    }
    return j;
}

std::size_t HCSVFile::advplain(std::string_view line, std::string& field, std::size_t start) const {
    if (start > line.size())
        start = line.size();
    // One search for the field's end, not one per character.
    std::size_t j = separator_.size() == 1 ? line.find(separator_.front(), start)
                                           : line.find_first_of(separator_, start);
    if (j == std::string_view::npos)
        j = line.size();
    field.assign(line.substr(start, j - start));
    return j;
}

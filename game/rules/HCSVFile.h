#pragma once

/// A small reader of comma-separated files: a table of text cells handed out one at a time.

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class HCSVFile {
  public:
    /// Reads a named file whole; nothing when it cannot be read. The game reads from its
    /// asset folder, a tool from wherever it likes.
    using FileReader = std::function<std::optional<std::string>(std::string_view name)>;

    /// Which rows, by their number in the table, to keep the cells of; the others are read
    /// as rows with no cells. Empty keeps every row.
    using RowFilter = std::function<bool(int row)>;

    /// An empty table; any one character of separator ends a field. `openFile` reads
    /// through `reader`; without one every file counts as unreadable.
    explicit HCSVFile(std::string separator = ",", FileReader reader = {});

    /// Appends the rows of a named file. A missing or unreadable file adds nothing (the
    /// reader says why); the answer is always true.
    bool openFile(std::string_view name, const RowFilter& keep = {});

    /// Appends the rows of text already in memory, read by the same rules as a file.
    void appendText(std::string_view text, const RowFilter& keep = {});

    /// The cell at (row, col); "" outside the table. Stays valid while the table lives.
    const char* getData(int row, int col) const;

    /// Number of rows read so far.
    int rowCount() const { return static_cast<int>(rows_.size()); }

    /// Number of cells of a row; 0 outside the table.
    int columnCount(int row) const;

    /// Splits text at delimiter into pieces; runs of delimiters give no empty pieces.
    static void StringSplit(std::string_view text, std::vector<std::string>& pieces,
                            char delimiter);

    /// Splits one line into its cells (quoted cells may hold separators).
    void split(std::vector<std::string>& fields, std::string_view line) const;

    /// Reads a quoted field that starts after its opening quote; returns where it ended.
    std::size_t advquoted(std::string_view line, std::string& field, std::size_t start) const;

    /// Reads a plain field from start; returns the position of the separator or the end.
    std::size_t advplain(std::string_view line, std::string& field, std::size_t start) const;

  private:
    bool isSeparator(char ch) const { return separator_.find(ch) != std::string::npos; }

    // A deque never moves its rows, so the cell pointers handed out stay valid even when
    // a second file is appended.
    std::deque<std::vector<std::string>> rows_;
    std::string separator_;
    FileReader reader_;
};

#pragma once

// Reads the key-value store's file through an SQLite connection of its own, so a test sees
// what reached the disk and not what the store still holds in memory.

#include <filesystem>
#include <string>

namespace larktest {

/// One key as the file holds it: its SQLite type ("integer", "text"; "missing" when absent)
/// and its value as text.
struct StoredRow {
    std::string type;
    std::string text;
    friend bool operator==(const StoredRow&, const StoredRow&) = default;
};

/// The row of `key` in the store file of a data folder.
StoredRow readStoredRow(const std::filesystem::path& dataDir, const std::string& key);
/// The integer stored on disk under `key`, or `fallback` when the key is not there.
int storedInteger(const std::filesystem::path& dataDir, const std::string& key, int fallback);

}  // namespace larktest

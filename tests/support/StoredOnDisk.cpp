/*
 * Looks up one key of the kv table through a read-only connection that is opened and closed within
 * the call; storedInteger builds on that row. A file that cannot be opened, a query that cannot be
 * prepared and an absent key all give the "missing" row.
 */
#include "tests/support/StoredOnDisk.h"

#include <sqlite3.h>

namespace larktest {

StoredRow readStoredRow(const std::filesystem::path& dataDir, const std::string& key) {
    const std::string file = (dataDir / "store.sqlite3").string();
    StoredRow row{"missing", ""};
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // A failed open usually still hands back a handle, which has to be closed.
        sqlite3_close(db);
        return row;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT typeof(value), value FROM kv WHERE key = ?1", -1, &stmt,
                           nullptr) == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            row = {reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                   reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1))};
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return row;
}

int storedInteger(const std::filesystem::path& dataDir, const std::string& key, int fallback) {
    const StoredRow row = readStoredRow(dataDir, key);
    // A value stored as text, even "7", gives `fallback` too.
    return row.type == "integer" ? std::stoi(row.text) : fallback;
}

}  // namespace larktest

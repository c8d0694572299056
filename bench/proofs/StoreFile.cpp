/*
 * Reads and writes the `kv` table of the SQLite file in a data folder. readStore gathers the
 * integrity answer and the rows into a StoreState, and writeStore inserts or replaces the given
 * keys. Each call opens its own connection and closes it before returning, so nothing is held on
 * the file between calls.
 */
#include "bench/proofs/StoreFile.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>

namespace proofs {

namespace {

std::string storePath(const std::string& dataDir) {
    return (std::filesystem::path(dataDir) / "store.sqlite3").string();
}

// True when strtoll uses up the whole text: "42" passes, "4:2" stops at the colon and "TW" at its
// first letter.
bool isInteger(const std::string& text) {
    if (text.empty())
        return false;
    char* end = nullptr;
    std::strtoll(text.c_str(), &end, 10);
    return *end == '\0';
}

}  // namespace

// The fallback is for an absent key only; a row whose value is NULL was read as "" and comes back
// as "".
std::string StoreState::value(const std::string& key, const std::string& fallback) const {
    const auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
}

StoreState readStore(const std::string& dataDir) {
    StoreState state;
    const std::string path = storePath(dataDir);
    // Tested first because the open below does not create a file and would report a missing one as
    // a failure.
    if (!std::filesystem::exists(path)) {
        state.opened = true;
        state.integrity = "ok";
        return state;
    }
    sqlite3* db = nullptr;
    // SQLite usually hands back a handle even when opening fails; it carries the message and must
    // still be closed, and closing null does nothing.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        state.integrity = db != nullptr ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return state;
    }
    state.opened = true;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK) {
        // The check gives one row for each problem found, or a single "ok"; several rows are
        // joined with "; ".
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(stmt, 0);
            if (!state.integrity.empty())
                state.integrity += "; ";
            state.integrity += text != nullptr ? reinterpret_cast<const char*>(text) : "?";
        }
    } else {
        state.integrity = sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* key = sqlite3_column_text(stmt, 0);
            const auto* value = sqlite3_column_text(stmt, 1);
            if (key != nullptr) {
                state.values[reinterpret_cast<const char*>(key)] =
                    value != nullptr ? reinterpret_cast<const char*>(value) : "";
            }
        }
    } else if (std::string(sqlite3_errmsg(db)).find("no such table") == std::string::npos) {
        // A store without the table just has no values. Any other failure is added to the
        // integrity text, so "ok" turns into "ok; reading kv: ..." and no longer equals "ok".
        state.integrity += std::string("; reading kv: ") + sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return state;
}

bool writeStore(const std::string& dataDir, const std::map<std::string, std::string>& values) {
    std::filesystem::create_directories(dataDir);
    sqlite3* db = nullptr;
    // Each step runs only if those before it succeeded; the finalize and close at the end run
    // either way, as finalize accepts a null statement.
    bool ok = sqlite3_open(storePath(dataDir).c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value)",
                           nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* stmt = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1,
                                  &stmt, nullptr) == SQLITE_OK;
    for (auto it = values.begin(); ok && it != values.end(); ++it) {
        // A statement that has been stepped must be reset before new values can be bound to it.
        sqlite3_reset(stmt);
        sqlite3_bind_text(stmt, 1, it->first.c_str(), -1, SQLITE_TRANSIENT);
        // The value column has no declared type, so SQLite keeps what is bound: "42" is stored as
        // an integer, "TW" as text.
        if (isInteger(it->second)) {
            sqlite3_bind_int64(stmt, 2, std::strtoll(it->second.c_str(), nullptr, 10));
        } else {
            sqlite3_bind_text(stmt, 2, it->second.c_str(), -1, SQLITE_TRANSIENT);
        }
        ok = sqlite3_step(stmt) == SQLITE_DONE;
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return ok;
}

}  // namespace proofs

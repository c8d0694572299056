#include "engine/services/KeyValueStoreFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace lark {

namespace fs = std::filesystem;

namespace {

/// A prepared statement finalized with its scope.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) {
        code_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    /// True for a row; false at the end or on an error (then code() says which).
    bool step() {
        if (code_ != SQLITE_OK && code_ != SQLITE_ROW)
            return false;
        code_ = sqlite3_step(stmt_);
        return code_ == SQLITE_ROW;
    }
    /// SQLITE_OK or SQLITE_DONE when nothing went wrong.
    int code() const { return code_ == SQLITE_DONE || code_ == SQLITE_ROW ? SQLITE_OK : code_; }
    std::string text(int column) const {
        const auto* text = sqlite3_column_text(stmt_, column);
        return text != nullptr ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
    int code_ = SQLITE_OK;
};

OpenedStoreFile failure(sqlite3* db, StoreFault fault, std::string reason) {
    // A statement may still be open here; plain close would then leave the connection open.
    sqlite3_close_v2(db);
    return {nullptr, fault, std::move(reason)};
}

OpenedStoreFile failure(sqlite3* db, int code, const std::string& what) {
    std::string reason = what + ": " + sqlite3_errstr(code);
    if (db != nullptr && sqlite3_errcode(db) == code)
        reason = what + ": " + sqlite3_errmsg(db);
    return failure(db, faultOfResultCode(code), reason);
}

bool sameName(const std::string& a, const char* b) {
    return sqlite3_stricmp(a.c_str(), b) == 0;
}

/// The `kv` table must be a table of exactly a primary key `key` and a `value`: any other
/// shape would take writes and lose them. Sets `exists` when there is one.
OpenedStoreFile checkTable(sqlite3* db, bool& exists) {
    std::vector<std::string> types;
    {
        Statement find(db, "SELECT type FROM sqlite_master WHERE name = 'kv' COLLATE NOCASE");
        while (find.step())
            types.push_back(find.text(0));
        if (find.code() != SQLITE_OK)
            return failure(db, find.code(), "reading the schema");
    }
    exists = !types.empty();
    if (!exists)
        return {db, StoreFault::None, ""};
    if (types.size() != 1 || types[0] != "table")
        return failure(db, StoreFault::Damaged, "kv is a " + types[0] + ", not a table");
    // cid, name, type, notnull, dflt_value, pk, hidden
    Statement columns(db, "PRAGMA table_xinfo(kv)");
    int count = 0;
    bool keyed = false;
    bool valued = false;
    while (columns.step()) {
        ++count;
        const std::string name = columns.text(1);
        const bool primary = sqlite3_column_int(columns.get(), 5) == 1;
        keyed = keyed || (sameName(name, "key") && primary);
        valued = valued || (sameName(name, "value") && !primary);
    }
    if (columns.code() != SQLITE_OK)
        return failure(db, columns.code(), "reading the table's columns");
    if (count != 2 || !keyed || !valued)
        return failure(db, StoreFault::Damaged, "kv has another shape than (key primary, value)");
    return {db, StoreFault::None, ""};
}

/// The check's findings on one line, the first few of them.
std::string oneLine(const std::string& text) {
    std::string line = text.substr(0, 300);
    std::replace(line.begin(), line.end(), '\n', ' ');
    return line;
}

/// Runs a statement that yields at most one row; its first column is put in `text`.
int runPragma(sqlite3* db, const char* sql, std::string* text = nullptr) {
    Statement statement(db, sql);
    if (statement.step() && text != nullptr)
        *text = statement.text(0);
    return statement.code();
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

/// Renames without ever replacing: fails with EEXIST when `to` is taken.
bool renameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#else
    // A C library without the flag (the web build's, whose one thread has the files to itself).
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec))) {
        errno = EEXIST;
        return false;
    }
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return true;
#endif
    // A file system without the flag: a hard link refuses a taken name as well.
    if (link(from.c_str(), to.c_str()) != 0)
        return false;
    unlink(from.c_str());
    return true;
}

bool taken(const std::string& name) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        if (fs::exists(fs::symlink_status(name + suffix, ec)))
            return true;
    }
    return false;
}

}  // namespace

StoreFault faultOfResultCode(int code) {
    switch (code & 0xff) {
        case SQLITE_OK:
        case SQLITE_DONE:
        case SQLITE_ROW:
            return StoreFault::None;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return StoreFault::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return StoreFault::Busy;
        default:
            return StoreFault::Unavailable;
    }
}

namespace {

/// Runs `sql` again while another connection's lock refuses it, until `waitMs` have passed.
/// A journal-mode switch meeting a lock may fail at once rather than wait in SQLite's busy
/// handler.
int runRetryingBusy(sqlite3* db, const char* sql, int waitMs, std::string* text = nullptr) {
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + milliseconds(waitMs);
    for (;;) {
        const int code = runPragma(db, sql, text);
        if (faultOfResultCode(code) != StoreFault::Busy || steady_clock::now() >= deadline)
            return code;
        std::this_thread::sleep_for(milliseconds(1));
    }
}

/// Creates the table unless it is there, in one write transaction that checks its shape
/// again first: another copy of the game may have made it since the first look.
OpenedStoreFile createTable(sqlite3* db) {
    if (const int code = runPragma(db, "BEGIN IMMEDIATE"); code != SQLITE_OK)
        return failure(db, code, "creating the table");
    bool exists = false;
    if (OpenedStoreFile table = checkTable(db, exists); table.fault != StoreFault::None)
        return table;  // closing the connection ends its transaction
    if (!exists) {
        const int code = runPragma(db, "CREATE TABLE kv(key TEXT PRIMARY KEY, value)");
        if (code != SQLITE_OK)
            return failure(db, code, "creating the table");
    }
    if (const int code = runPragma(db, "COMMIT"); code != SQLITE_OK)
        return failure(db, code, "creating the table");
    return {db, StoreFault::None, ""};
}

}  // namespace

OpenedStoreFile openStoreFile(const std::string& path, int busyTimeoutMs) {
    std::error_code ec;
    if (fs::is_directory(path, ec))
        return {nullptr, StoreFault::Unavailable, path + " is a folder"};
    sqlite3* db = nullptr;
    const int opened =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK)
        return failure(db, opened, "opening");
    sqlite3_busy_timeout(db, busyTimeoutMs);
    // Until the file has passed its checks, closing it must not fold its journal into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (sqlite3_db_readonly(db, "main") == 1)
        return failure(db, StoreFault::Unavailable, "the file is read-only");
    // Everything is checked before anything is written, so a damaged file is moved aside
    // exactly as it was found.
    std::string check;
    if (const int code = runPragma(db, "PRAGMA quick_check", &check); code != SQLITE_OK)
        return failure(db, code, "checking");
    if (check != "ok")
        return failure(db, StoreFault::Damaged, "check: " + oneLine(check));
    bool tableExists = false;
    if (OpenedStoreFile table = checkTable(db, tableExists); table.fault != StoreFault::None)
        return table;
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // Another copy starting at the same moment may be switching or creating too: each step
    // is one either copy can do, or find done, without harm.
    std::string journal;
    if (const int code = runRetryingBusy(db, "PRAGMA journal_mode=WAL", busyTimeoutMs, &journal);
        code != SQLITE_OK)
        return failure(db, code, "switching to WAL");
    if (journal != "wal")
        return failure(db, StoreFault::Unavailable, "the journal stays " + journal);
    if (const int code = runPragma(db, "PRAGMA synchronous=FULL"); code != SQLITE_OK)
        return failure(db, code, "setting full sync");
    if (!tableExists)
        return createTable(db);
    return {db, StoreFault::None, ""};
}

StoredValue storedValueOfColumn(sqlite3_stmt* stmt, int column) {
    if (sqlite3_column_type(stmt, column) == SQLITE_INTEGER)
        return static_cast<std::int64_t>(sqlite3_column_int64(stmt, column));
    const auto* text = sqlite3_column_text(stmt, column);
    const int size = sqlite3_column_bytes(stmt, column);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text), size) : "";
}

namespace {
/// The path as a file: URI; the characters a URI gives meaning to are escaped.
std::string fileUri(const std::string& path) {
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri;
}
}  // namespace

std::map<std::string, StoredValue> readStoreFileRows(const std::string& path, bool evenIfLocked) {
    std::map<std::string, StoredValue> rows;
    const std::string uri = fileUri(path);
    std::vector<std::string> names = {uri + "?mode=ro"};
    if (evenIfLocked)
        names.push_back(uri + "?immutable=1");
    for (const std::string& name : names) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
            SQLITE_OK) {
            sqlite3_busy_timeout(db, 100);
            Statement select(db, "SELECT key, value FROM kv");
            while (select.step())
                rows[select.text(0)] = storedValueOfColumn(select.get(), 1);
            const bool done = select.code() == SQLITE_OK;
            sqlite3_close_v2(db);  // closes once `select` is finalized
            if (done)
                return rows;
        } else {
            sqlite3_close(db);
        }
        rows.clear();
    }
    return rows;
}

std::string moveStoreFileAside(const std::string& path) {
    const std::string base = path + ".damaged-" + timestamp();
    for (int attempt = 1; attempt < 1000; ++attempt) {
        std::string aside = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        if (taken(aside))
            continue;
        if (!renameNoReplace(path, aside)) {
            if (errno == EEXIST)
                continue;
            return "";
        }
        // The journal goes with its file: left behind, it would be played into the fresh one.
        for (const char* suffix : {"-wal", "-shm"}) {
            std::error_code ec;
            if (fs::exists(fs::symlink_status(path + suffix, ec)) &&
                !renameNoReplace(path + suffix, aside + suffix)) {
                return "";
            }
        }
        return aside;
    }
    return "";
}

}  // namespace lark

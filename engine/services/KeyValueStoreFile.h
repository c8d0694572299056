#pragma once

/// The key-value store's SQLite file: opening it with its checks, telling damage from a
/// file that is only out of reach, and moving a damaged one aside without replacing a thing.

#include <cstdint>
#include <map>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace lark {

/// A stored value: an integer or a string.
using StoredValue = std::variant<std::int64_t, std::string>;

/// Why a store file could not be used.
enum class StoreFault {
    None,
    /// SQLite calls it corrupt or not a database, it fails its check, or its table has
    /// another shape: the file is of no use as it stands.
    Damaged,
    /// Another connection holds it locked past the busy timeout.
    Busy,
    /// It cannot be read or written (I/O error, full disk, read-only file or folder, a
    /// folder in its place): the file may be fine and is left alone.
    Unavailable,
};

/// An open, checked store file, or why there is none.
struct OpenedStoreFile {
    sqlite3* db = nullptr;  // owned by the caller; null unless fault is None
    StoreFault fault = StoreFault::None;
    std::string reason;  // for the log
};

/// Opens (creating) the file in WAL mode with full sync, checks it and its `kv` table
/// (creating the table when absent). On a fault the file is closed again and `db` is null.
OpenedStoreFile openStoreFile(const std::string& path, int busyTimeoutMs);

/// A column as the store reads it: integers as integers, anything else as its text.
StoredValue storedValueOfColumn(sqlite3_stmt* stmt, int column);

/// Reads every row of the file's `kv` table without writing to it; empty when it cannot.
/// `evenIfLocked` reads the file as it lies when a reader is refused its lock or shared
/// memory (a read-only folder), never for a file another connection holds busy.
std::map<std::string, StoredValue> readStoreFileRows(const std::string& path, bool evenIfLocked);

/// Renames the file (with its -wal and -shm) to PATH.damaged-TIME, adding a number when
/// that name is taken: no existing file is ever replaced. Returns the new name, or "" when
/// the file could not be moved.
std::string moveStoreFileAside(const std::string& path);

/// SQLite's primary result code as a fault: damage, busy, or out of reach.
StoreFault faultOfResultCode(int code);

}  // namespace lark

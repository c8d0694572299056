/*
 * Forks a child that opens the store file through its own SQLite connection, with two pipes
 * joining the processes. The child sends one byte on `ready` telling whether it got the lock, and
 * the constructor blocks for that byte, so the outcome is settled when it returns. The child then
 * waits on `release` until the parent writes there or closes its end.
 */
#include "tests/support/StoreLock.h"

#include <sqlite3.h>

#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace larktest {

namespace {

/// The SQL that sets `mode` up and takes its lock.
const char* lockingSql(StoreLockHolder::Mode mode) {
    switch (mode) {
        case StoreLockHolder::Mode::RollbackExclusive:
            return "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE; SELECT count(*) FROM kv;";
        case StoreLockHolder::Mode::WalExclusive:
            // Once written in exclusive mode the lock is kept after the commit, until the
            // connection closes.
            return "PRAGMA journal_mode=WAL; PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                   "INSERT OR REPLACE INTO kv VALUES('lockedBy', 'another program'); COMMIT;";
        case StoreLockHolder::Mode::WalWriter:
            return "PRAGMA journal_mode=WAL; BEGIN IMMEDIATE;";
    }
    return "";
}

/// The child's life: lock, say so on `ready`, wait for a byte or the end of `release`, go.
[[noreturn]] void holdLock(const std::string& file, StoreLockHolder::Mode mode, int ready,
                           int release) {
    sqlite3* db = nullptr;
    bool locked = sqlite3_open(file.c_str(), &db) == SQLITE_OK;
    sqlite3_busy_timeout(db, 5000);
    // sqlite3_exec stops at the first statement that fails, so a refused lock leaves `locked`
    // false and the parent reads a 0.
    locked = locked && sqlite3_exec(db, lockingSql(mode), nullptr, nullptr, nullptr) == SQLITE_OK;
    const char byte = locked ? 1 : 0;
    [[maybe_unused]] auto written = write(ready, &byte, 1);
    char answer = 0;
    [[maybe_unused]] auto got = read(release, &answer, 1);
    if (mode != StoreLockHolder::Mode::WalExclusive)
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // _exit skips the exit handlers and the unflushed stdio buffers the child inherited from the
    // test process.
    _exit(locked ? 0 : 1);
}

}  // namespace

StoreLockHolder::StoreLockHolder(const std::filesystem::path& dataDir, Mode mode) {
    int ready[2];
    int release[2];
    if (pipe(ready) != 0)
        return;
    if (pipe(release) != 0) {
        close(ready[0]);
        close(ready[1]);
        return;
    }
    const std::string file = (dataDir / "store.sqlite3").string();
    child_ = fork();
    if (child_ == 0) {
        close(ready[0]);
        // Holding its own copy of this write end, the child would never see the end of `release`.
        close(release[1]);
        holdLock(file, mode, ready[1], release[0]);
    }
    // With the parent's copy closed, a child that dies before reporting ends the read below with 0
    // bytes instead of a hang.
    close(ready[1]);
    close(release[0]);
    release_ = release[1];
    char byte = 0;
    holding_ = child_ > 0 && read(ready[0], &byte, 1) == 1 && byte == 1;
    close(ready[0]);
}

StoreLockHolder::~StoreLockHolder() {
    release();
}

// Both members go back to -1, so the destructor does nothing more after an explicit call.
void StoreLockHolder::release() {
    if (release_ >= 0) {
        const char byte = 1;
        [[maybe_unused]] auto written = write(release_, &byte, 1);
        close(release_);
        release_ = -1;
    }
    if (child_ > 0) {
        int status = 0;
        waitpid(child_, &status, 0);
        child_ = -1;
    }
    holding_ = false;
}

}  // namespace larktest

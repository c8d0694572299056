#pragma once

// Another program holding a data folder's store file locked, from a process of its own, for
// as long as a test says.

#include <filesystem>

#include <sys/types.h>

namespace larktest {

/// A second process with its own connection to DIR/store.sqlite3, holding a lock on it from
/// the constructor's return until release() or the destructor.
class StoreLockHolder {
  public:
    enum class Mode {
        /// The file in a rollback journal, inside BEGIN EXCLUSIVE: no one else reads or writes.
        RollbackExclusive,
        /// The file in WAL with locking_mode=EXCLUSIVE: no one else reads or writes.
        WalExclusive,
        /// The file in WAL, inside BEGIN IMMEDIATE: others read, no one else writes.
        WalWriter,
    };

    StoreLockHolder(const std::filesystem::path& dataDir, Mode mode);
    ~StoreLockHolder();
    StoreLockHolder(const StoreLockHolder&) = delete;
    StoreLockHolder& operator=(const StoreLockHolder&) = delete;

    /// True once the lock is held (and until it is released).
    bool holding() const { return holding_; }
    /// Ends the other process's transaction and connection; returns once it is gone.
    void release();

  private:
    pid_t child_ = -1;
    int release_ = -1;  // the write end the child waits on
    bool holding_ = false;
};

}  // namespace larktest

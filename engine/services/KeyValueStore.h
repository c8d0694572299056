#pragma once

/// The persistent key-value store: integers and strings in SQLite, written on flush.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/Clock.h"
#include "engine/services/KeyValueStoreFile.h"
#include "engine/services/StorePersistence.h"
#include "engine/services/StoreRetry.h"

struct sqlite3;

namespace lark {

/// Something about the store the player should be told; the game words it.
struct StoreNotice {
    enum class Kind {
        /// A damaged file was moved aside and a fresh one started; `detail` is its new path.
        MovedAside,
        /// What the player does from now on may not be kept; `detail` says why (for the log).
        CannotSave,
        /// Another program holds the file locked, so nothing of it could be read; the store
        /// tries it again on later frames. `detail` is its path.
        InUse,
    };
    Kind kind = Kind::CannotSave;
    std::string detail;
};

class KeyValueStore {
  public:
    static KeyValueStore& getInstance();

    /// The data folder used when none is given: $XDG_DATA_HOME/larkspan-cube, else
    /// ~/.local/share/larkspan-cube with the home from $HOME or the user database. Only
    /// absolute folders count; "" when there is none.
    static std::string defaultDataDir();
    /// Opens (creating) DIR/store.sqlite3, waiting up to the busy timeout for another
    /// connection's lock. Only a file SQLite finds damaged (or whose table has another shape)
    /// is moved aside, under a name no other file has, and a fresh one started. A file out of
    /// reach is left as it is: its values are read if they can be, and the store keeps
    /// changes in memory only. A file another program still holds locked is left alone and
    /// nothing of it is made up: the store is in use (isInUse) until a later try opens it.
    /// True when writes reach the disk.
    bool open(const std::string& dataDir);
    /// Closes the file; writes not flushed by then are dropped, as a killed process would.
    void close();
    bool isOpen() const { return db_ != nullptr; }
    /// True while the file another program held locked at the open has not been opened:
    /// reads give their defaults, and writes wait for the file.
    bool isInUse() const { return inUse_; }
    /// Runs `task` once the file's values can be read: at once unless the store is in use,
    /// else when a later try opens it. Dropped if the store closes first.
    void whenReadable(std::function<void()> task);
    const std::string& getPath() const { return path_; }
    /// How long opening and flushWaiting wait for another connection's lock. Anything else
    /// waits a few milliseconds at most and tries again later.
    void setBusyTimeout(int milliseconds) { busyTimeoutMs_ = milliseconds; }
    /// The clock later tries are timed on (not owned); null for a steady clock.
    void setClock(const Clock* clock);
    /// What makes a commit last beyond the file (a browser's storage), asked at each open
    /// whether the folder can keep anything and after each commit to keep it. Until it has
    /// kept a commit, its values are neither logged as stored nor saved (isSaved, whenSaved).
    /// Null, as on a disk: a commit is kept when it is made.
    void setPersistence(std::unique_ptr<StorePersistence> persistence);

    /// The stored integer held to the int range; `defaultValue` when missing or not a number.
    int getIntegerForKey(const std::string& key, int defaultValue);
    /// The stored integer as stored; `defaultValue` when missing or not a number.
    std::int64_t getInteger64ForKey(const std::string& key, std::int64_t defaultValue);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue);
    /// Writes are kept until flush.
    void setIntegerForKey(const std::string& key, int value);
    void setInteger64ForKey(const std::string& key, std::int64_t value);
    void setStringForKey(const std::string& key, const std::string& value);
    /// Adds `diff` to the stored integer (`fallback` when missing) as held to [low, high],
    /// holding the sum there too, and flushes: the value is read and written in one transaction, so
    /// a change another process made in between is never lost. Returns the new value. When the
    /// flush fails the addition stays pending, as any write does.
    std::int64_t addToIntegerForKey(const std::string& key, std::int64_t diff,
                                    std::int64_t fallback, std::int64_t low, std::int64_t high);
    /// Commits every pending write in one transaction; true when it reached the disk (and
    /// was kept by the persistence, if there is one, by the time this returns). A
    /// failed commit keeps the writes pending for the next flush. Another connection's lock
    /// is waited for a few milliseconds only: a commit it refuses is tried again an interval
    /// later (by a flush or retryWhenDue), and "cannot save" is told only once the lock has
    /// refused it for some seconds. Any other failure is told at once.
    bool flush();
    /// The same, waiting up to the busy timeout for a lock and first running the work
    /// checkAndWrite keeps, and opening a file in use if anything waits for it: for the end
    /// of a run.
    bool flushWaiting();
    /// Tries again what another connection's lock refused, when its interval has passed: a
    /// file in use, kept work, pending writes. Waits a few milliseconds at most; the director
    /// calls it every frame.
    void retryWhenDue();
    /// Runs `writes` with every flush inside held back (additions included), then flushes
    /// once: whatever they wrote reaches the disk together or not at all. Nests; the outermost
    /// one commits. The result is the final flush's.
    bool transaction(const std::function<void()>& writes);
    /// Runs `work` in one immediate transaction and commits what it wrote in it: what it reads
    /// is the disk as no other connection may change it meanwhile, so a check and the writes
    /// it allows are never split by another copy of the game. When the lock is not had within
    /// a few milliseconds, or the file is in use, `work` is kept and run so later, kept work
    /// in the order it came; what it holds must last that long. Inside another transaction,
    /// or with no file, it runs at once as transaction does. True when it ran and its writes
    /// reached the disk.
    bool checkAndWrite(std::function<void()> work);
    /// True when the disk holds every write made so far, no work is kept and every commit
    /// has been kept by the persistence.
    bool isSaved() const {
        return db_ != nullptr && pending_.empty() && kept_.empty() && unpersisted_.empty();
    }
    /// Runs `task` once the disk holds every write made so far: at once when it does, else
    /// after the flush that gets them there. Dropped if the store closes first.
    void whenSaved(std::function<void()> task);
    /// Forgets every key, stored and pending (tests).
    void clearAll();

    using NoticeHandler = std::function<void(const StoreNotice&)>;
    /// Who tells the player. Notices raised before it was set are handed to it at once.
    /// "Cannot save" is raised once per open.
    void setNoticeHandler(NoticeHandler handler);

  private:
    struct Addition {
        std::int64_t diff, fallback, low, high;
    };
    /// A key's unflushed change: a new value, additions on top, or both.
    struct PendingWrite {
        std::optional<StoredValue> value;
        std::vector<Addition> additions;
    };
    using Written = std::vector<std::pair<std::string, StoredValue>>;
    /// A commit's values the persistence has not yet kept.
    struct Unpersisted {
        std::uint64_t commit = 0;
        Written values;
    };

    KeyValueStore() = default;
    ~KeyValueStore();
    void closeFile();
    /// Takes what an attempt to open the file gave: the file, its damage, its lock, or why
    /// it is out of reach. True when writes reach the disk.
    bool settle(OpenedStoreFile opened);
    /// The file can be read now: what waited for it is committed and run.
    void becomeReadable();
    double now() const { return clock_ != nullptr ? clock_->now() : steadyClock_.now(); }
    /// The busy timeout for one attempt: short unless `waiting`.
    int waitMs(bool waiting) const;
    /// One commit of what is pending; false when it did not reach the disk.
    bool attemptCommit(bool waiting);
    /// Runs the kept work, each in its own immediate transaction, until one is refused.
    void runKept(bool waiting);
    /// Runs `work` inside BEGIN IMMEDIATE and commits; false when the lock was refused (and
    /// `work` did not run) or the commit failed.
    bool runLocked(const std::function<void()>& work, bool waiting, bool& refused);
    /// A refused lock: kept for an interval, told once it has lasted.
    void noteRefused(const std::string& what);
    /// The key's value with its pending change applied; false when the disk could not be read.
    bool resolve(const std::string& key, std::optional<StoredValue>& out);
    /// The same, a failed read counting as a missing key.
    std::optional<StoredValue> read(const std::string& key);
    /// The key's row on disk; false when the read failed (rather than found nothing).
    bool readStored(const std::string& key, std::optional<StoredValue>& out);
    bool exec(const char* sql);
    /// Runs SQL and gives SQLite's result; a lock's refusal is not logged (noteRefused is).
    int execCode(const char* sql);
    /// BEGIN IMMEDIATE, the pending writes, COMMIT; SQLite's result.
    int commitPending();
    /// The pending writes inside a transaction already begun; the result of the first
    /// failure, else SQLITE_OK with what was written in `written`.
    int writePending(std::vector<std::pair<std::string, StoredValue>>& written);
    /// COMMIT, then the pending writes are forgotten and logged as stored once kept.
    int commitWritten(const std::vector<std::pair<std::string, StoredValue>>& written);
    /// A commit is made: its values are stored now, or once the persistence keeps them.
    void afterCommit(Written written);
    /// Asks the persistence to keep every commit made so far.
    void requestPersist();
    /// The persistence has answered for the commits up to `upTo`, made while the file was
    /// opened for the `open`th time.
    void persisted(std::uint64_t upTo, std::uint64_t open, const PersistOutcome& outcome);
    void runWhenSaved();
    void notify(StoreNotice::Kind kind, const std::string& detail);
    void tellCannotSave(const std::string& why);

    sqlite3* db_ = nullptr;
    std::string path_;
    int busyTimeoutMs_ = 2000;
    std::map<std::string, PendingWrite> pending_;
    std::map<std::string, StoredValue> memory_;  // used when no database could be opened
    NoticeHandler noticeHandler_;
    std::vector<StoreNotice> untold_;
    std::vector<std::function<void()>> whenSaved_;
    std::vector<std::function<void()>> whenReadable_;
    std::vector<std::function<void()>> kept_;  // checkAndWrite's work, waiting for the lock
    std::unique_ptr<StorePersistence> persistence_;
    std::deque<Unpersisted> unpersisted_;
    std::uint64_t commits_ = 0;
    std::uint64_t opens_ = 0;
    bool persistFailed_ = false;
    SteadyClock steadyClock_;
    const Clock* clock_ = nullptr;
    StoreRetry retry_;
    bool toldCannotSave_ = false;
    bool inUse_ = false;
    int transactionDepth_ = 0;
};

}  // namespace lark

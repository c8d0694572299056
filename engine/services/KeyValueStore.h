#pragma once

/// The persistent key-value store: integers and strings in SQLite, written on flush.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/KeyValueStoreFile.h"

struct sqlite3;

namespace lark {

/// Something about the store the player should be told; the game words it.
struct StoreNotice {
    enum class Kind {
        /// A damaged file was moved aside and a fresh one started; `detail` is its new path.
        MovedAside,
        /// What the player does from now on may not be kept; `detail` says why (for the log).
        CannotSave,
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
    /// Opens (creating) DIR/store.sqlite3. Only a file SQLite finds damaged (or whose table
    /// has another shape) is moved aside, under a name no other file has, and a fresh one
    /// started. A file that is busy or out of reach is left as it is: its values are read
    /// if they can be, and the store keeps changes in memory only. True when writes reach
    /// the disk.
    bool open(const std::string& dataDir);
    /// Closes the file; writes not flushed by then are dropped, as a killed process would.
    void close();
    bool isOpen() const { return db_ != nullptr; }
    const std::string& getPath() const { return path_; }
    /// How long a write waits for another connection's lock before it gives up.
    void setBusyTimeout(int milliseconds) { busyTimeoutMs_ = milliseconds; }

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
    /// Commits every pending write in one transaction; true when it reached the disk. A
    /// failed commit keeps the writes pending for the next flush.
    bool flush();
    /// Runs `writes` with every flush inside held back (additions included), then flushes
    /// once: whatever they wrote reaches the disk together or not at all. Nests; the outermost
    /// one commits. The result is the final flush's.
    bool transaction(const std::function<void()>& writes);
    /// True when the disk holds every write made so far.
    bool isSaved() const { return db_ != nullptr && pending_.empty(); }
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

    KeyValueStore() = default;
    ~KeyValueStore();
    void closeFile();
    /// The key's value with its pending change applied; false when the disk could not be read.
    bool resolve(const std::string& key, std::optional<StoredValue>& out);
    /// The same, a failed read counting as a missing key.
    std::optional<StoredValue> read(const std::string& key);
    /// The key's row on disk; false when the read failed (rather than found nothing).
    bool readStored(const std::string& key, std::optional<StoredValue>& out);
    bool exec(const char* sql);
    bool commitPending();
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
    bool toldCannotSave_ = false;
    int transactionDepth_ = 0;
};

}  // namespace lark

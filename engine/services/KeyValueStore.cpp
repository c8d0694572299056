/*
 * Keeps integers and strings by key in an SQLite file, with new writes held in pending_ and laid
 * over the stored rows on reading. Opening ends in settle, which leaves the store with a database
 * in db_, with rows in memory_ only, or marked in use to be tried again. Tasks and notices that
 * come too early are queued until the store is readable, saved or has a handler. close drops what
 * was not flushed, so flush must come before it.
 */
#include "engine/services/KeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include <pwd.h>
#include <unistd.h>

#include "engine/services/Log.h"

namespace lark {

namespace fs = std::filesystem;

namespace {
constexpr const char* kFileName = "store.sqlite3";
constexpr const char* kTag = "store";

std::int64_t integerOf(const StoredValue& value, std::int64_t fallback) {
    if (const auto* i = std::get_if<std::int64_t>(&value))
        return *i;
    // Text counts as a number only when all of it parses: "42" gives 42, while "42x", "" or a
    // number too large for 64 bits gives the fallback.
    const std::string& text = std::get<std::string>(value);
    std::int64_t parsed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    return ec == std::errc() && end == text.data() + text.size() ? parsed : fallback;
}

/// `b` added to `a` as held to [low, high] (what a reader of the bounds sees), held there too.
std::int64_t heldSum(std::int64_t a, std::int64_t b, std::int64_t low, std::int64_t high) {
    // std::clamp needs low <= high, so crossed bounds collapse to low.
    high = std::max(low, high);
    std::int64_t sum = 0;
    // The start is clamped before adding: 150 held to [0, 100] plus -30 gives 70, where clamping
    // only the sum would give 100. The sum can overflow only in the direction of b, hence the
    // choice by its sign.
    if (__builtin_add_overflow(std::clamp(a, low, high), b, &sum))
        sum = b > 0 ? INT64_MAX : INT64_MIN;
    return std::clamp(sum, low, high);
}

bool absolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

std::string homeFromUserDatabase() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no size to suggest; 16384 bytes are used then.
    std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r returns 0 with a null result when the user has no entry, so both are checked.
    // pw_dir points into buffer, and the returned string copies it.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || !absolute(found->pw_dir)) {
        return "";
    }
    return found->pw_dir;
}
}  // namespace

KeyValueStore& KeyValueStore::getInstance() {
    static KeyValueStore store;
    return store;
}

KeyValueStore::~KeyValueStore() {
    closeFile();  // at exit the log may be gone already: nothing is reported from here
}

std::string KeyValueStore::defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An unset, empty or relative value is passed over and the home folder is used.
    if (absolute(xdg))
        return (fs::path(xdg) / "larkspan-cube").string();
    const char* homeVariable = std::getenv("HOME");
    const std::string home = absolute(homeVariable) ? homeVariable : homeFromUserDatabase();
    // Never a folder relative to wherever the game happened to be started.
    if (home.empty())
        return "";
    return (fs::path(home) / ".local/share/larkspan-cube").string();
}

bool KeyValueStore::open(const std::string& dataDir) {
    close();
    // Notices and the one-time warning belong to the file opened before; this one starts afresh.
    untold_.clear();
    toldCannotSave_ = false;
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    path_ = (fs::path(dataDir) / kFileName).string();
    if (persistence_ != nullptr) {
        // A refusal is settled as an unavailable file, so it gets the same fallback to memory and
        // the same notice.
        if (const std::string refused = persistence_->refusal(dataDir); !refused.empty())
            return settle({nullptr, StoreFault::Unavailable, refused});
    }
    const bool writable = settle(openStoreFile(path_, busyTimeoutMs_));
    if (writable && persistence_ != nullptr) {
        if (const int pages = persistence_->journalPageLimit(); pages > 0)
            exec(("PRAGMA wal_autocheckpoint=" + std::to_string(pages)).c_str());
        // A file made or moved aside on opening lasts only once it is kept too.
        requestPersist();
    }
    return writable;
}

// Takes the result of an open and returns true only when db_ can be used. Damage is handled first
// because moving the file aside leads to a second open, whose own result then runs through the
// checks below.
bool KeyValueStore::settle(OpenedStoreFile opened) {
    if (opened.fault == StoreFault::Damaged) {
        log(kTag, path_ + " is damaged (" + opened.reason + ")");
        const std::string aside = moveStoreFileAside(path_);
        if (aside.empty()) {
            // Recast as Unavailable, so the last branch still asks for the file's rows to play
            // with in memory.
            opened = {nullptr, StoreFault::Unavailable, "the damaged file cannot be moved aside"};
        } else {
            log(kTag, "damaged database moved aside to " + aside + "; starting a fresh one");
            opened = openStoreFile(path_, busyTimeoutMs_);
            if (opened.fault == StoreFault::None)
                notify(StoreNotice::Kind::MovedAside, aside);
        }
    }
    if (opened.fault == StoreFault::Busy) {
        // Another program holds it: nothing of it is read, and nothing is made up in its place.
        if (!inUse_) {
            log(kTag, path_ + " is in use (" + opened.reason + "); trying again");
            notify(StoreNotice::Kind::InUse, path_);
        }
        inUse_ = true;
        retry_.refused(now());
        return false;
    }
    if (inUse_)
        log(kTag, path_ + " is no longer in use");
    // Cleared before becomeReadable, so a task that calls whenReadable again runs at once instead
    // of queueing.
    inUse_ = false;
    retry_.clear();
    if (opened.fault == StoreFault::None) {
        // The store owns the handle from here on; closeFile closes it.
        db_ = opened.db;
        sqlite3_busy_timeout(db_, waitMs(false));
        becomeReadable();
        return true;
    }
    // Out of reach: the file may well be fine, so it is left as it is. What it holds is
    // played with in this run; nothing more reaches it.
    if (opened.fault != StoreFault::Damaged)
        memory_ = readStoreFileRows(path_, opened.fault == StoreFault::Unavailable);
    tellCannotSave("cannot use " + path_ + " (" + opened.reason + "); keeping values in memory");
    becomeReadable();
    return false;
}

void KeyValueStore::becomeReadable() {
    // What was done while the file was in use goes to it now, then what waited for it runs.
    if (!kept_.empty() || !pending_.empty()) {
        runKept(false);
        flush();
    }
    std::vector<std::function<void()>> ready;
    // Swapped out first: a task may reopen the store and queue new tasks without disturbing this
    // loop.
    ready.swap(whenReadable_);
    for (const auto& task : ready)
        task();
}

void KeyValueStore::whenReadable(std::function<void()> task) {
    // Only a file in use delays the task; a store that lives in memory counts as readable.
    if (inUse_) {
        whenReadable_.push_back(std::move(task));
    } else {
        task();
    }
}

void KeyValueStore::setClock(const Clock* clock) {
    clock_ = clock;
    retry_.clear();  // times of another clock mean nothing on this one
}

void KeyValueStore::setPersistence(std::unique_ptr<StorePersistence> persistence) {
    persistence_ = std::move(persistence);
}

// Ends the use of the current file and resets the state tied to it. Waiting tasks are dropped
// without being run, and unflushed writes are counted in the log, not saved.
void KeyValueStore::close() {
    closeFile();
    // An answer for this file that comes after the close is for nothing now.
    ++opens_;
    if (!unpersisted_.empty())
        log(kTag, std::to_string(unpersisted_.size()) + " commit(s) not yet kept dropped on close");
    unpersisted_.clear();
    persistFailed_ = false;
    // What was never flushed never reached the disk: the next open must not answer with it.
    const std::size_t dropped = pending_.size() + kept_.size();
    if (dropped > 0)
        log(kTag, std::to_string(dropped) + " unflushed write(s) dropped on close");
    pending_.clear();
    kept_.clear();
    memory_.clear();
    if (!whenSaved_.empty())
        log(kTag, std::to_string(whenSaved_.size()) + " task(s) waiting for a save dropped");
    whenSaved_.clear();
    whenReadable_.clear();
    inUse_ = false;
    retry_.clear();
}

void KeyValueStore::whenSaved(std::function<void()> task) {
    if (isSaved()) {
        task();
    } else {
        whenSaved_.push_back(std::move(task));
    }
}

void KeyValueStore::runWhenSaved() {
    if (!isSaved())
        return;
    // A task may write and flush again; it then finds the store saved or waits anew.
    std::vector<std::function<void()>> ready;
    ready.swap(whenSaved_);
    for (const auto& task : ready)
        task();
}

void KeyValueStore::closeFile() {
    if (db_ != nullptr)
        sqlite3_close(db_);
    // Null makes a second close harmless and turns readStored to memory_.
    db_ = nullptr;
}

void KeyValueStore::setNoticeHandler(NoticeHandler handler) {
    noticeHandler_ = std::move(handler);
    if (!noticeHandler_)
        return;
    std::vector<StoreNotice> untold;
    // Emptied before delivery, so no notice is told twice.
    untold.swap(untold_);
    for (const StoreNotice& notice : untold)
        noticeHandler_(notice);
}

void KeyValueStore::notify(StoreNotice::Kind kind, const std::string& detail) {
    StoreNotice notice{kind, detail};
    if (noticeHandler_) {
        noticeHandler_(notice);
    } else {
        untold_.push_back(std::move(notice));
    }
}

void KeyValueStore::tellCannotSave(const std::string& why) {
    log(kTag, why);
    // Each reason is logged, but the notice goes out once per open.
    if (toldCannotSave_)
        return;
    toldCannotSave_ = true;
    notify(StoreNotice::Kind::CannotSave, why);
}

// False means SQLite failed; a key that is not there is a success with out left empty.
bool KeyValueStore::readStored(const std::string& key, std::optional<StoredValue>& out) {
    out.reset();
    if (db_ == nullptr) {
        if (const auto it = memory_.find(key); it != memory_.end())
            out = it->second;
        return true;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT value FROM kv WHERE key = ?1", -1, &stmt, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(stmt);
        return false;
    }
    sqlite3_bind_text(stmt, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(stmt);
    // The column is read before the statement is finalized, since its text does not outlive the
    // statement.
    if (rc == SQLITE_ROW)
        out = storedValueOfColumn(stmt, 0);
    sqlite3_finalize(stmt);
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

// Works out the value a key has now: a pending value hides the stored one, then pending additions
// apply in the order they were made. With 5 stored and +3, +4 pending, both held to [0, 10], it
// goes 5, 8, 10.
bool KeyValueStore::resolve(const std::string& key, std::optional<StoredValue>& out) {
    out.reset();
    const auto it = pending_.find(key);
    if (it != pending_.end() && it->second.value) {
        out = it->second.value;
    } else if (!readStored(key, out)) {
        return false;
    }
    if (it != pending_.end()) {
        for (const Addition& add : it->second.additions) {
            // With no value yet, the sum starts from the addition's own fallback.
            out = heldSum(out ? integerOf(*out, add.fallback) : add.fallback, add.diff, add.low,
                          add.high);
        }
    }
    return true;
}

std::optional<StoredValue> KeyValueStore::read(const std::string& key) {
    std::optional<StoredValue> value;
    // resolve can fail only with a database open, so db_ is not null here. The value is then empty
    // and the getters return their defaults.
    if (!resolve(key, value))
        log(kTag, "cannot read " + key + ": " + sqlite3_errmsg(db_));
    return value;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) {
    const std::int64_t value = getInteger64ForKey(key, defaultValue);
    // Held to the int range rather than cut: 3000000000 reads as 2147483647.
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

std::int64_t KeyValueStore::getInteger64ForKey(const std::string& key, std::int64_t defaultValue) {
    const auto value = read(key);
    return value ? integerOf(*value, defaultValue) : defaultValue;
}

std::string KeyValueStore::getStringForKey(const std::string& key,
                                           const std::string& defaultValue) {
    const auto value = read(key);
    if (!value)
        return defaultValue;
    if (const auto* s = std::get_if<std::string>(&*value))
        return *s;
    return std::to_string(std::get<std::int64_t>(*value));
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    // Replaces the whole entry, earlier additions included: +3 followed by a set to 10 leaves 10.
    pending_[key] = {static_cast<std::int64_t>(value), {}};
}

void KeyValueStore::setInteger64ForKey(const std::string& key, std::int64_t value) {
    pending_[key] = {value, {}};
}

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    pending_[key] = {value, {}};
}

std::int64_t KeyValueStore::addToIntegerForKey(const std::string& key, std::int64_t diff,
                                               std::int64_t fallback, std::int64_t low,
                                               std::int64_t high) {
    // Queued as a difference with its bounds, not as a finished sum, so it applies to the value
    // found when it is resolved.
    pending_[key].additions.push_back({diff, fallback, low, high});
    flush();
    // Read back after the flush, so the result counts the addition whether it was stored or is
    // still pending.
    return getInteger64ForKey(key, fallback);
}

void KeyValueStore::clearAll() {
    // Pending entries must go too, or resolve would still answer with them over the emptied table.
    pending_.clear();
    memory_.clear();
    if (db_ != nullptr)
        exec("DELETE FROM kv");
}

}  // namespace lark

// The key-value store's way to the disk: commits, the work checked and written under one
// lock, and the later tries of what another connection's lock refused.

#include <sqlite3.h>

#include <algorithm>
#include <string>

#include "engine/services/EventLog.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Log.h"

namespace lark {

namespace {
constexpr const char* kTag = "store";
/// The longest a frame's write waits for another connection's lock: well within a frame.
constexpr int kFrameWaitMs = 5;
/// How long a lock may refuse the writes before the player hears they may not be kept.
constexpr double kTellAfterSeconds = 5;

JsonScalar asJson(const StoredValue& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value))
        return *i;
    return std::get<std::string>(value);
}

/// Only what lasts is reported as stored.
void reportStored(const std::vector<std::pair<std::string, StoredValue>>& written) {
    for (const auto& [key, value] : written)
        EventLog::getInstance().write("store", {{"key", key}, {"value", asJson(value)}});
}
}  // namespace

int KeyValueStore::waitMs(bool waiting) const {
    return waiting ? busyTimeoutMs_ : std::min(busyTimeoutMs_, kFrameWaitMs);
}

int KeyValueStore::execCode(const char* sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK && faultOfResultCode(rc) != StoreFault::Busy)
        log(kTag, std::string(sql) + ": " + (error != nullptr ? error : sqlite3_errstr(rc)));
    sqlite3_free(error);
    return rc;
}

bool KeyValueStore::exec(const char* sql) {
    return execCode(sql) == SQLITE_OK;
}

bool KeyValueStore::transaction(const std::function<void()>& writes) {
    ++transactionDepth_;
    writes();
    --transactionDepth_;
    return flush();
}

bool KeyValueStore::checkAndWrite(std::function<void()> work) {
    if (transactionDepth_ > 0 || (db_ == nullptr && !inUse_))
        return transaction(work);
    // Kept work goes first: a later check must see what an earlier one wrote.
    bool refused = inUse_ || !kept_.empty() || !retry_.due(now());
    if (!refused && runLocked(work, false, refused))
        return true;
    if (refused)
        kept_.push_back(std::move(work));
    return false;
}

bool KeyValueStore::flush() {
    if (transactionDepth_ > 0)
        return true;  // the outermost transaction commits
    if (inUse_)
        return false;  // kept for the file, once it opens
    if (db_ == nullptr) {
        for (const auto& [key, change] : pending_) {
            if (const auto value = read(key))
                memory_[key] = *value;
        }
        pending_.clear();
        tellCannotSave("no database: changes are kept in memory only");
        return false;
    }
    if (pending_.empty()) {
        // Commits the persistence could not keep are offered to it again.
        if (persistFailed_) {
            persistFailed_ = false;
            requestPersist();
        }
        runWhenSaved();
        return unpersisted_.empty();
    }
    // A lock refused the last try a moment ago: this one waits for the next.
    if (!retry_.due(now()))
        return false;
    return attemptCommit(false) && unpersisted_.empty();
}

bool KeyValueStore::flushWaiting() {
    if (transactionDepth_ > 0)
        return true;
    if (inUse_) {
        // Quitting while the file is in use is no reason to wait for it.
        if (pending_.empty() && kept_.empty())
            return true;
        settle(openStoreFile(path_, busyTimeoutMs_));
    }
    if (db_ == nullptr)
        return flush();
    runKept(true);
    const bool saved =
        kept_.empty() && (pending_.empty() || attemptCommit(true)) && unpersisted_.empty();
    if (saved)
        runWhenSaved();
    sqlite3_busy_timeout(db_, waitMs(false));
    return saved;
}

void KeyValueStore::retryWhenDue() {
    if (!retry_.waiting() || !retry_.due(now()))
        return;
    if (inUse_) {
        settle(openStoreFile(path_, waitMs(false)));
        return;
    }
    if (db_ != nullptr)
        runKept(false);
    if (db_ != nullptr && kept_.empty() && !pending_.empty() && retry_.due(now()))
        attemptCommit(false);
    if (db_ == nullptr || (kept_.empty() && pending_.empty()))
        retry_.clear();
}

bool KeyValueStore::attemptCommit(bool waiting) {
    sqlite3_busy_timeout(db_, waitMs(waiting));
    const int code = commitPending();
    if (code == SQLITE_OK) {
        if (retry_.waiting())
            log(kTag, "the writes another connection held back are stored");
        retry_.clear();
        runWhenSaved();
        return true;
    }
    if (sqlite3_get_autocommit(db_) == 0)
        exec("ROLLBACK");
    if (faultOfResultCode(code) == StoreFault::Busy) {
        noteRefused("a write");
    } else {
        tellCannotSave("a write did not reach the disk; it stays pending");
    }
    return false;
}

void KeyValueStore::runKept(bool waiting) {
    while (!kept_.empty()) {
        std::function<void()> work = std::move(kept_.front());
        kept_.erase(kept_.begin());
        bool refused = false;
        if (db_ == nullptr) {
            transaction(work);
        } else if (!runLocked(work, waiting, refused) && refused) {
            kept_.insert(kept_.begin(), std::move(work));
            return;
        }
    }
}

bool KeyValueStore::runLocked(const std::function<void()>& work, bool waiting, bool& refused) {
    sqlite3_busy_timeout(db_, waitMs(waiting));
    const int begun = execCode("BEGIN IMMEDIATE");
    refused = faultOfResultCode(begun) == StoreFault::Busy;
    if (refused) {
        noteRefused("a check and its writes");
        return false;
    }
    if (begun != SQLITE_OK)
        return transaction(work);  // no lock to be had at all: its writes fare as any others
    ++transactionDepth_;
    work();
    --transactionDepth_;
    std::vector<std::pair<std::string, StoredValue>> written;
    int code = writePending(written);
    if (code == SQLITE_OK)
        code = commitWritten(written);
    if (code == SQLITE_OK) {
        retry_.clear();
        runWhenSaved();
        return true;
    }
    if (sqlite3_get_autocommit(db_) == 0)
        exec("ROLLBACK");
    tellCannotSave("a write did not reach the disk; it stays pending");
    return false;
}

void KeyValueStore::noteRefused(const std::string& what) {
    if (!retry_.waiting())
        log(kTag, what + " waits for another connection's lock; it is tried again later");
    retry_.refused(now());
    if (!toldCannotSave_ && retry_.refusedFor(now()) >= kTellAfterSeconds)
        tellCannotSave("another connection has held the file locked for seconds");
}

int KeyValueStore::commitPending() {
    // Each value is read inside the transaction that writes it, so an addition lands on what
    // is on disk now, whoever wrote it.
    if (const int begun = execCode("BEGIN IMMEDIATE"); begun != SQLITE_OK)
        return begun;
    std::vector<std::pair<std::string, StoredValue>> written;
    const int code = writePending(written);
    return code == SQLITE_OK ? commitWritten(written) : code;
}

int KeyValueStore::writePending(std::vector<std::pair<std::string, StoredValue>>& written) {
    sqlite3_stmt* stmt = nullptr;
    int code = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1,
                                  &stmt, nullptr);
    for (auto it = pending_.begin(); code == SQLITE_OK && it != pending_.end(); ++it) {
        std::optional<StoredValue> value;
        if (!resolve(it->first, value) || !value) {
            code = sqlite3_errcode(db_) != SQLITE_OK ? sqlite3_errcode(db_) : SQLITE_ERROR;
            break;
        }
        sqlite3_reset(stmt);
        sqlite3_bind_text(stmt, 1, it->first.c_str(), static_cast<int>(it->first.size()),
                          SQLITE_TRANSIENT);
        if (const auto* i = std::get_if<std::int64_t>(&*value)) {
            sqlite3_bind_int64(stmt, 2, *i);
        } else {
            const auto& s = std::get<std::string>(*value);
            sqlite3_bind_text(stmt, 2, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        const int stepped = sqlite3_step(stmt);
        code = stepped == SQLITE_DONE ? SQLITE_OK : stepped;
        written.emplace_back(it->first, *value);
    }
    sqlite3_finalize(stmt);
    return code;
}

int KeyValueStore::commitWritten(const std::vector<std::pair<std::string, StoredValue>>& written) {
    // Said before the commit, so a reader of the log can tell a value that landed unreported
    // (the run stopped between the commit and its report) from one that was lost.
    for (const auto& [key, value] : written)
        EventLog::getInstance().write("storing", {{"key", key}, {"value", asJson(value)}});
    if (const int code = execCode("COMMIT"); code != SQLITE_OK)
        return code;
    pending_.clear();
    afterCommit(written);
    return SQLITE_OK;
}

void KeyValueStore::afterCommit(Written written) {
    if (persistence_ == nullptr) {
        reportStored(written);
        return;
    }
    unpersisted_.push_back({++commits_, std::move(written)});
    requestPersist();
}

void KeyValueStore::requestPersist() {
    persistence_->persist([this, upTo = commits_, open = opens_](const PersistOutcome& outcome) {
        persisted(upTo, open, outcome);
    });
}

void KeyValueStore::persisted(std::uint64_t upTo, std::uint64_t open,
                              const PersistOutcome& outcome) {
    if (open != opens_)
        return;
    if (!outcome.kept) {
        // The values stay unsaved; the next commit or flush offers them again.
        persistFailed_ = true;
        tellCannotSave("a commit was not kept (" + outcome.reason + "); it stays unsaved");
        return;
    }
    while (!unpersisted_.empty() && unpersisted_.front().commit <= upTo) {
        reportStored(unpersisted_.front().values);
        unpersisted_.pop_front();
    }
    runWhenSaved();
}

}  // namespace lark

#include "engine/services/KeyValueStore.h"

#include <sqlite3.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "engine/services/EventLog.h"
#include "engine/services/Log.h"

namespace lark {

namespace fs = std::filesystem;

namespace {
constexpr const char* kFileName = "store.sqlite3";
constexpr const char* kTag = "store";

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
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
    if (xdg != nullptr && xdg[0] == '/')
        return (fs::path(xdg) / "larkspan-cube").string();
    const char* home = std::getenv("HOME");
    return (fs::path(home != nullptr ? home : ".") / ".local/share/larkspan-cube").string();
}

bool KeyValueStore::open(const std::string& dataDir) {
    close();
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    path_ = (fs::path(dataDir) / kFileName).string();
    if (openFile() && healthy())
        return true;
    closeFile();
    moveAside();
    if (openFile() && healthy())
        return true;
    log(kTag, "cannot open " + path_ + "; keeping values in memory");
    closeFile();
    return false;
}

bool KeyValueStore::openFile() {
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    return exec("PRAGMA journal_mode=WAL") && exec("PRAGMA synchronous=FULL") &&
           exec("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value)");
}

bool KeyValueStore::healthy() {
    sqlite3_stmt* stmt = nullptr;
    bool ok = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &stmt, nullptr) == SQLITE_OK &&
              sqlite3_step(stmt) == SQLITE_ROW &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == "ok";
    sqlite3_finalize(stmt);
    return ok;
}

void KeyValueStore::moveAside() {
    std::error_code ec;
    if (!fs::exists(path_, ec))
        return;
    const std::string aside = path_ + ".damaged-" + timestamp();
    fs::rename(path_, aside, ec);
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::rename(path_ + suffix, aside + suffix, ec);
    }
    log(kTag, "damaged database moved aside to " + aside + "; starting a fresh one");
}

void KeyValueStore::close() {
    closeFile();
    // What was never flushed never reached the disk: the next open must not answer with it.
    if (!pending_.empty())
        log(kTag, std::to_string(pending_.size()) + " unflushed write(s) dropped on close");
    pending_.clear();
    memory_.clear();
}

void KeyValueStore::closeFile() {
    if (db_ != nullptr)
        sqlite3_close(db_);
    db_ = nullptr;
}

bool KeyValueStore::exec(const char* sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK)
        log(kTag, std::string(sql) + ": " + (error != nullptr ? error : "?"));
    sqlite3_free(error);
    return rc == SQLITE_OK;
}

bool KeyValueStore::read(const std::string& key, Value& out) {
    if (const auto it = pending_.find(key); it != pending_.end()) {
        out = it->second;
        return true;
    }
    if (db_ == nullptr) {
        const auto it = memory_.find(key);
        if (it == memory_.end())
            return false;
        out = it->second;
        return true;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT value FROM kv WHERE key = ?1", -1, &stmt, nullptr) !=
        SQLITE_OK) {
        return false;
    }
    sqlite3_bind_text(stmt, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    bool found = false;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        found = true;
        if (sqlite3_column_type(stmt, 0) == SQLITE_INTEGER) {
            out = static_cast<std::int64_t>(sqlite3_column_int64(stmt, 0));
        } else {
            const auto* text = sqlite3_column_text(stmt, 0);
            out = std::string(text != nullptr ? reinterpret_cast<const char*>(text) : "");
        }
    }
    sqlite3_finalize(stmt);
    return found;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) {
    Value value;
    if (!read(key, value))
        return defaultValue;
    if (const auto* i = std::get_if<std::int64_t>(&value))
        return static_cast<int>(*i);
    const std::string& text = std::get<std::string>(value);
    int parsed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    return ec == std::errc() && end == text.data() + text.size() ? parsed : defaultValue;
}

std::string KeyValueStore::getStringForKey(const std::string& key,
                                           const std::string& defaultValue) {
    Value value;
    if (!read(key, value))
        return defaultValue;
    if (const auto* s = std::get_if<std::string>(&value))
        return *s;
    return std::to_string(std::get<std::int64_t>(value));
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    pending_[key] = static_cast<std::int64_t>(value);
}

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    pending_[key] = value;
}

bool KeyValueStore::flush() {
    if (pending_.empty())
        return true;
    if (db_ == nullptr) {
        for (auto& [key, value] : pending_)
            memory_[key] = value;
        pending_.clear();
        return false;
    }
    sqlite3_stmt* stmt = nullptr;
    bool ok = exec("BEGIN IMMEDIATE") &&
              sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1,
                                 &stmt, nullptr) == SQLITE_OK;
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
        sqlite3_reset(stmt);
        sqlite3_bind_text(stmt, 1, it->first.c_str(), static_cast<int>(it->first.size()),
                          SQLITE_TRANSIENT);
        if (const auto* i = std::get_if<std::int64_t>(&it->second)) {
            sqlite3_bind_int64(stmt, 2, *i);
        } else {
            const auto& s = std::get<std::string>(it->second);
            sqlite3_bind_text(stmt, 2, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        ok = sqlite3_step(stmt) == SQLITE_DONE;
    }
    sqlite3_finalize(stmt);
    if (ok && exec("COMMIT")) {
        // Logged once on disk: a kill between the log line and the commit would otherwise
        // show a write as stored that never was.
        for (const auto& [key, value] : pending_) {
            if (const auto* i = std::get_if<std::int64_t>(&value)) {
                EventLog::getInstance().write("store", {{"key", key}, {"value", *i}});
            } else {
                EventLog::getInstance().write(
                    "store", {{"key", key}, {"value", std::get<std::string>(value)}});
            }
        }
        pending_.clear();
        return true;
    }
    exec("ROLLBACK");
    log(kTag, "flush failed; the writes stay pending");
    return false;
}

void KeyValueStore::clearAll() {
    pending_.clear();
    memory_.clear();
    if (db_ != nullptr)
        exec("DELETE FROM kv");
}

}  // namespace lark

#pragma once

/// The persistent key-value store: integers and strings in SQLite, written on flush.

#include <cstdint>
#include <map>
#include <string>
#include <variant>

struct sqlite3;

namespace lark {

class KeyValueStore {
  public:
    static KeyValueStore& getInstance();

    /// The data folder used when none is given: $XDG_DATA_HOME/larkspan-cube, else
    /// ~/.local/share/larkspan-cube.
    static std::string defaultDataDir();
    /// Opens (creating) DIR/store.sqlite3. A database that cannot be opened or is damaged is
    /// renamed aside with a timestamp and a fresh one started. False when even that fails;
    /// the store then keeps values in memory only.
    bool open(const std::string& dataDir);
    /// Closes the file; writes not flushed by then are dropped, as a killed process would.
    void close();
    bool isOpen() const { return db_ != nullptr; }
    const std::string& getPath() const { return path_; }

    int getIntegerForKey(const std::string& key, int defaultValue);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue);
    /// Writes are kept until flush.
    void setIntegerForKey(const std::string& key, int value);
    void setStringForKey(const std::string& key, const std::string& value);
    /// Commits every pending write in one transaction; true when it reached the disk. Each
    /// write is logged as a "store" event once committed, never before.
    bool flush();
    /// Forgets every key, stored and pending (tests).
    void clearAll();

  private:
    using Value = std::variant<std::int64_t, std::string>;
    KeyValueStore() = default;
    ~KeyValueStore();
    bool openFile();
    void closeFile();
    bool healthy();
    void moveAside();
    bool read(const std::string& key, Value& out);
    bool exec(const char* sql);

    sqlite3* db_ = nullptr;
    std::string path_;
    std::map<std::string, Value> pending_;
    std::map<std::string, Value> memory_;  // used when no database could be opened
};

}  // namespace lark

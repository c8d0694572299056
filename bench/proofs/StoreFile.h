#pragma once

/// The player's record as the disk holds it, read through an SQLite connection of the
/// proof's own after the game has gone (killed or not).

#include <map>
#include <string>

namespace proofs {

struct StoreState {
    bool opened = false;
    /// What `PRAGMA integrity_check` answered ("ok" when sound), or why it could not run.
    std::string integrity;
    /// Every key with its value as text.
    std::map<std::string, std::string> values;
    std::string value(const std::string& key, const std::string& fallback) const;
};

/// Opens DATA_DIR/store.sqlite3 as the game would (so a left-over WAL is taken in), checks
/// it and reads every row. A missing file opens as an empty store.
StoreState readStore(const std::string& dataDir);

/// Sets keys in the store file (creating the table the game uses when there is none), for a
/// proof that starts the game on a prepared record.
bool writeStore(const std::string& dataDir, const std::map<std::string, std::string>& values);

}  // namespace proofs

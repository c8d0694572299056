#pragma once

/// The store's persistence in a web page: the record's folder lives in the page's memory and
/// the page's record script (web/host-record.js) copies it to the browser's IndexedDB, one
/// sync at a time. A commit counts as kept once the browser has completed the sync begun
/// after it.

#include <string>

#include "engine/services/StorePersistence.h"
#include "engine/services/web/SerialSyncs.h"

namespace lark {

class IdbfsPersistence : public StorePersistence {
  public:
    IdbfsPersistence();
    /// Why the browser keeps nothing (storage refused, a private window that refuses it);
    /// "" when it keeps the folder.
    std::string refusal(const std::string& dataDir) const override;
    void persist(std::function<void(const PersistOutcome&)> done) override;
    /// Every sync copies the whole journal: kept to a few pages, not SQLite's four megabytes.
    int journalPageLimit() const override { return kJournalPages; }
    /// The browser has ended the running sync; `error` is "" when it kept everything.
    /// Answers reach the store through the main thread's queue.
    void synced(const std::string& error);

  private:
    static constexpr int kJournalPages = 32;
    SerialSyncs syncs_;
};

}  // namespace lark

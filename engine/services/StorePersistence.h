#pragma once

/// What makes the store's commits last where its files alone do not: a browser keeps them in
/// memory and copies them to its own storage. On a disk a commit lasts by itself, so the
/// store then needs none.

#include <functional>
#include <string>

namespace lark {

/// How one persist went: kept, or why not.
struct PersistOutcome {
    bool kept = true;
    std::string reason;
};

class StorePersistence {
  public:
    virtual ~StorePersistence() = default;
    /// "" when what is written in `dataDir` can be kept; otherwise why not, and the store
    /// plays in memory.
    virtual std::string refusal(const std::string& dataDir) const = 0;
    /// Makes every commit made so far last, then calls `done` on the main thread at the start
    /// of a later frame. Calls are answered in the order they came.
    virtual void persist(std::function<void(const PersistOutcome&)> done) = 0;
    /// How many pages the store's journal may hold before they are folded into its file: one
    /// that copies whole files after each commit wants them small. 0 keeps SQLite's own.
    virtual int journalPageLimit() const { return 0; }
};

}  // namespace lark

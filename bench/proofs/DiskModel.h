#pragma once

/// A disk under a program, played forward from a write journal: what the program sees, and
/// what the disk could hold if the power failed now. Synced bytes and names stay; of the
/// writes after a file's last sync any subset lands, in any order, the last sector of each
/// possibly torn; of the name changes since the folder's last sync, the oldest few land.

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bench/proofs/FolderImage.h"
#include "bench/proofs/Journal.h"

namespace proofs {

/// The size a torn write is torn within.
constexpr std::uint64_t kSectorSize = 512;

/// What one power cut left out or tore, for the proof's figures.
struct CutStats {
    int unsyncedWrites = 0;  ///< writes and truncations after their file's last sync
    int landedWrites = 0;    ///< of those, the ones on the rebuilt disk (torn ones too)
    int tornWrites = 0;
    int unsyncedNameChanges = 0;
    int landedNameChanges = 0;
    int garbledMaps = 0;  ///< files mapped shared, filled with noise
};

class DiskModel {
  public:
    /// `base` is on the disk, synced. With `ignoreSyncs` the disk answers every sync without
    /// doing it: the proof's own way to show it sees a loss.
    explicit DiskModel(const FolderImage& base, bool ignoreSyncs = false);

    /// Plays one record; false with the reason for one it cannot follow (a descriptor or a
    /// name it never saw, a file brought in from outside the folder).
    bool apply(const JournalRecord& record, std::string& error);

    /// The folder as the program sees it: every write in its order.
    FolderImage now() const;
    /// A folder the disk could hold if the power failed now; the same `rng` state gives the
    /// same folder. A torn write lands a prefix of it that ends inside its last sector, with
    /// `tearChance`. Files mapped shared (whose bytes the journal cannot see) hold noise.
    FolderImage afterPowerCut(std::mt19937& rng, double tearChance, CutStats& stats) const;
    /// Names of files mapped shared.
    std::set<std::string> mappedFiles() const;

  private:
    /// A write (or a truncation to `offset`) not yet synced.
    struct Change {
        bool truncate = false;
        std::uint64_t offset = 0;
        std::string data;
    };
    struct File {
        std::string durable, now;
        std::vector<Change> unsynced;
        bool mapped = false;
    };
    /// Names bound to files (-1: removed) in one step, as a rename is.
    struct NameChange {
        std::vector<std::pair<std::string, int>> binds;
    };
    struct Handle {
        bool folder = false;
        int file = -1;
        std::string name;
    };

    static void applyChange(std::string& bytes, const Change& change, std::uint64_t length);
    static void bind(std::map<std::string, int>& names, const NameChange& change);
    void change(int file, Change c);
    void changeNames(NameChange c);
    void syncFolder(const std::string& folder);
    const Handle* handle(int fd, std::string& error) const;
    std::string fileAfterCut(const File& file, std::mt19937& rng, double keepChance,
                             double tearChance, CutStats& stats) const;

    bool ignoreSyncs_;
    std::vector<File> files_;
    std::map<std::string, int> durableNames_, nowNames_;
    std::vector<NameChange> unsyncedNames_;
    std::map<int, Handle> handles_;
};

}  // namespace proofs

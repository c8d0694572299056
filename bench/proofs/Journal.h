#pragma once

/// A write journal read back: the records the preloaded journal library wrote for one run.

#include <cstdint>
#include <string>
#include <vector>

#include "bench/proofs/JournalFormat.h"

namespace proofs {

struct JournalRecord {
    journal::Op op = journal::Op::Open;
    std::uint8_t flags = 0;
    int fd = -1;
    int fd2 = -1;
    std::uint64_t offset = 0;
    std::uint64_t eventsSize = 0;
    std::string name, name2, data;
};

/// Every record of a journal file; false with the reason when the file cannot be read or a
/// record is cut short or unknown.
bool readJournal(const std::string& path, std::vector<JournalRecord>& out, std::string& error);

/// Counts of a journal's records, for the proof's figures.
struct JournalCounts {
    int writes = 0;
    int fileSyncs = 0;
    int folderSyncs = 0;
    int nameChanges = 0;  ///< creations, renames, links and removals
    std::uint64_t bytes = 0;
};
JournalCounts countJournal(const std::vector<JournalRecord>& records);

}  // namespace proofs

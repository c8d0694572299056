/*
 * Reads a write journal back into memory and tallies it. readJournal loads the whole file, then
 * walks it head by head, copying each head's fields and the two names and data behind it into a
 * JournalRecord. It stops at the first record that is not whole, naming its byte offset in the
 * error and leaving the earlier records in `out`. countJournal replays the records in order,
 * because whether a sync counts for a file or a folder depends on what its descriptor was last
 * opened on.
 */
#include "bench/proofs/Journal.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

namespace proofs {

bool readJournal(const std::string& path, std::vector<JournalRecord>& out, std::string& error) {
    out.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t at = 0;
    while (at < bytes.size()) {
        journal::RecordHead head;
        if (bytes.size() - at < sizeof head) {
            error = "a record cut short at byte " + std::to_string(at);
            return false;
        }
        std::memcpy(&head, bytes.data() + at, sizeof head);
        const std::uint64_t rest =
            static_cast<std::uint64_t>(head.nameSize) + head.name2Size + head.dataSize;
        // The subtraction cannot wrap, since a whole head was found above. The range test relies
        // on Open being the first Op and MapShared the last.
        if (head.magic != journal::kMagic || head.op < journal::Op::Open ||
            head.op > journal::Op::MapShared || bytes.size() - at - sizeof head < rest) {
            error = "no whole record at byte " + std::to_string(at);
            return false;
        }
        at += sizeof head;
        JournalRecord r;
        r.op = head.op;
        r.flags = head.flags;
        r.fd = head.fd;
        r.fd2 = head.fd2;
        r.offset = head.offset;
        r.eventsSize = head.eventsSize;
        r.name = bytes.substr(at, head.nameSize);
        at += head.nameSize;
        r.name2 = bytes.substr(at, head.name2Size);
        at += head.name2Size;
        r.data = bytes.substr(at, head.dataSize);
        at += head.dataSize;
        out.push_back(std::move(r));
    }
    return true;
}

JournalCounts countJournal(const std::vector<JournalRecord>& records) {
    JournalCounts counts;
    std::set<int> folders;
    for (const JournalRecord& r : records) {
        switch (r.op) {
            case journal::Op::Open:
                if ((r.flags & journal::kDirectory) != 0) {
                    folders.insert(r.fd);
                } else {
                    // Descriptor numbers are reused, so a number that once named a folder must
                    // lose that mark when a file opens on it.
                    folders.erase(r.fd);
                    counts.nameChanges += (r.flags & journal::kCreated) != 0;
                }
                break;
            case journal::Op::Write:
                ++counts.writes;
                counts.bytes += r.data.size();
                break;
            case journal::Op::Sync:
                ++(folders.contains(r.fd) ? counts.folderSyncs : counts.fileSyncs);
                break;
            case journal::Op::Rename:
            case journal::Op::Link:
            case journal::Op::Unlink:
                ++counts.nameChanges;
                break;
            case journal::Op::Dup:
                // A copy of a folder's descriptor syncs the folder too.
                if (folders.contains(r.fd2))
                    folders.insert(r.fd);
                break;
            case journal::Op::Close:
                folders.erase(r.fd);
                break;
            default:
                break;
        }
    }
    return counts;
}

}  // namespace proofs

// The preloaded write journal on a program that makes each call it stands in front of: every
// change under the folder is journaled in order with its offset and bytes, nothing outside
// it is, and played whole the journal gives the folder the program left.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/proofs/Child.h"
#include "bench/proofs/DiskModel.h"
#include "bench/proofs/FolderImage.h"
#include "bench/proofs/Journal.h"
#include "tests/support/EngineTest.h"

namespace {

using proofs::journal::Op;

/// One record as the test reads it: its kind, its name or names, offset and bytes.
std::string describe(const proofs::JournalRecord& r) {
    // Indexed by the numeric value of Op, so the order here must follow that enum: slot 0 is blank
    // and the ten kinds take 1 to 10. A new kind needs its word added, or the lookup below reads
    // past the end.
    static const char* const kinds[] = {"",     "open",   "write", "truncate", "sync", "rename",
                                        "link", "unlink", "close", "dup",      "map"};
    std::string out = kinds[static_cast<int>(r.op)];
    if (!r.name.empty())
        out += " " + r.name;
    if (!r.name2.empty())
        out += " " + r.name2;
    // Only these two kinds print an offset, and a truncate's offset is the new length: "truncate
    // @12" leaves 12 bytes.
    if (r.op == Op::Write || r.op == Op::Truncate)
        out += " @" + std::to_string(r.offset);
    if (!r.data.empty())
        out += " '" + r.data + "'";
    if ((r.flags & proofs::journal::kCreated) != 0)
        out += " (created)";
    if ((r.flags & proofs::journal::kDirectory) != 0)
        out += " (folder)";
    return out;
}

// Runs the probe once and checks its journal twice: as a list of described records, then by
// replaying the records and comparing the outcome with the real folder.
TEST(WriteJournal, RecordsEachCallUnderTheFolderInOrder) {
    larktest::TempDir dir;
    // The watched folder is a subfolder, so the journal, the event log, stderr and outside.txt lie
    // beside it, and a record for one of them would break the expected list.
    const auto folder = dir.path() / "data";
    std::filesystem::create_directories(folder);
    const std::string journal = (dir.path() / "journal.bin").string();
    const std::string events = (dir.path() / "events.jsonl").string();
    const proofs::ChildEnd end = proofs::runChild(
        {JOURNAL_PROBE, folder.string(), (dir.path() / "outside.txt").string(), events},
        (dir.path() / "stderr.txt").string(), std::nullopt,
        {std::string("LD_PRELOAD=") + WRITE_JOURNAL, "LARKSPAN_JOURNAL=" + journal,
         "LARKSPAN_JOURNAL_DIR=" + folder.string(), "LARKSPAN_JOURNAL_EVENTS=" + events});
    ASSERT_EQ(end.exitCode, 0);
    std::vector<proofs::JournalRecord> records;
    std::string error;
    ASSERT_TRUE(proofs::readJournal(journal, records, error)) << error;
    std::vector<std::string> seen;
    for (const auto& r : records)
        seen.push_back(describe(r));
    // Followed through, the writes make "hello", "hXYlo", then "hXYloabcd"; the one at 20 leaves a
    // gap of zeros and the truncate cuts to 12 bytes. The '!' lands at 9, between two closes, and
    // the last truncate leaves 11 bytes ending in a zero.
    const std::vector<std::string> expected = {
        "open (folder)",
        "open a (created)",
        "write @0 'hello'",
        "write @1 'XY'",
        "write @5 'abcd'",
        "write @20 'abcd'",
        "truncate @12",
        "sync",
        "sync",
        "dup",
        "close",
        "write @9 '!'",
        "close",
        "rename a b",
        "link b c",
        "unlink c",
        "truncate b @11",
        "open e (created)",
        "write @0 'rel'",
        "close",
        "close",
    };
    EXPECT_EQ(seen, expected);
    // Fatal, unlike the comparison above, because the checks below index into the records.
    ASSERT_EQ(records.size(), expected.size());
    EXPECT_EQ(records[2].eventsSize, 0u) << "before the event line";
    EXPECT_EQ(records[3].eventsSize, 3u) << "after it";
    EXPECT_EQ(records[9].fd2, records[1].fd) << "the copy is of a's descriptor";

    // The model starts empty, so what it ends with comes from the journal alone.
    proofs::DiskModel disk({});
    for (const auto& r : records)
        ASSERT_TRUE(disk.apply(r, error)) << describe(r) << ": " << error;
    const proofs::FolderImage left = proofs::readFolder(folder.string());
    EXPECT_EQ(disk.now(), left);
    // The explicit length keeps the trailing zero byte, at which a plain literal would end.
    EXPECT_EQ(left.at("b"), std::string("hXYloabcd!\0", 11));
}

// With the library preloaded but no LARKSPAN_ settings, the probe must still succeed and leave the
// same file contents.
TEST(WriteJournal, StaysOutOfTheWayWithoutItsSettings) {
    larktest::TempDir dir;
    const auto folder = dir.path() / "data";
    std::filesystem::create_directories(folder);
    const proofs::ChildEnd end =
        proofs::runChild({JOURNAL_PROBE, folder.string(), (dir.path() / "outside.txt").string(),
                          (dir.path() / "events.jsonl").string()},
                         (dir.path() / "stderr.txt").string(), std::nullopt,
                         {std::string("LD_PRELOAD=") + WRITE_JOURNAL});
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_EQ(proofs::readFolder(folder.string()).at("b"), std::string("hXYloabcd!\0", 11));
}

}  // namespace

// The disk model the power-cut proof rebuilds records with, on hand-made journals: what the
// program sees, what every power cut must keep, and what some cuts must lose or tear, so a
// proof that finds nothing has looked at the states a real disk can be left in.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/proofs/DiskModel.h"

namespace {

using proofs::DiskModel;
using proofs::FolderImage;
using proofs::JournalRecord;
using proofs::journal::Op;

constexpr int kFolder = 3;  // the descriptor the journals open their folder on
constexpr int kCuts = 400;  // cuts per case: enough to see every outcome the cases look for

// The fields in order are the op, its flags, the descriptor, a second descriptor that only Dup
// fills in these tests, the offset or new size, a number left at 0 here, two names and the data.
JournalRecord open(int fd, const std::string& name, std::uint8_t flags = 0) {
    return {Op::Open, flags, fd, -1, 0, 0, name, "", ""};
}
JournalRecord create(int fd, const std::string& name) {
    return open(fd, name, proofs::journal::kCreated);
}
JournalRecord openFolder() {
    return open(kFolder, "", proofs::journal::kDirectory);
}
JournalRecord write(int fd, std::uint64_t offset, const std::string& data) {
    return {Op::Write, 0, fd, -1, offset, 0, "", "", data};
}
// For Truncate the offset is the new length: `on(Op::Truncate, 4, 2)` cuts descriptor 4's file to
// two bytes.
JournalRecord on(Op op, int fd, std::uint64_t offset = 0) {
    return {op, 0, fd, -1, offset, 0, "", "", ""};
}
// These ops go by name, so both descriptors are -1. Unlink uses `from` and leaves `to` empty.
JournalRecord names(Op op, const std::string& from, const std::string& to = "") {
    return {op, 0, -1, -1, 0, 0, from, to, ""};
}

// Replays the journal over `base` one record at a time. A refused record fails the test with the
// model's own reason, but the rest is still played; ASSERT_TRUE would not compile in a function
// that returns a value.
DiskModel play(const FolderImage& base, const std::vector<JournalRecord>& journal,
               bool ignoreSyncs = false) {
    DiskModel disk(base, ignoreSyncs);
    std::string error;
    for (const JournalRecord& r : journal)
        EXPECT_TRUE(disk.apply(r, error)) << error;
    return disk;
}

using Holds = std::function<bool(const FolderImage&)>;

// The closure outlives this call, so it captures copies; references to the parameters would dangle
// by the time a cut is judged. The bytes are read only once the name is known to be there.
Holds fileIs(const std::string& name, const std::string& bytes) {
    return [=](const FolderImage& f) { return f.contains(name) && f.at(name) == bytes; };
}
Holds missing(const std::string& name) {
    return [=](const FolderImage& f) { return !f.contains(name); };
}

/// How many of the 1100-byte file's first bytes are the new write's (at 100, 1000 bytes of
/// 'n' over 'o'): -1 when the file is anything else.
int newBytes(const FolderImage& f) {
    if (!f.contains("f") || f.at("f").size() != 1100)
        return -1;
    const std::string& bytes = f.at("f");
    // The first byte from 100 on that is not 'n' ends the landed part. If it is byte 100 itself,
    // nothing landed and the count is 0; if there is none, 1100 - 100 = 1000 landed.
    const std::size_t end = bytes.find_first_not_of('n', 100);
    const std::size_t landed = (end == std::string::npos ? 1100 : end) - 100;
    // What landed must be one unbroken run from byte 100, with 'o' before and after it. An 'n'
    // beyond a gap therefore gives -1, not a smaller count. When all 1000 landed, the second
    // search starts at the file's end and finds nothing, as it should.
    const bool restOld = bytes.substr(0, 100) == std::string(100, 'o') &&
                         bytes.find_first_not_of('o', 100 + landed) == std::string::npos;
    return restOld ? static_cast<int>(landed) : -1;
}

// One journal with two kinds of claim. `always` guards against the model losing too much,
// `sometimes` against it being too kind; an empty `sometimes` asks for nothing beyond `always`.
struct CutCase {
    const char* name;
    FolderImage base;
    std::vector<JournalRecord> journal;
    bool ignoreSyncs;
    Holds always;                  // on every cut
    std::vector<Holds> sometimes;  // each on some cut
};

// Plays each case's journal once and cuts the power on the result under seeds 1 to kCuts. The
// seeds are fixed, so the seed in a failure message brings the same cut back.
TEST(DiskModel, PowerCutsKeepWhatWasSyncedAndLoseOrTearWhatWasNot) {
    // The folder's sync fixes the name and the sync of descriptor 4 fixes the first six bytes,
    // which leaves only the write at offset 6 open. Two cases share this journal and differ in
    // whether syncs count.
    const std::vector<JournalRecord> syncedThenMore = {openFolder(),          create(4, "f"),
                                                       on(Op::Sync, kFolder), write(4, 0, "synced"),
                                                       on(Op::Sync, 4),       write(4, 6, "-more")};
    // In the any-order case, over "...", AA at 0 and then BB at 1 give ABB, the reverse order
    // gives AAB, and BB alone gives .BB.
    const CutCase cases[] = {
        {"a synced write stays; the write after it lands or not",
         {},
         syncedThenMore,
         false,
         [](const FolderImage& f) { return f.contains("f") && f.at("f").rfind("synced", 0) == 0; },
         {fileIs("f", "synced"), fileIs("f", "synced-more")}},
        {"a disk that ignores syncs keeps nothing for sure",
         {},
         syncedThenMore,
         true,
         [](const FolderImage&) { return true; },
         {missing("f"), fileIs("f", ""), fileIs("f", "synced-more")}},
        {"an unsynced write is lost, lands whole, or is torn inside its last sector",
         {{"f", std::string(1100, 'o')}},
         {open(4, "f"), write(4, 100, std::string(1000, 'n'))},
         false,
         [](const FolderImage& f) {
             // The write covers bytes 100 to 1099 and its last sector begins at 1024, so 1024 -
             // 100 = 924 bytes come before that sector. A count from 1 to 923 would be a tear in
             // an earlier sector, and -1 a hole or a changed old byte.
             const int landed = newBytes(f);
             return landed == 0 || (landed >= 924 && landed <= 1000);
         },
         {[](const FolderImage& f) { return newBytes(f) == 0; },
          [](const FolderImage& f) { return newBytes(f) == 1000; },
          [](const FolderImage& f) { return newBytes(f) > 924 && newBytes(f) < 1000; }}},
        {"unsynced writes land in any order",
         {{"f", "..."}},
         {open(4, "f"), write(4, 0, "AA"), write(4, 1, "BB")},
         false,
         [](const FolderImage& f) { return f.contains("f") && f.at("f").size() == 3; },
         // Both in order, both the other way round, one alone, neither.
         {fileIs("f", "ABB"), fileIs("f", "AAB"), fileIs("f", ".BB"), fileIs("f", "...")}},
        {"a new file's name needs its folder's sync",
         {},
         {openFolder(), create(4, "f"), write(4, 0, "x"), on(Op::Sync, 4)},
         false,
         [](const FolderImage& f) { return missing("f")(f) || fileIs("f", "x")(f); },
         {missing("f"), fileIs("f", "x")}},
        {"once its folder is synced, a synced file stays",
         {},
         {openFolder(), create(4, "f"), write(4, 0, "x"), on(Op::Sync, 4), on(Op::Sync, kFolder)},
         false,
         fileIs("f", "x"),
         {}},
        {"name changes land oldest first, a rename whole",
         {{"old", "1"}},
         {create(4, "new"), write(4, 0, "2"), on(Op::Sync, 4), names(Op::Rename, "new", "old"),
          names(Op::Unlink, "old")},
         false,
         [](const FolderImage& f) {
             // The four images are the states after none, one, two and all three of the name
             // changes: create, rename, unlink. `new` is never seen empty, because its data was
             // synced even though its name was not. An image without `old` but with `new` would
             // mean a rename torn in half.
             return f == FolderImage{{"old", "1"}} ||
                    f == FolderImage{{"old", "1"}, {"new", "2"}} ||
                    f == FolderImage{{"old", "2"}} || f.empty();
         },
         {fileIs("old", "1"), fileIs("new", "2"), fileIs("old", "2"),
          [](const FolderImage& f) { return f.empty(); }}},
        {"a truncation is one more unsynced change",
         {{"f", "abcdef"}},
         {open(4, "f"), on(Op::Truncate, 4, 2)},
         false,
         [](const FolderImage& f) { return fileIs("f", "abcdef")(f) || fileIs("f", "ab")(f); },
         {fileIs("f", "abcdef"), fileIs("f", "ab")}},
        {"a file mapped shared holds noise of its size",
         {{"shm", std::string(64, '\0')}},
         {open(4, "shm"), on(Op::MapShared, 4)},
         false,
         [](const FolderImage& f) { return f.contains("shm") && f.at("shm").size() == 64; },
         {[](const FolderImage& f) { return f.at("shm") != std::string(64, '\0'); }}},
    };
    for (const CutCase& c : cases) {
        const DiskModel disk = play(c.base, c.journal, c.ignoreSyncs);
        std::vector<bool> seen(c.sometimes.size(), false);
        for (int seed = 1; seed <= kCuts; ++seed) {
            // A fresh generator for each seed keeps one cut from depending on how many numbers the
            // cuts before it drew.
            std::mt19937 rng(static_cast<std::uint32_t>(seed));
            proofs::CutStats stats;
            const FolderImage cut = disk.afterPowerCut(rng, 0.3, stats);
            EXPECT_TRUE(c.always(cut)) << c.name << ", seed " << seed;
            for (std::size_t i = 0; i < c.sometimes.size(); ++i)
                seen[i] = seen[i] || c.sometimes[i](cut);
        }
        // Without this check a model that kept everything would satisfy most `always` claims and
        // prove nothing.
        for (std::size_t i = 0; i < seen.size(); ++i)
            EXPECT_TRUE(seen[i]) << c.name << ": outcome " << i << " never seen";
    }
}

// `a` grows to "hello world" and is cut to 8 bytes. `b` gets "xy" at offset 3, so three zero bytes
// come before it; the duplicate descriptor 6 still writes after 5 is closed and puts B at 0. The
// file is then renamed to `c`, linked as `d` and cut to 2 bytes through `d`, which must show under
// both names.
TEST(DiskModel, TheProgramSeesEveryChangeInItsOrder) {
    const DiskModel disk =
        play({{"a", "hello"}, {"gone", "x"}}, {open(4, "a"),
                                               write(4, 5, " world"),
                                               create(5, "b"),
                                               write(5, 3, "xy"),
                                               on(Op::Truncate, 4, 8),
                                               {Op::Dup, 0, 6, 5, 0, 0, "", "", ""},
                                               on(Op::Close, 5),
                                               write(6, 0, "B"),
                                               names(Op::Rename, "b", "c"),
                                               names(Op::Link, "c", "d"),
                                               names(Op::Unlink, "gone"),
                                               {Op::Truncate, 0, -1, -1, 2, 0, "d", "", ""}});
    // The explicit length keeps the zero byte; built from the literal alone, the string would end
    // after B.
    EXPECT_EQ(disk.now(),
              (FolderImage{
                  {"a", "hello wo"}, {"c", std::string("B\0", 2)}, {"d", std::string("B\0", 2)}}));
}

TEST(DiskModel, TheSameSeedRebuildsTheSameDisk) {
    const DiskModel disk =
        play({{"f", std::string(2000, 'o')}},
             {open(4, "f"), write(4, 10, std::string(900, 'a')), write(4, 700, "bbbbbbbb"),
              on(Op::Truncate, 4, 1500), create(5, "g"), write(5, 0, "g")});
    std::vector<FolderImage> first, again;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        // Two generators from one seed, one for each rebuild, so both cuts draw the same numbers.
        std::mt19937 a(seed), b(seed);
        proofs::CutStats sa, sb;
        first.push_back(disk.afterPowerCut(a, 0.5, sa));
        again.push_back(disk.afterPowerCut(b, 0.5, sb));
        EXPECT_EQ(sa.tornWrites, sb.tornWrites);
        EXPECT_EQ(sa.landedWrites, sb.landedWrites);
    }
    EXPECT_EQ(first, again);
    // Two seeds must also differ somewhere, or a model that ignored its generator would pass the
    // comparison above.
    EXPECT_NE(first[0], first[1]);
}

TEST(DiskModel, RecordsItCannotFollowAreRefused) {
    struct Refused {
        std::vector<JournalRecord> journal;
        const char* error;
    };
    const Refused cases[] = {
        {{write(9, 0, "x")}, "descriptor 9 was never opened in the journal"},
        {{open(4, "unknown")}, "opened unknown, which the journal never saw made"},
        {{{Op::Rename, proofs::journal::kFromOutside, -1, -1, 0, 0, "/elsewhere/f", "f", ""}},
         "/elsewhere/f came into the folder from where the journal cannot see"},
        {{names(Op::Unlink, "nothing")}, "removed nothing, which the journal never saw made"},
        {{openFolder(), write(kFolder, 0, "x")}, "a write to the folder "},
    };
    // Each journal starts on an empty folder, so a name counts as known only if the journal itself
    // made it.
    for (const Refused& c : cases) {
        DiskModel disk({});
        std::string error;
        bool ok = true;
        // Stops at the first refusal, since `&&` skips the later records; `error` then still holds
        // that record's message.
        for (const JournalRecord& r : c.journal)
            ok = ok && disk.apply(r, error);
        EXPECT_FALSE(ok) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace

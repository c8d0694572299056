// The checks of the kill loop and the monkey, on hand-made logs and records: each fault they
// are there to catch is caught, and a sound run passes.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/proofs/Checks.h"
#include "bench/proofs/EventFile.h"
#include "bench/proofs/StoreFile.h"
#include "tests/support/EngineTest.h"

namespace {

using proofs::Event;
using proofs::StoreState;

// A healthy store with these values: opened, with its integrity check passed. Tests that need a
// bad one change a field afterwards.
StoreState disk(std::map<std::string, std::string> values) {
    StoreState state;
    state.opened = true;
    state.integrity = "ok";
    state.values = std::move(values);
    return state;
}

// Goes through the real line parser, so the hand-made lines must have the format the checks read
// from a run. A line that does not parse fails the test, but its event is still added.
std::vector<Event> log(const std::vector<std::string>& lines) {
    std::vector<Event> events;
    for (const std::string& line : lines) {
        Event e;
        EXPECT_TRUE(proofs::parseEventLine(line, e)) << line;
        events.push_back(e);
    }
    return events;
}

// The value goes in as raw JSON, so a string must bring its own quotes: 1245 is passed bare, CN as
// `"CN"` with the quotes in it.
std::string store(int frame, const std::string& key, const std::string& value) {
    return R"({"frame":)" + std::to_string(frame) + R"(,"type":"store","key":")" + key +
           R"(","value":)" + value + "}";
}

// The line for a commit that has begun. Alone, without a `store` line after it, it stands for a
// run killed between the two.
std::string storing(int frame, const std::string& key, const std::string& value) {
    return R"({"frame":)" + std::to_string(frame) + R"(,"type":"storing","key":")" + key +
           R"(","value":)" + value + "}";
}

/// A write as the store logs it: the commit begun, then its report.
std::vector<std::string> stored(int frame, const std::string& key, const std::string& value) {
    return {storing(frame, key, value), store(frame, key, value)};
}

// Flattens groups of lines in the order given, so whole writes from `stored` can be mixed with a
// lone `storing` line.
std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> lines;
    for (const auto& part : parts)
        lines.insert(lines.end(), part.begin(), part.end());
    return lines;
}

// `before` is the disk ahead of the run, `lines` what the run logged and `after` the disk once it
// was killed. `unlogged` is how many commits the check should find on disk without a `store` line
// to account for them.
struct KillCase {
    const char* name;
    std::map<std::string, std::string> before;
    std::vector<std::string> lines;
    std::map<std::string, std::string> after;
    const char* fault;  // the start of the one fault expected, or "" for none
    int unlogged;
};

TEST(KillCheck, CatchesLostWritesLoweredProgressNegativeCoinsAndRepeatedRewards) {
    // With 1245 as the last logged coins, 1545 on disk is a commit whose line was cut off, so it
    // is counted and not a fault, while the old 300 is a lost write. An older value needs more
    // evidence: after CN and then EN, finding CN is fine only if a `storing` line for CN came
    // last; with one for TW the EN write is lost. Lowered progress is looked for both in the log
    // and between the two disks, so 5, 4, 5 is a fault although the disk ends at 5.
    const KillCase cases[] = {
        {"every logged write on disk",
         {{"iUserCoin", "300"}},
         {store(3, "iUserCoin", "1245"), store(9, "iUserStageZone1", "2")},
         {{"iUserCoin", "1245"}, {"iUserStageZone1", "2"}},
         "",
         0},
        {"logged, then killed before the commit",
         {{"iUserCoin", "300"}},
         {store(3, "iUserCoin", "1245")},
         {{"iUserCoin", "300"}},
         "lost write: iUserCoin logged as 1245, the disk holds 300",
         0},
        {"an earlier logged value left on disk",
         {},
         {store(3, "iUserCoin", "1245"), store(5, "iUserCoin", "1545")},
         {{"iUserCoin", "1245"}},
         "lost write: iUserCoin logged as 1545",
         0},
        {"a logged key missing from the disk",
         {},
         {store(3, "iUserStageZone2", "2")},
         {},
         "lost write: iUserStageZone2 logged as 2, the disk holds (missing)",
         0},
        {"committed, then killed before its line",
         {{"iUserCoin", "300"}},
         {store(3, "iUserCoin", "1245")},
         {{"iUserCoin", "1545"}},
         "",
         1},
        {"a value set back to an older one, committed before its line",
         {{"Language", "TW"}},
         joined({stored(145, "Language", R"("CN")"),
                 stored(147, "Language", R"("EN")"),
                 {storing(150, "Language", R"("CN")")}}),
         {{"Language", "CN"}},
         "",
         1},
        {"an older value on disk though no commit was begun for it again",
         {{"Language", "TW"}},
         joined({stored(145, "Language", R"("CN")"),
                 stored(147, "Language", R"("EN")"),
                 {storing(150, "Language", R"("TW")")}}),
         {{"Language", "CN"}},
         "lost write: Language logged as EN, the disk holds CN",
         0},
        {"progress lower on disk than before",
         {{"iUserStageZone1", "7"}},
         {},
         {{"iUserStageZone1", "3"}},
         "progress lowered on disk: iUserStageZone1 from 7 to 3",
         1},
        {"progress logged lower",
         {{"iUserStageZone3", "5"}},
         {store(3, "iUserStageZone3", "4"), store(4, "iUserStageZone3", "5")},
         {{"iUserStageZone3", "5"}},
         "progress lowered: iUserStageZone3 from 5 to 4",
         0},
        {"coins below zero",
         {},
         {store(3, "iUserCoin", "-50")},
         {{"iUserCoin", "-50"}},
         "coins below 0: -50",
         0},
        {"a once-only reward given again",
         {{"IsGetLikeCoinAlready", "1"}},
         {store(3, "IsGetLikeCoinAlready", "1")},
         {{"IsGetLikeCoinAlready", "1"}},
         "reward given twice: IsGetLikeCoinAlready",
         0},
        {"a share rewarded twice on one day",
         {{"ShareDay", "20260615"}},
         {store(3, "ShareDay", "20260615")},
         {{"ShareDay", "20260615"}},
         "share rewarded twice on day 20260615",
         0},
        {"a share on a new day",
         {{"ShareDay", "20260614"}},
         {store(3, "ShareDay", "20260615")},
         {{"ShareDay", "20260615"}},
         "",
         0},
    };
    for (const KillCase& c : cases) {
        const proofs::Findings f =
            proofs::checkKilledRun(disk(c.before), log(c.lines), disk(c.after));
        if (std::string(c.fault).empty()) {
            // The message is built only when the expectation fails, and then there is a first
            // fault to show.
            EXPECT_TRUE(f.faults.empty()) << c.name << ": " << f.faults.front();
        } else {
            // Exactly one fault, so a check that also reports a second one for the same cause
            // fails here. Being an ASSERT, it also keeps the next line from indexing an empty
            // list.
            ASSERT_EQ(f.faults.size(), 1u) << c.name;
            // Matches the start only, so a case may leave out the tail, as the one that ends at
            // "logged as 1545" does.
            EXPECT_EQ(f.faults[0].rfind(c.fault, 0), 0u) << c.name << ": " << f.faults[0];
        }
        EXPECT_EQ(f.unloggedCommits, c.unlogged) << c.name;
        // The closing quote in the pattern keeps `storing` lines out of the count. The Language
        // cases have five lines but two reports, and `storeEvents` must be 2.
        const auto reports = std::count_if(c.lines.begin(), c.lines.end(), [](const auto& line) {
            return line.find(R"("type":"store",)") != std::string::npos;
        });
        EXPECT_EQ(f.storeEvents, reports) << c.name;
    }
}

TEST(KillCheck, APurchaseToldDeliveredBeforeItsCoinsWereStoredIsAFault) {
    const std::string delivered =
        R"({"frame":6,"type":"host_call","method":"purchaseDelivered","signature":"()V"})";
    const std::string otherCall = R"({"frame":6,"type":"host_call","method":"rateApp"})";
    struct DeliveryCase {
        const char* name;
        std::vector<std::string> lines;
        std::size_t faults;
    };
    // Only coins stored ahead of the delivery count. In the third case another key is stored
    // before it and the coins come a frame too late, so it is still a fault.
    const DeliveryCase cases[] = {
        {"delivered once its coins were stored", {store(5, "iUserCoin", "1245"), delivered}, 0},
        {"delivered with nothing stored", {delivered}, 1},
        {"delivered before the coins were stored",
         {store(5, "iUserStageZone1", "2"), delivered, store(7, "iUserCoin", "1245")},
         1},
        {"another host call needs no coins", {otherCall}, 0},
    };
    for (const DeliveryCase& c : cases) {
        // Builds the disk the log promises, with a later write replacing an earlier one of the
        // same key, so that no lost write adds to the faults being counted.
        std::map<std::string, std::string> after;
        for (const Event& e : log(c.lines)) {
            if (e.type == "store")
                after[e.field("key")] = e.field("value");
        }
        const auto faults = proofs::checkKilledRun(disk({}), log(c.lines), disk(after)).faults;
        ASSERT_EQ(faults.size(), c.faults) << c.name;
        if (c.faults > 0) {
            EXPECT_EQ(faults[0], "purchase delivered before any coins were stored, frame 6");
        }
    }
}

TEST(KillCheck, AStoreThatDoesNotOpenOrFailsItsCheckIsAFault) {
    // `opened` is left unset, and the integrity text becomes the reason in the message.
    StoreState broken;
    broken.integrity = "file is not a database";
    EXPECT_EQ(proofs::checkKilledRun(disk({}), {}, broken).faults,
              std::vector<std::string>{"the store does not open after the kill: file is not a "
                                       "database"});
    // This store opens but its check found damage, which must be a fault of its own even though no
    // values are missing.
    StoreState damaged = disk({});
    damaged.integrity = "*** in database main *** Page 3 is never used";
    EXPECT_EQ(proofs::checkKilledRun(disk({}), {}, damaged).faults.size(), 1u);
}

TEST(FinishedRunCheck, ExitsSanitizerReportsAndSceneChangesAreChecked) {
    // Every run here starts from an empty store, so the faults can come only from the log, the
    // final disk, the exit code or the error output.
    const auto faults = [](const std::vector<std::string>& lines, int exitCode,
                           const std::string& errors, std::map<std::string, std::string> after) {
        return proofs::checkFinishedRun(disk({}), log(lines), disk(std::move(after)), exitCode,
                                        errors)
            .faults;
    };
    // Scene changes in different frames are fine, and so is an ordinary log line in the error
    // output.
    EXPECT_TRUE(faults({R"({"frame":1,"type":"scene","name":"A"})",
                        R"({"frame":2,"type":"scene","name":"B"})"},
                       0, "D/main: larkspan_app_init\n", {})
                    .empty());
    EXPECT_EQ(faults({R"({"frame":4,"type":"scene","name":"A"})",
                      R"({"frame":4,"type":"scene","name":"B"})"},
                     0, "", {}),
              std::vector<std::string>{"two scene changes in frame 4"});
    // The exit code and the report are separate faults, in this order. The report is cut down to
    // its own text: the `==1==` before it and the line after it are dropped.
    EXPECT_EQ(
        faults({}, 66, "==1==ERROR: AddressSanitizer: heap-use-after-free on 0x1\nmore\n", {}),
        (std::vector<std::string>{"exit code 66",
                                  "sanitizer: ERROR: AddressSanitizer: heap-use-after-free "
                                  "on 0x1"}));
    // A runtime error line counts even though the program exited with 0.
    EXPECT_EQ(faults({}, 0, "x.cpp:3:5: runtime error: signed integer overflow\n", {}).size(), 1u);
    // A run that ended by itself has nothing left to lose: a logged write not on disk is lost.
    EXPECT_EQ(
        faults({store(3, "iUserCoin", "1245")}, 0, "", {{"iUserCoin", "1545"}}),
        std::vector<std::string>{"lost write: iUserCoin logged as 1245, the disk holds 1545"});
}

TEST(EventFile, ReadsWholeLinesAndDropsALineTheKillCut) {
    larktest::TempDir dir;
    const auto path = dir.path() / "e.jsonl";
    // The raw literals put the backslashes into the file as they stand. The last line stops inside
    // its key and has no newline, as a kill in the middle of a write leaves it.
    larktest::writeTextFile(path,
                            R"({"frame":3,"type":"message_box","title":"訊息","text":"a \"b\"\n"})"
                            "\n"
                            R"({"frame":4,"type":"volume","value":0.0,"on":true,"x":null})"
                            "\n"
                            R"({"frame":5,"type":"store","key":"iUserC)");
    const auto events = proofs::readEventFile(path.string());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].frame, 3u);
    // Strings come back unescaped: `\"` is a quote and `\n` a line break.
    EXPECT_EQ(events[0].field("text"), "a \"b\"\n");
    EXPECT_EQ(events[0].field("title"), "訊息");
    // Numbers and words keep their spelling, so 0.0 is not shortened to 0.
    EXPECT_EQ(events[1].field("value"), "0.0");
    EXPECT_EQ(events[1].field("on"), "true");
    proofs::Event e;
    // An empty line, a lone brace, a line cut after a comma, text after the closing brace and a
    // key without a value.
    for (const char* bad : {"", "{", R"({"frame":1,)", R"({"a":"b"} x)", R"({"a":})"})
        EXPECT_FALSE(proofs::parseEventLine(bad, e)) << bad;
}

TEST(StoreFile, ReadsWhatWasWrittenAndChecksTheFile) {
    larktest::TempDir dir;
    EXPECT_EQ(proofs::readStore(dir.path().string()).integrity, "ok") << "no file: an empty store";
    ASSERT_TRUE(
        proofs::writeStore(dir.path().string(), {{"iUserCoin", "945"}, {"Language", "EN"}}));
    const StoreState state = proofs::readStore(dir.path().string());
    EXPECT_TRUE(state.opened);
    EXPECT_EQ(state.integrity, "ok");
    EXPECT_EQ(state.values,
              (std::map<std::string, std::string>{{"Language", "EN"}, {"iUserCoin", "945"}}));
    // Overwrites the store just written with bytes that are no SQLite database. The name must be
    // the one readStore opens, or the good record would be read again.
    larktest::writeTextFile(dir.path() / "store.sqlite3", std::string(4096, 'x'));
    const StoreState garbage = proofs::readStore(dir.path().string());
    EXPECT_NE(garbage.integrity, "ok");
}

}  // namespace

/*
 * Checks that SerialSyncs runs one sync at a time and tells each request the outcome of a sync
 * begun no earlier than the request. The callback given to the constructor begins a sync, and
 * finished ends it and answers the requests it served. The tests call finished by hand, so they
 * decide what arrives while a sync is running.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/web/SerialSyncs.h"

namespace {

using lark::PersistOutcome;
using lark::SerialSyncs;

/// Syncs begun, and what each request heard, in order.
struct Journal {
    int begun = 0;
    std::vector<std::string> heard;
    // The callback holds this Journal's address, so a Journal has to stay where it was made.
    SerialSyncs syncs{[this] { ++begun; }};

    void ask(const std::string& name) {
        syncs.request([this, name](const PersistOutcome& outcome) {
            heard.push_back(name + (outcome.kept ? " kept" : " lost: " + outcome.reason));
        });
    }
};

TEST(SerialSyncsTest, ARequestDuringASyncWaitsForTheNextOne) {
    Journal journal;
    journal.ask("first");
    EXPECT_EQ(journal.begun, 1);
    journal.ask("second");
    journal.ask("third");
    EXPECT_EQ(journal.begun, 1) << "never two syncs at once";

    journal.syncs.finished({true, ""});
    EXPECT_EQ(journal.heard, std::vector<std::string>{"first kept"})
        << "the first sync may have read the files before the later writes";
    EXPECT_EQ(journal.begun, 2) << "the waiting requests begin the next sync at once";
    journal.syncs.finished({false, "QuotaExceededError"});
    EXPECT_EQ(journal.heard,
              (std::vector<std::string>{"first kept", "second lost: QuotaExceededError",
                                        "third lost: QuotaExceededError"}));
    EXPECT_FALSE(journal.syncs.running());
    EXPECT_EQ(journal.begun, 2);
}

TEST(SerialSyncsTest, ARequestMadeWhileAnsweringStartsASyncOfItsOwn) {
    Journal journal;
    // The answer itself makes a request, from inside finished. That request must not hear the
    // outcome being handed out: it begins sync 2 and is answered by the second finished.
    journal.syncs.request([&journal](const PersistOutcome&) { journal.ask("again"); });
    journal.syncs.finished({true, ""});
    EXPECT_EQ(journal.begun, 2);
    EXPECT_TRUE(journal.heard.empty());
    journal.syncs.finished({true, ""});
    EXPECT_EQ(journal.heard, std::vector<std::string>{"again kept"});
}

TEST(SerialSyncsTest, ASyncThatEndsAtOnceAnswersAtOnce) {
    SerialSyncs* syncs = nullptr;
    SerialSyncs immediate([&syncs] { syncs->finished({true, ""}); });
    // Set before the first request, because the callback goes through this pointer as soon as a
    // sync begins. Here finished runs inside request, and the second request is answered only if
    // the first left nothing running.
    syncs = &immediate;
    int answered = 0;
    immediate.request([&answered](const PersistOutcome& outcome) { answered += outcome.kept; });
    immediate.request([&answered](const PersistOutcome& outcome) { answered += outcome.kept; });
    EXPECT_EQ(answered, 2);
    EXPECT_FALSE(immediate.running());
}

}  // namespace

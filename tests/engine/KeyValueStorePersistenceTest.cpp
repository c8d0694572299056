/*
 * Checks when the key-value store may call a commit saved if a separate persistence step has to
 * keep it first. A flush commits to the SQLite file and then asks a fake persistence, which queues
 * the callback until a test answers it. The fixture shares that queue, so a test can hold, accept
 * or refuse requests in the order they came and then look at the saved state, the logged events,
 * the waiting callbacks and the notices.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/EventLog.h"
#include "engine/services/KeyValueStore.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StoredOnDisk.h"

namespace {

using lark::KeyValueStore;
using lark::PersistOutcome;
using lark::StoreNotice;
namespace fs = std::filesystem;

/// A persistence that answers only when the test says, as a browser's storage answers later.
class HeldPersistence : public lark::StorePersistence {
  public:
    // Held jointly by the fixture and the fake, because the store takes ownership of the fake
    // itself. The test keeps its access to the queue even after the store has dropped the
    // persistence.
    struct Shared {
        std::string refusal;
        int journalPages = 0;
        std::vector<std::function<void(const PersistOutcome&)>> asked;
    };
    explicit HeldPersistence(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
    std::string refusal(const std::string& /*dataDir*/) const override { return shared_->refusal; }
    int journalPageLimit() const override { return shared_->journalPages; }
    void persist(std::function<void(const PersistOutcome&)> done) override {
        shared_->asked.push_back(std::move(done));
    }

  private:
    std::shared_ptr<Shared> shared_;
};

class KeyValueStorePersistenceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log().setKeepInMemory(true);
        log().setFrame(0);
        log().clear();
        store().setNoticeHandler([this](const StoreNotice& notice) { notices_.push_back(notice); });
        store().setPersistence(std::make_unique<HeldPersistence>(held_));
    }
    void TearDown() override {
        // The store outlives the fixture and its notice handler captures the fixture, so the
        // handler has to come off here. Closing comes first, while the persistence is still in
        // place.
        store().close();
        store().setPersistence(nullptr);
        store().setNoticeHandler(nullptr);
    }
    static KeyValueStore& store() { return KeyValueStore::getInstance(); }
    static lark::EventLog& log() { return lark::EventLog::getInstance(); }

    /// Answers the oldest request still waiting.
    void answer(bool kept, const std::string& reason = "") {
        ASSERT_FALSE(held_->asked.empty()) << "nothing asked the persistence";
        // The callback leaves the queue before it runs, so a persist it asks for in turn can be
        // appended without disturbing the one being called.
        auto done = std::move(held_->asked.front());
        held_->asked.erase(held_->asked.begin());
        done({kept, reason});
    }
    /// Opens the store and answers the persist its open asks for.
    void openKept() {
        ASSERT_TRUE(store().open(dir_.path().string()));
        // Opening asks for a persist of its own. Left unanswered, it would be the oldest request,
        // and the test's first answer would go to it instead of to the test's own commit.
        answer(true);
        log().clear();
    }
    static std::vector<std::string> storedKeys() {
        std::vector<std::string> keys;
        for (const auto& event : log().eventsOfType("store"))
            keys.push_back(event.text("key") + "=" + event.text("value"));
        return keys;
    }

    larktest::TempDir dir_;
    std::shared_ptr<HeldPersistence::Shared> held_ = std::make_shared<HeldPersistence::Shared>();
    std::vector<StoreNotice> notices_;
};

TEST_F(KeyValueStorePersistenceTest, ACommitIsSavedOnlyOnceThePersistenceKeepsIt) {
    openKept();
    int delivered = 0;
    store().setIntegerForKey("iUserCoin", 1245);
    EXPECT_FALSE(store().flush()) << "committed, but not kept yet";
    store().whenSaved([&delivered] { ++delivered; });
    EXPECT_EQ(larktest::readStoredRow(dir_.path(), "iUserCoin").text, "1245") << "committed";
    EXPECT_FALSE(store().isSaved());
    EXPECT_TRUE(storedKeys().empty()) << "logged as stored before it was kept";
    EXPECT_EQ(log().eventsOfType("storing").size(), 1u);
    EXPECT_EQ(delivered, 0);

    answer(true);
    EXPECT_TRUE(store().isSaved());
    EXPECT_EQ(storedKeys(), std::vector<std::string>{"iUserCoin=1245"});
    EXPECT_EQ(delivered, 1);
    EXPECT_TRUE(notices_.empty());
}

TEST_F(KeyValueStorePersistenceTest, AnAnswerCoversOnlyTheCommitsMadeBeforeItWasAsked) {
    openKept();
    store().setIntegerForKey("iUserCoin", 300);
    store().flush();
    store().setIntegerForKey("iUserCoin", 600);  // committed while the first persist runs
    store().flush();
    int delivered = 0;
    store().whenSaved([&delivered] { ++delivered; });
    // Both requests wait at once: the first was asked with 300 committed, the second with 600.
    // Answers go oldest first, so the first one vouches for 300 alone.
    ASSERT_EQ(held_->asked.size(), 2u);

    answer(true);
    EXPECT_EQ(storedKeys(), std::vector<std::string>{"iUserCoin=300"});
    EXPECT_FALSE(store().isSaved()) << "the second commit was not in what was kept";
    EXPECT_EQ(delivered, 0);
    answer(true);
    EXPECT_EQ(storedKeys(), (std::vector<std::string>{"iUserCoin=300", "iUserCoin=600"}));
    EXPECT_EQ(delivered, 1);
}

TEST_F(KeyValueStorePersistenceTest, ARefusedPersistIsToldOnceAndOfferedAgain) {
    openKept();
    int delivered = 0;
    store().setIntegerForKey("iUserCoin", 945);
    store().flush();
    store().whenSaved([&delivered] { ++delivered; });
    // A refusal uses up the request and nothing asks again by itself; the commit stays unsaved
    // until a later flush offers it.
    answer(false, "quota exceeded");
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_EQ(notices_[0].kind, StoreNotice::Kind::CannotSave);
    EXPECT_NE(notices_[0].detail.find("quota exceeded"), std::string::npos);
    EXPECT_FALSE(store().isSaved());
    EXPECT_TRUE(storedKeys().empty());

    // A flush with nothing new to commit offers the old commit again.
    EXPECT_TRUE(held_->asked.empty());
    store().flush();
    ASSERT_EQ(held_->asked.size(), 1u);
    answer(false, "quota exceeded");
    EXPECT_EQ(notices_.size(), 1u) << "told once per open";
    store().setStringForKey("Language", "EN");
    store().flush();
    answer(true);
    // One kept answer covers both commits, the twice refused 945 and the new Language, and so
    // releases the callback waiting since the first.
    EXPECT_EQ(storedKeys(), (std::vector<std::string>{"iUserCoin=945", "Language=EN"}));
    EXPECT_EQ(delivered, 1);
}

TEST_F(KeyValueStorePersistenceTest, AFolderTheBrowserRefusesPlaysInMemoryAndSaysSoOnce) {
    held_->refusal = "storage refused";
    EXPECT_FALSE(store().open(dir_.path().string()));
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_EQ(notices_[0].kind, StoreNotice::Kind::CannotSave);
    EXPECT_NE(notices_[0].detail.find("storage refused"), std::string::npos);
    store().setIntegerForKey("iUserCoin", 1245);
    store().flush();
    store().setIntegerForKey("iStage1", 3);
    store().flush();
    EXPECT_EQ(store().getIntegerForKey("iUserCoin", 0), 1245) << "played on in memory";
    EXPECT_EQ(notices_.size(), 1u);
    EXPECT_FALSE(store().isSaved());
    EXPECT_TRUE(held_->asked.empty());
    EXPECT_FALSE(fs::exists(dir_.path() / "store.sqlite3"));
}

TEST_F(KeyValueStorePersistenceTest, AnAnswerAfterTheStoreClosedIsForgotten) {
    openKept();
    int delivered = 0;
    store().setIntegerForKey("iUserCoin", 1245);
    store().flush();
    store().whenSaved([&delivered] { ++delivered; });
    store().close();
    ASSERT_TRUE(store().open(dir_.path().string()));
    // Two requests wait here, the flush's from before the close and the reopened store's. The
    // older is answered first and must neither log 1245 as stored nor run the callback left from
    // before the close.
    answer(true);  // for the file as it was before the close
    EXPECT_TRUE(storedKeys().empty());
    EXPECT_EQ(delivered, 0);
    answer(true);  // the reopened file's own
    EXPECT_TRUE(store().isSaved());
}

TEST_F(KeyValueStorePersistenceTest, AFileMovedAsideOnOpeningIsPersisted) {
    std::ofstream(dir_.path() / "store.sqlite3", std::ios::binary) << "not a database at all";
    ASSERT_TRUE(store().open(dir_.path().string()));
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_EQ(notices_[0].kind, StoreNotice::Kind::MovedAside);
    EXPECT_EQ(held_->asked.size(), 1u) << "the move and the fresh file must be kept too";
}

TEST_F(KeyValueStorePersistenceTest, AJournalLimitKeepsTheFilesCopiedAfterEachCommitSmall) {
    // Each commit rewrites a page; the journal grows by it until its pages are folded in.
    const auto journalAfterCommits = [this](int pages) {
        held_->journalPages = pages;
        openKept();
        for (int i = 0; i < 80; ++i) {
            // The ten keys are written in turn, and a key's letter moves on by 10 of 26 each time,
            // so each of the 80 commits changes stored data.
            store().setStringForKey("k" + std::to_string(i % 10), std::string(2000, 'a' + i % 26));
            store().flush();
        }
        // Measured before the close, since SQLite folds in and deletes the journal when its last
        // connection closes.
        const auto size = fs::file_size(dir_.path() / "store.sqlite3-wal");
        store().close();
        fs::remove_all(dir_.path() / "store.sqlite3");
        fs::remove_all(dir_.path() / "store.sqlite3-wal");
        fs::remove_all(dir_.path() / "store.sqlite3-shm");
        // The commits' requests were never answered; left in the queue, the oldest would take the
        // answer the next openKept means for its own request.
        held_->asked.clear();
        return size;
    };
    // With SQLite's default pages of 4096 bytes, 80 commits of at least one page add up to 327,680
    // bytes or more, while 16 pages come to about 66,000.
    EXPECT_GT(journalAfterCommits(0), 300'000u) << "SQLite's own limit is a thousand pages";
    EXPECT_LT(journalAfterCommits(16), 120'000u);
}

}  // namespace

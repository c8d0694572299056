// Children that remove nodes from their own onEnter or onExit: nothing is visited after it
// was freed, and each removal happens once. Meant to run under AddressSanitizer too
// (engine_tests_asan), which catches a read of freed memory this log cannot see.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Node.h"
#include "tests/support/EngineTest.h"

namespace {

using lark::Node;
using Log = std::vector<std::string>;

/// A node that writes its entering, leaving and freeing into a log, and may act once when it
/// enters or leaves.
class Probe : public Node {
  public:
    static Probe* make(std::string name, Log& log) {
        auto* probe = new Probe(std::move(name), log);
        probe->autorelease();
        return probe;
    }
    std::function<void()> whenEntering;
    std::function<void()> whenLeaving;

    void onEnter() override {
        log_.push_back("enter " + name_);
        act(whenEntering);
        Node::onEnter();
    }
    void onExit() override {
        log_.push_back("exit " + name_);
        act(whenLeaving);
        Node::onExit();
    }

  protected:
    ~Probe() override { log_.push_back("free " + name_); }

  private:
    Probe(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
    static void act(std::function<void()>& action) {
        if (action)
            std::exchange(action, {})();
    }
    std::string name_;
    Log& log_;
};

/// A parent of three probes a, b and c (in that order), held by the test, which alone holds
/// the probes once the pool is drained.
class NodeLifetimeTest : public larktest::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        parent_ = Node::create();
        parent_->retain();
        for (const char* name : {"a", "b", "c"}) {
            probes_.push_back(Probe::make(name, log_));
            parent_->addChild(probes_.back());
        }
    }
    void TearDown() override {
        parent_->release();
        SceneTest::TearDown();
    }
    Probe& probe(char name) { return *probes_[static_cast<std::size_t>(name - 'a')]; }
    /// Puts the parent on the running scene and drains the pool; the log starts afresh.
    void enterScene() {
        scene()->addChild(parent_);
        runFrames(1);
        log_.clear();
    }
    std::string childNames() const {
        std::string names;
        for (const Node* child : parent_->getChildren()) {
            const auto at = std::find(probes_.begin(), probes_.end(), child);
            names += static_cast<char>('a' + (at - probes_.begin()));
        }
        return names;
    }
    /// Fails for any line about a probe after the line of its freeing.
    void expectNothingAfterItsFreeing() const {
        for (std::size_t i = 0; i < log_.size(); ++i) {
            if (!log_[i].starts_with("free "))
                continue;
            const std::string name = log_[i].substr(5);
            for (std::size_t j = i + 1; j < log_.size(); ++j)
                EXPECT_FALSE(log_[j].ends_with(" " + name)) << log_[j] << " after free " << name;
        }
    }
    std::size_t count(const std::string& line) const {
        return static_cast<std::size_t>(std::count(log_.begin(), log_.end(), line));
    }

    Node* parent_ = nullptr;
    std::vector<Probe*> probes_;
    Log log_;
};

TEST_F(NodeLifetimeTest, AChildLeavingWithItsParentMayRemoveASibling) {
    enterScene();
    probe('a').whenLeaving = [this] { parent_->removeChild(&probe('b')); };
    parent_->removeFromParent();
    EXPECT_EQ(childNames(), "ac");
    EXPECT_EQ(count("exit b"), 1u);
    EXPECT_EQ(count("free b"), 1u);
    EXPECT_EQ(count("exit c"), 1u);
    expectNothingAfterItsFreeing();
}

TEST_F(NodeLifetimeTest, AChildEnteringWithItsParentMayRemoveALaterSibling) {
    probe('a').whenEntering = [this] { parent_->removeChild(&probe('c')); };
    runFrames(1);  // only the parent holds the probes now
    log_.clear();
    scene()->addChild(parent_);
    EXPECT_EQ(childNames(), "ab");
    EXPECT_EQ(count("enter c"), 0u);
    EXPECT_EQ(count("free c"), 1u);
    expectNothingAfterItsFreeing();
}

TEST_F(NodeLifetimeTest, AChildThatRemovesItselfWhileBeingRemovedLeavesOnce) {
    enterScene();
    probe('b').whenLeaving = [this] { probe('b').removeFromParent(); };
    parent_->removeChild(&probe('b'));
    EXPECT_EQ(childNames(), "ac");
    EXPECT_EQ(count("exit b"), 1u);
    EXPECT_EQ(count("free b"), 1u);
    expectNothingAfterItsFreeing();
}

TEST_F(NodeLifetimeTest, AChildLeavingMayRemoveTheSiblingThatIsRemovingIt) {
    enterScene();
    // c leaves with all its siblings, and on its way out removes a, which is next.
    probe('c').whenLeaving = [this] { parent_->removeChild(&probe('a')); };
    probe('a').whenLeaving = [this] { parent_->removeAllChildren(); };
    parent_->removeAllChildren();
    EXPECT_EQ(childNames(), "");
    for (const char* name : {"a", "b", "c"}) {
        EXPECT_EQ(count(std::string("exit ") + name), 1u) << name;
        EXPECT_EQ(count(std::string("free ") + name), 1u) << name;
    }
    expectNothingAfterItsFreeing();
}

}  // namespace

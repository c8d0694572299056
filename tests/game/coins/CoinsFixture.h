#pragma once

// The coin dialogs on the real engine (null backend) with the shipped pictures, a host that
// records every call and answers the install questions it is told to, and buttons pressed
// by their pictures through the touch path.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/services/HostCalls.h"
#include "tests/game/play/BotBoardView.h"
#include "tests/support/EngineTest.h"

namespace larktest {

/// What the stand-in host saw and how it answers.
struct HostRecord {
    std::vector<std::string> calls;
    /// Answers of "()I" methods; any other one answers 0.
    std::map<std::string, int> answers;
    int count(const std::string& method) const;
};

/// A host whose every method exists: it records the call and answers from `record`.
class RecordingHost : public lark::HostCaller {
  public:
    explicit RecordingHost(std::shared_ptr<HostRecord> record) : record_(std::move(record)) {}
    lark::HostCallResult call(const std::string& method, lark::HostSignature signature) override;

  private:
    std::shared_ptr<HostRecord> record_;
};

class CoinsTest : public SceneTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// A screen stand-in under the dialogs, as the zone screen or the title's panel would be.
    lark::Layer* screen() const { return screen_; }
    HostRecord& host() { return *host_; }

    /// The visible, enabled button showing `picture`, if one shows.
    std::optional<bot::SeenButton> findButton(const std::string& picture) const;
    /// Taps the button showing `picture` through the touch path; fails when none shows.
    void press(const std::string& picture);
    /// The balance as the file on disk holds it.
    int coinsOnDisk() const;
    /// Every box queued, in order, as "title|text"; the queue is emptied.
    std::vector<std::string> takeBoxes();

  private:
    lark::Layer* screen_ = nullptr;
    std::shared_ptr<HostRecord> host_;
};

/// The first child of `parent` of type T, or null.
template <typename T>
T* childOf(lark::Node* parent) {
    for (lark::Node* child : parent->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child))
            return found;
    }
    return nullptr;
}

/// How many children of `parent` are of type T.
template <typename T>
int countOf(lark::Node* parent) {
    int count = 0;
    for (lark::Node* child : parent->getChildren())
        count += dynamic_cast<T*>(child) != nullptr;
    return count;
}

}  // namespace larktest

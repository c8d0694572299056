#pragma once

// The engine on the null backend with the real Java host beside it: the host's data folder
// is the test's own, and every message box can be read back and closed.

#include <string>
#include <vector>

#include "engine/ui/MessageBox.h"
#include "game/record/GameData.h"
#include "platform/SDKInterfaceJNI.h"
#include "tests/support/EngineTest.h"

namespace larktest {

class HostTest : public EngineTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// Sets the host's options as its command line would, with the test's data folder.
    void configure(std::vector<std::string> options) const;
    static GameData& data() { return *GameData::getInstance(); }
    static SDKInterfaceJNI& host() { return *SDKInterfaceJNI::getInstance(); }
    static lark::MessageBoxQueue& boxes() { return lark::messageBoxes(); }
    /// The texts of every box, in the order shown, closing each.
    static std::vector<std::string> closeAllBoxes();
};

}  // namespace larktest

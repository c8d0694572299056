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

/// What the desktop host says, as the player reads it.
inline constexpr char kHostTitle[] = "Desktop 桌面版";
inline constexpr char kFreePacks[] =
    "This computer has no store:\ncoin packs are free here.\n"
    "這台電腦沒有商店，金幣包免費。\n这台电脑没有商店，金币包免费。";
inline constexpr char kVideoOnceADay[] =
    "The desktop gives the video\nreward once a day.\n"
    "桌面版每天只給一次影片獎勵。\n桌面版每天只给一次视频奖励。";
inline constexpr char kNoStorePages[] =
    "Store pages are not\navailable on this computer.\n"
    "這台電腦打不開商店頁面。\n这台电脑打不开商店页面。";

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

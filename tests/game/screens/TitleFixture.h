#pragma once

// The title screen on the null backend with the shipped pictures of the title, its settings
// dialog and its more-games panel, and buttons found by their picture in the scene.

#include <filesystem>
#include <string>

#include "game/screens/StartScene.h"
#include "tests/game/play/BotBoardView.h"
#include "tests/support/EngineTest.h"

namespace larktest {

/// Copies the shipped pictures and sounds of the title, its dialog and its panel under root.
void copyTitleAssets(const std::filesystem::path& root);

/// Whether a visible, enabled button shows this picture on the running scene.
bool buttonShown(const std::string& picture);
/// The screen rectangle of the first visible sprite showing this picture; fails the test
/// without one.
bot::PixelRect pictureRect(const std::string& picture);
/// The centre of the visible, enabled button showing this picture; fails the test without one.
lark::Vec2 buttonCentre(const std::string& picture);

class TitleSceneTest : public EngineTest {
  protected:
    void SetUp() override;

    /// Runs a new title scene, as the navigation builds it, and its first frame.
    StartScene* openTitle();
    /// Taps the button showing this picture through the touch path.
    void pressButton(const std::string& picture);
    /// A new run on the same data folder: store re-opened, run fields and audio back to start.
    void restart();
};

}  // namespace larktest

#pragma once

// The zone and stage screens on the null backend: the shipped pictures (the null backend reads
// only their sizes), zone files of as many pages as a test asks for, and the screens read back
// from the node tree as a player sees them.

#include <string>
#include <vector>

#include "tests/game/play/BotBoardView.h"
#include "tests/game/play/GameSceneFixture.h"

namespace larktest {

/// A picture on the screen.
struct SeenPicture {
    std::string picture;
    bot::PixelRect rect;
};

class ScreenTest : public GameSceneTest {
  protected:
    void SetUp() override;

    void setProgress(int zone, int progress);
    /// Runs the zone screen as the navigation builds it, with its first frame.
    void openZones();
    /// Counts the zone's pages as the zone screen would and runs its stage selection.
    void openStages(int zone);

    /// Visible sprites and buttons showing `picture`, in drawing order.
    std::vector<SeenPicture> pictures(const std::string& picture);
    /// Texts of the visible labels with the point their anchor lies at.
    std::vector<std::pair<std::string, lark::Vec2>> labels();
    /// Taps a button found by its picture, through the touch path.
    void pressButton(const std::string& picture);
    /// Stage buttons (open or locked) whose centre lies on the screen, from the top row down,
    /// left to right: index i is the i-th stage of the page shown.
    std::vector<SeenPicture> stageButtonsOnScreen();
    /// Effects played since the last call.
    std::vector<std::string> effectsPlayed();

  private:
    std::size_t effectsSeen_ = 0;
};

}  // namespace larktest

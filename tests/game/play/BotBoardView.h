#pragma once

// The board as a player sees it, read from the running scene's node tree only: which
// pictures lie where, how they are turned, what is drawn above what, and the buttons.

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "game/rules/BoardRules.h"

namespace bot {

/// A screen rectangle in whole pixels, edges included.
struct PixelRect {
    int left = 0, bottom = 0, right = 0, top = 0;
    bool contains(lark::Vec2 p) const {
        return p.x >= static_cast<float>(left) && p.x <= static_cast<float>(right) &&
               p.y >= static_cast<float>(bottom) && p.y <= static_cast<float>(top);
    }
};

/// A movable piece on the screen.
struct SeenPiece {
    int tag = 0;
    int pieceNo = 0;           ///< read from its picture's name
    int quarterTurns = 0;      ///< clockwise quarter turns, 0-3
    PixelRect rect;            ///< the turned picture on the screen
    board::Cell ref;           ///< the cell under the picture's bottom-left corner
    std::size_t drawRank = 0;  ///< place in the drawing order; higher is drawn above
    /// The board cells the piece shows, by the piece table.
    std::vector<board::Cell> cells() const;
};

/// A button that takes touches where it is shown.
struct SeenButton {
    std::string picture;
    PixelRect rect;
    std::string owner;  ///< class name of the nearest layer above it
};

struct BoardView {
    bool hasGameScene = false;
    std::vector<SeenPiece> pieces;      ///< in tag order
    std::vector<board::Cell> targets;   ///< cells shown with the target picture
    std::vector<SeenButton> buttons;    ///< visible buttons, in drawing order
    std::vector<std::string> overlays;  ///< class names of layers on the game scene

    const SeenPiece* piece(int tag) const;
    const SeenButton* button(const std::string& picture) const;
    bool hasOverlay(const std::string& className) const;
};

/// The visible nodes under `root`, itself first unless hidden, in the order they are drawn
/// (children below zero first), as touches see it.
std::vector<lark::Node*> drawOrder(lark::Node* root);

/// Reads the running scene.
BoardView look(lark::Node* runningScene);

/// The screen rectangle of a node's content.
PixelRect screenRect(const lark::Node& node);

/// The centre of a rectangle.
lark::Vec2 centre(const PixelRect& rect);

}  // namespace bot

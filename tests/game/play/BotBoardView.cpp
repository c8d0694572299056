/*
 * Turns a running scene's node tree into plain data that a bot can play from. look walks the
 * visible nodes in drawing order, measures them in world pixels and files them by type, parent and
 * tag as buttons, overlays, targets or pieces. A piece's cells are worked out on request from its
 * number, turns and corner cell. The result is a snapshot: after input or a frame it has to be
 * taken again.
 */
#include "tests/game/play/BotBoardView.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Sprite.h"

namespace bot {

namespace {

constexpr int kFirstPieceTag = 101;
constexpr int kLastPieceTag = 199;
constexpr std::string_view kPieceFolder = "images/LogicMap/";
constexpr std::string_view kTargetPicture = "images/LogicMap/100.png";

/// The number in "images/LogicMap/N.png", or 0.
int pictureNumber(const std::string& picture) {
    // The folder ends in a slash and the ending starts with a dot, so the two cannot overlap and
    // the range below is never negative. "22.png" gives 22; "22a.png", an empty name or a number
    // too large for an int gives 0.
    if (!picture.starts_with(kPieceFolder) || !picture.ends_with(".png"))
        return 0;
    const char* begin = picture.data() + kPieceFolder.size();
    const char* end = picture.data() + picture.size() - 4;
    int value = 0;
    const auto [stop, ec] = std::from_chars(begin, end, value);
    return ec == std::errc() && stop == end ? value : 0;
}

// Children with a negative order are drawn behind their parent, the rest in front of it. The
// single pass relies on the children being sorted by that order already. A hidden node takes its
// whole subtree with it.
void addInDrawOrder(lark::Node* node, std::vector<lark::Node*>& out) {
    if (!node->isVisible())
        return;
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        addInDrawOrder(children[i], out);
    out.push_back(node);
    for (; i < children.size(); ++i)
        addInDrawOrder(children[i], out);
}

// Menus and plain nodes only group things, so the search climbs past them to the first ancestor of
// a more telling class. Without one the name is empty.
std::string layerOwner(const lark::Node* node) {
    for (const lark::Node* n = node->getParent(); n != nullptr; n = n->getParent()) {
        std::string name = n->getClassName();
        if (name != "Menu" && name != "Node")
            return name;
    }
    return {};
}

}  // namespace

std::vector<board::Cell> SeenPiece::cells() const {
    return board::pieceCells(pieceNo, quarterTurns, ref);
}

// The pointer leads into this view's own list, so it is valid only while the view lives and the
// list is unchanged.
const SeenPiece* BoardView::piece(int tag) const {
    for (const SeenPiece& p : pieces) {
        if (p.tag == tag)
            return &p;
    }
    return nullptr;
}

// Of several buttons with the same picture, the one drawn first is returned, under the same
// pointer rule as piece.
const SeenButton* BoardView::button(const std::string& picture) const {
    for (const SeenButton& b : buttons) {
        if (b.picture == picture)
            return &b;
    }
    return nullptr;
}

bool BoardView::hasOverlay(const std::string& className) const {
    return std::find(overlays.begin(), overlays.end(), className) != overlays.end();
}

// All four corners are needed because a turn changes which of them is leftmost or lowest: a 70 by
// 140 node turned by 90 degrees covers 140 by 70. Rounding removes the small float errors of the
// transform.
PixelRect screenRect(const lark::Node& node) {
    const lark::Size size = node.getContentSize();
    const lark::Vec2 corners[4] = {
        {0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
    float left = INFINITY, bottom = INFINITY, right = -INFINITY, top = -INFINITY;
    for (const lark::Vec2 corner : corners) {
        const lark::Vec2 p = node.convertToWorldSpace(corner);
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    return {static_cast<int>(std::lround(left)), static_cast<int>(std::lround(bottom)),
            static_cast<int>(std::lround(right)), static_cast<int>(std::lround(top))};
}

lark::Vec2 centre(const PixelRect& rect) {
    return {static_cast<float>(rect.left + rect.right) / 2,
            static_cast<float>(rect.bottom + rect.top) / 2};
}

std::vector<lark::Node*> drawOrder(lark::Node* root) {
    std::vector<lark::Node*> order;
    addInDrawOrder(root, order);
    return order;
}

BoardView look(lark::Node* runningScene) {
    BoardView view;
    if (runningScene == nullptr)
        return view;
    const std::vector<lark::Node*> order = drawOrder(runningScene);

    lark::Node* gameScene = nullptr;
    for (lark::Node* child : runningScene->getChildren()) {
        if (child->getClassName() == "GameScene")
            gameScene = child;
    }
    view.hasGameScene = gameScene != nullptr;
    std::size_t rank = 0;
    for (lark::Node* node : order) {
        // Every visible node counts, including those skipped below, so ranks have gaps and serve
        // only for comparing what lies above what.
        ++rank;
        if (auto* item = dynamic_cast<lark::MenuItemImage*>(node)) {
            // Buttons are taken from any screen, before the test for the game scene. An item that
            // is disabled is dropped here too and never reaches the sprite checks.
            if (item->isVisibleInTree() && item->isEnabled()) {
                view.buttons.push_back(
                    {item->getNormalImage(), screenRect(*item), layerOwner(item)});
            }
            continue;
        }
        // Only direct children belong to the board; sprites inside a dialog or another layer are
        // left out.
        if (gameScene == nullptr || node->getParent() != gameScene)
            continue;
        if (dynamic_cast<lark::Layer*>(node) != nullptr) {
            view.overlays.push_back(node->getClassName());
            continue;
        }
        auto* sprite = dynamic_cast<lark::Sprite*>(node);
        if (sprite == nullptr)
            continue;
        const std::string picture = sprite->getImageName();
        const PixelRect rect = screenRect(*sprite);
        // The cell comes from the measured rectangle, not the node's position, so it does not
        // depend on the anchor.
        const board::Cell corner =
            board::cellAtPosition(static_cast<float>(rect.left), static_cast<float>(rect.bottom));
        if (picture == kTargetPicture && sprite->getTag() > 200 && sprite->getTag() < 300) {
            view.targets.push_back(corner);
        } else if (sprite->getTag() >= kFirstPieceTag && sprite->getTag() <= kLastPieceTag) {
            SeenPiece piece;
            piece.tag = sprite->getTag();
            piece.pieceNo = pictureNumber(picture);
            piece.quarterTurns = board::quarterTurns(sprite->getRotation());
            piece.rect = rect;
            piece.ref = corner;
            piece.drawRank = rank;
            view.pieces.push_back(piece);
        }
    }
    // Sorting by tag gives a fixed order whatever the stacking, which drawRank still holds.
    std::sort(view.pieces.begin(), view.pieces.end(),
              [](const SeenPiece& a, const SeenPiece& b) { return a.tag < b.tag; });
    return view;
}

}  // namespace bot

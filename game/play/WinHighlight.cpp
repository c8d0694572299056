#include "game/play/WinHighlight.h"

#include "engine/core/Action.h"
#include "engine/ui/ColorRect.h"
#include "game/play/CellOutline.h"

namespace {

/// Above the pieces and the outlines that follow them, below the dialogs added after it.
constexpr int kHighlightZOrder = 3;
/// The brightening: up quickly, then settling to a faint wash until the result comes.
constexpr double kBrightenSeconds = 0.1;
constexpr double kSettleSeconds = 0.2;
constexpr int kBrightest = 110;
constexpr int kSettled = 50;

}  // namespace

void WinHighlight::showOn(lark::Node& scene, const std::vector<board::Cell>& figure) {
    removeFrom(scene);
    auto* highlight = lark::createAutoreleased<WinHighlight>();
    if (highlight == nullptr)
        return;
    highlight->cells_ = figure;
    constexpr auto kCell = static_cast<float>(board::kCellPixels);
    for (const board::Cell cell : figure) {
        auto* wash = lark::ColorRect::create({255, 255, 255, 0}, {kCell, kCell});
        wash->setAnchorPoint({0, 0});
        wash->setPosition(static_cast<float>(board::cellX(cell.col)),
                          static_cast<float>(board::cellY(cell.row)));
        wash->runAction(lark::Sequence::create({lark::FadeTo::create(kBrightenSeconds, kBrightest),
                                                lark::FadeTo::create(kSettleSeconds, kSettled)}));
        highlight->addChild(wash);
    }
    // Gold on a dark rim reads on light and dark pieces alike.
    if (auto* outline = CellOutline::create({255, 214, 64, 255}, 6, {38, 34, 66, 255}, 3)) {
        outline->show(figure);
        highlight->addChild(outline);
    }
    scene.addChild(highlight, kHighlightZOrder);
}

void WinHighlight::removeFrom(lark::Node& scene) {
    if (WinHighlight* shown = of(scene))
        scene.removeChild(shown, true);
}

WinHighlight* WinHighlight::of(const lark::Node& scene) {
    for (lark::Node* child : scene.getChildren()) {
        if (auto* highlight = dynamic_cast<WinHighlight*>(child))
            return highlight;
    }
    return nullptr;
}

/*
 * Converts a box measured in a picture's pixels into a screen position, and puts the coin balance
 * label there.
 */
#include "game/widgets/PictureLabels.h"

#include "game/widgets/Placement.h"

namespace {

constexpr float kCoinFontSize = 40;
/// Seven digits still show whole at this size; longer balances are cut.
constexpr float kSmallestCoinFontSize = 24;

}  // namespace

// The picture's y runs down and the screen's up, so y is flipped: in a 200 x 100 picture at (0,
// 0), a box centred at (150, 30) lands 50 right and 20 up.
lark::Vec2 boxCentre(const pictures::Box& box, const pictures::Extent& picture, float dx,
                     float dy) {
    return fromCentre(dx + box.centreX() - picture.width / 2,
                      dy + picture.height / 2 - box.centreY());
}

lark::Label* coinLabelAt(float dx, float dy) {
    auto* label = lark::Label::createWithSystemFont("", "", kCoinFontSize);
    label->setMaxWidth(pictures::kMoneyBalance.width, kSmallestCoinFontSize);
    label->setPosition(boxCentre(pictures::kMoneyBalance, pictures::kMoneyPicture, dx, dy));
    return label;
}

#pragma once

/// Labels written where a picture leaves room for them (game/content/PictureLayout.h), kept
/// to that room whatever their text.

#include "engine/ui/Label.h"
#include "game/content/PictureLayout.h"

/// The centre of a box in a picture (its pixels, y down) when the picture's centre stands at
/// (dx, dy) from the visible area's centre.
lark::Vec2 boxCentre(const pictures::Box& box, const pictures::Extent& picture, float dx, float dy);

/// The coin balance for the coins button (images/MoneyBG.png) at (dx, dy) from the centre:
/// between its coin and its "+", shrinking for long balances and cut beyond that.
lark::Label* coinLabelAt(float dx, float dy);

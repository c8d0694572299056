#pragma once

/// Small helpers the screens share to place things as offsets from the centre of the
/// visible area, y up.

#include <string>

#include "engine/ui/Menu.h"

/// The point (dx, dy) away from the centre of the visible area.
lark::Vec2 fromCentre(float dx, float dy);

/// An image button at (dx, dy) from the centre with its pictures and handler; null when its
/// normal picture cannot be loaded. An empty `disabled` gives it no disabled picture.
lark::MenuItemImage* buttonAt(float dx, float dy, const std::string& normal,
                              const std::string& selected, const std::string& disabled,
                              lark::MenuItem::Callback callback);

/// Shows one picture on a button, normal and selected alike; a null button is left alone.
void setButtonPictures(lark::MenuItemImage* button, const std::string& picture);

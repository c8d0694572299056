#pragma once

/// Makes a dialog, or one picture of it, take the touches that land on it, so nothing
/// beneath can be moved, turned or bought through it.

namespace lark {
class Node;
}

/// Binds a swallowing touch listener to `dialog` that takes every touch, whether or not its
/// pictures loaded. Its own buttons, drawn above it, are still asked first.
void takeEveryTouch(lark::Node* dialog);

/// Binds a swallowing touch listener to `picture` that takes the touches landing on its
/// content and lets the others pass, so a dialog's picture keeps taps from what lies beneath
/// it. Buttons drawn above the picture are still asked first; a hidden picture takes nothing.
void takeTouchesOn(lark::Node* picture);

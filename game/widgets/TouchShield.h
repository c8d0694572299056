#pragma once

/// Makes a dialog, or one picture of it, take the touches that land on it, so nothing
/// beneath can be moved, turned or bought through it.

namespace lark {
class Node;
}

/// Binds a swallowing touch listener to `dialog` that takes every touch, of any button, and
/// every wheel turn, whether or not its pictures loaded. Its own buttons, drawn above it, are still
/// asked first.
void takeEveryTouch(lark::Node* dialog);

/// Takes every touch that lands on `picture`'s content while it shows, a second finger, the
/// right button and the wheel included, and lets the others pass, so a dialog's picture keeps taps
/// from what lies beneath it. The listener sits on the picture's parent, after the parent's own
/// listeners: buttons drawn above the picture, and the menu holding a picture that is itself a
/// button, are still asked first. A null picture takes nothing.
void takeTouchesOn(lark::Node* picture);

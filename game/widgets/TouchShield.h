#pragma once

/// Makes a dialog modal for touches: it takes every touch that reaches it, whether or not
/// its pictures loaded, so nothing beneath it can be moved while it is open.

namespace lark {
class Node;
}

/// Binds a swallowing touch listener to `dialog`. Its own buttons, drawn above it, are still
/// asked first.
void takeEveryTouch(lark::Node* dialog);

/// Binds a swallowing touch listener to `picture` that takes the touches landing on its
/// content and lets the others pass, so a dialog's picture keeps taps from what lies beneath
/// it. Buttons drawn above the picture are still asked first; a hidden picture takes nothing.
void takeTouchesOn(lark::Node* picture);

#pragma once

/// Makes a dialog modal for touches: it takes the touches that reach it, so nothing beneath
/// it can be moved or pressed while it is open.

namespace lark {
class Node;
}

/// Binds a swallowing touch listener to `dialog`. Its own buttons, drawn above it, are still
/// asked first.
void takeEveryTouch(lark::Node* dialog);

/// Takes every touch that lands on `picture` while it shows, a second finger included
/// (a menu takes one finger at a time). The listener sits on the picture's parent, after
/// the parent's own listeners, so a menu holding the picture still serves its buttons
/// first. The picture must stay in its parent; a null picture takes nothing.
void takeTouchesOn(lark::Node* picture);

#pragma once

/// The Back key over a screen's dialogs: it closes the topmost dialog shown, as that dialog's
/// own button would, and only with none shown does the screen's own Back apply.

#include <functional>

namespace lark {
class Node;
}

/// Lets the Back key close `dialog` by running `close`, what its close button does, while the
/// dialog and every node above it show. A null dialog is left alone.
void closeOnBack(lark::Node* dialog, std::function<void()> close);

/// Closes the topmost dialog shown on `screen` (the one drawn last); false when none shows.
bool closeTopDialog(lark::Node* screen);

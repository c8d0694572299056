#include "game/widgets/BackKey.h"

#include <limits>
#include <utility>

#include "engine/core/Node.h"

namespace {

/// An empty child that marks its parent as a dialog the Back key closes.
class BackCloser : public lark::Node {
  public:
    std::function<void()> close;
};

/// The last marker drawn under `node`: hidden nodes hide everything beneath them.
void findTopmost(lark::Node* node, BackCloser*& topmost) {
    if (!node->isVisible())
        return;
    if (auto* closer = dynamic_cast<BackCloser*>(node))
        topmost = closer;
    for (lark::Node* child : node->getChildren())
        findTopmost(child, topmost);
}

}  // namespace

void closeOnBack(lark::Node* dialog, std::function<void()> close) {
    if (dialog == nullptr)
        return;
    auto* closer = lark::createAutoreleased<BackCloser>();
    if (closer == nullptr)
        return;
    closer->close = std::move(close);
    // First among the dialog's children, so a dialog opened inside it is closed before it.
    dialog->addChild(closer, std::numeric_limits<int>::min());
}

bool closeTopDialog(lark::Node* screen) {
    BackCloser* topmost = nullptr;
    if (screen != nullptr)
        findTopmost(screen, topmost);
    if (topmost == nullptr)
        return false;
    // The close usually removes the dialog, and the marker with it: both live until it returns.
    lark::Node* dialog = topmost->getParent();
    dialog->retain();
    topmost->retain();
    if (topmost->close)
        topmost->close();
    topmost->release();
    dialog->release();
    return true;
}

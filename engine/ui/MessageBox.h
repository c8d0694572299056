#pragma once

/// The engine's modal message box: drawn above every scene, queued, closed by its button.

#include <deque>
#include <string>
#include <utility>

#include "engine/backends/Backend.h"
#include "engine/core/Node.h"

namespace lark {

/// Shows a box with a text and a title (queued behind any box on screen).
void showMessageBox(const std::string& text, const std::string& title);

/// One box on screen: a dimmed backdrop, a panel, the title, the text and an OK button.
class MessageBox : public Node {
  public:
    static MessageBox* create(const std::string& text, const std::string& title);
    const std::string& getMessage() const { return text_; }
    const std::string& getTitle() const { return title_; }
    /// The button's centre in design space.
    Vec2 getButtonCenter() const;
    bool isButtonAt(Vec2 point) const;

  protected:
    MessageBox() = default;

  private:
    void build();
    std::string text_;
    std::string title_;
    Node* button_ = nullptr;
};

/// The boxes waiting to be seen; the first one is on screen.
class MessageBoxQueue {
  public:
    MessageBoxQueue() = default;
    MessageBoxQueue(const MessageBoxQueue&) = delete;
    MessageBoxQueue& operator=(const MessageBoxQueue&) = delete;
    ~MessageBoxQueue();

    void show(const std::string& text, const std::string& title);
    bool isShowing() const { return current_ != nullptr; }
    MessageBox* current() const { return current_; }
    /// Boxes waiting behind the one on screen.
    std::size_t waitingCount() const { return waiting_.size(); }
    /// Closes the box on screen as its button would, and opens the next.
    void dismiss();
    /// Takes touches that belong to the box; false for touches it does not own.
    bool handleTouch(const InputEvent& event);
    void visit(Renderer* renderer);
    void clear();

  private:
    void openNext();

    MessageBox* current_ = nullptr;
    std::deque<std::pair<std::string, std::string>> waiting_;
    int touchId_ = -1;
    bool pressedOnButton_ = false;
};

}  // namespace lark

#pragma once

/// The engine's modal message box: drawn above every scene, queued, closed by its button or
/// by Enter, Space or Back.

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/backends/Backend.h"
#include "engine/core/Node.h"
#include "engine/core/Overlay.h"

namespace lark {

class MessageBoxQueue;

/// The most code points a box shows of its text and of its title; the rest is cut, with an
/// ellipsis, before anything is laid out.
inline constexpr std::size_t kMessageTextLimit = 400;
inline constexpr std::size_t kMessageTitleLimit = 80;

/// Shows a box with a text and a title (queued behind any box on screen), made valid UTF-8
/// and cut to the limits above.
void showMessageBox(const std::string& text, const std::string& title);
/// The running director's boxes, installed as its overlay on first use.
MessageBoxQueue& messageBoxes();

class Label;

/// One box on screen: a dimmed backdrop, a panel, the title, the text and an OK button. The
/// panel grows with its wrapped text and keeps inside the window, cutting what cannot fit.
class MessageBox : public Node {
  public:
    static MessageBox* create(const std::string& text, const std::string& title);
    const std::string& getMessage() const { return text_; }
    const std::string& getTitle() const { return title_; }
    /// The button's centre in design space.
    Vec2 getButtonCenter() const;
    bool isButtonAt(Vec2 point) const;
    Node* getPanel() const { return panel_; }
    Label* getTitleLabel() const { return titleLabel_; }
    Label* getTextLabel() const { return textLabel_; }

  protected:
    MessageBox() = default;

  private:
    void build();
    std::string text_;
    std::string title_;
    Node* panel_ = nullptr;
    Label* titleLabel_ = nullptr;
    Label* textLabel_ = nullptr;
    Node* button_ = nullptr;
};

/// The boxes waiting to be seen; the first one is on screen. Modal: while a box shows, new
/// touches, wheel turns and every key are its own; its button, pressed with the finger or the
/// left button, closes it, and so does Enter, Space or Back pressed and released on it.
class MessageBoxQueue : public Overlay {
  public:
    MessageBoxQueue() = default;
    MessageBoxQueue(const MessageBoxQueue&) = delete;
    MessageBoxQueue& operator=(const MessageBoxQueue&) = delete;
    ~MessageBoxQueue() override;

    /// Queues a box, its text and title made valid and cut as `showMessageBox` says.
    void show(const std::string& text, const std::string& title);
    bool isShowing() const override { return current_ != nullptr; }
    MessageBox* current() const { return current_; }
    /// Boxes waiting behind the one on screen.
    std::size_t waitingCount() const { return waiting_.size(); }
    /// Closes the box on screen as its button would, and opens the next.
    void dismiss();
    /// Takes touches that belong to the box; false for touches it does not own. A new touch
    /// of another button, or a wheel turn, is taken and does nothing.
    bool handleTouch(const InputEvent& event) override;
    /// Takes every key while a box shows, and the release of each key pressed on a box. The
    /// release of Enter, Space or Back pressed on the box on screen closes it as its button does.
    bool handleKey(KeyCode key, bool pressed) override;
    void visit(Renderer* renderer) override;
    void clear() override;

  private:
    void openNext();

    MessageBox* current_ = nullptr;
    std::deque<std::pair<std::string, std::string>> waiting_;
    int touchId_ = -1;
    bool pressedOnButton_ = false;
    /// Keys pressed while a box showed and not yet released: their releases are the boxes'.
    std::vector<KeyCode> keysHeld_;
    /// The key whose release closes the box on screen, pressed on it.
    std::optional<KeyCode> answerKey_;
};

}  // namespace lark

/*
 * Builds a modal message box out of plain rectangles and labels, and keeps a queue that shows one
 * box at a time. A request finds or installs the queue as the director's overlay, is cut to its
 * limits and queued, and becomes a retained box once nothing else is on screen. Input then comes
 * in through the touch and key handlers, where a press and a release that match lead to dismissal,
 * which drops the box and opens the next. The touch id, the button flag and the answer key
 * describe a press on the current box, so they are reset when it goes.
 */
#include "engine/ui/MessageBox.h"

#include <algorithm>
#include <memory>

#include "engine/core/Director.h"
#include "engine/services/EventLog.h"
#include "engine/services/Utf8.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/Label.h"

namespace lark {

namespace {
// The queue may outlive the director at exit.
void pictureChanged() {
    if (Director::hasInstance())
        Director::getInstance()->notePictureChanged();
}
constexpr float kPanelWidth = 600;
constexpr float kShortestPanel = 360;
/// Space kept between the panel and the window's edges.
constexpr float kWindowMargin = 40;
constexpr float kPadding = 30;
// Comes to 520, which leaves 40 on each side of the panel's centred text.
constexpr float kTextWidth = kPanelWidth - 2 * 40;
constexpr float kTitleGap = 24;
constexpr float kButtonGap = 30;
constexpr Size kButton{220, 80};
constexpr float kTitleHeight = 110;  // two lines of the title at most

Label* wrappedLabel(const std::string& text, float fontSize, float maxHeight, Color3B ink) {
    auto* label = Label::createWithSystemFont("", "", fontSize);
    label->setTextColor(ink);
    label->setAlignment(TextAlign::Centre);
    label->setWrapWidth(kTextWidth);
    label->setMaxHeight(maxHeight);
    label->setString(text);
    return label;
}

/// The keys that answer a box as its OK button does.
bool answersTheBox(KeyCode key) {
    return key == KeyCode::Enter || key == KeyCode::Space || key == KeyCode::Back;
}
}  // namespace

void showMessageBox(const std::string& text, const std::string& title) {
    messageBoxes().show(text, title);
}

// The cast gives null both for no overlay and for an overlay of another type, and either way a new
// queue is installed. The raw pointer is taken before the move because the director owns the queue
// afterwards.
MessageBoxQueue& messageBoxes() {
    Director* director = Director::getInstance();
    auto* boxes = dynamic_cast<MessageBoxQueue*>(director->getOverlay());
    if (boxes == nullptr) {
        auto owned = std::make_unique<MessageBoxQueue>();
        boxes = owned.get();
        director->setOverlay(std::move(owned));
    }
    return *boxes;
}

MessageBox* MessageBox::create(const std::string& text, const std::string& title) {
    auto* box = new MessageBox();
    box->text_ = text;
    box->title_ = title;
    box->build();
    box->autorelease();
    return box;
}

void MessageBox::build() {
    const Size visible = Director::getInstance()->getVisibleSize();
    setContentSize(visible);
    addChild(ColorRect::create({0, 0, 0, 140}, visible));
    // The panel grows with its text, up to the window less its margins; a text longer than
    // that is cut at the lines that fit.
    const float tallest = visible.height - 2 * kWindowMargin;
    // Everything in the panel's height except the two labels: 60 + 24 + 30 + 80 = 194. A title 50
    // high and a text 300 high give a panel of 544; a text 40 high gives 284, which is raised to
    // 360.
    const float around = 2 * kPadding + kTitleGap + kButtonGap + kButton.height;
    auto* title = titleLabel_ = wrappedLabel(title_, 40, kTitleHeight, {60, 50, 40});
    const float titleHeight = title->getContentSize().height;
    // The title has to be measured first, since the text may use only the height it leaves. In a
    // window 960 high the tallest panel is 880, so under a title of 50 the text gets at most 636.
    auto* text = textLabel_ = wrappedLabel(text_, 34, tallest - around - titleHeight, {40, 40, 40});
    const float textHeight = text->getContentSize().height;
    const Size panelSize{kPanelWidth, std::max(kShortestPanel, around + titleHeight + textHeight)};
    auto* panel = panel_ = ColorRect::create({250, 246, 236, 255}, panelSize);
    panel->setPosition((visible.width - panelSize.width) / 2,
                       (visible.height - panelSize.height) / 2);
    addChild(panel);
    title->setAnchorPoint({0.5f, 1});
    title->setPosition(panelSize.width / 2, panelSize.height - kPadding);
    panel->addChild(title);
    // The text sits in the middle of the room between the title and the button.
    const float textBottom = kPadding + kButton.height + kButtonGap;
    // In the 544 panel with a title of 50 the room runs from 140 to 440, so the text is placed at
    // 290.
    const float textTop = panelSize.height - kPadding - titleHeight - kTitleGap;
    text->setPosition(panelSize.width / 2, (textBottom + textTop) / 2);
    panel->addChild(text);
    button_ = ColorRect::create({70, 140, 220, 255}, kButton);
    button_->setPosition((panelSize.width - kButton.width) / 2, kPadding);
    panel->addChild(button_);
    auto* ok = Label::createWithSystemFont("OK", "", 36);
    ok->setPosition(kButton.width / 2, kButton.height / 2);
    button_->addChild(ok);
}

Vec2 MessageBox::getButtonCenter() const {
    return button_->convertToWorldSpace({kButton.width / 2, kButton.height / 2});
}

// The point is taken into the button's own space, so the test holds wherever the panel was placed.
bool MessageBox::isButtonAt(Vec2 point) const {
    return Rect{{0, 0}, kButton}.containsPoint(button_->convertToNodeSpace(point));
}

MessageBoxQueue::~MessageBoxQueue() {
    clear();
}

// Even a box that can open at once passes through the queue, which keeps the boxes in the order
// they were asked for.
void MessageBoxQueue::show(const std::string& text, const std::string& title) {
    waiting_.emplace_back(boundedUtf8(text, kMessageTextLimit),
                          boundedUtf8(title, kMessageTitleLimit));
    if (current_ == nullptr)
        openNext();
}

void MessageBoxQueue::openNext() {
    if (waiting_.empty())
        return;
    // The strings are moved out before the pop destroys the pair that held them.
    auto [text, title] = std::move(waiting_.front());
    waiting_.pop_front();
    current_ = MessageBox::create(text, title);
    // The new box is autoreleased, so the queue takes its own reference here; dismiss() or clear()
    // gives it back.
    current_->retain();
    pictureChanged();
    EventLog::getInstance().write("message_box", {{"title", title}, {"text", text}});
}

void MessageBoxQueue::dismiss() {
    if (current_ == nullptr)
        return;
    current_->release();
    current_ = nullptr;
    pictureChanged();
    // Reset before the next box opens, so that it starts with no press on it. The held keys stay
    // listed, because their releases still have to be taken.
    touchId_ = -1;
    pressedOnButton_ = false;
    answerKey_.reset();  // a key pressed on this box does not close the next
    EventLog::getInstance().write("message_box_closed");
    openNext();
}

bool MessageBoxQueue::handleTouch(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    const bool primary = event.button == PointerButton::Primary;
    if (event.kind == Kind::TouchDown || event.kind == Kind::Wheel) {
        if (current_ == nullptr)
            return false;
        if (event.kind == Kind::TouchDown && primary) {
            touchId_ = event.touchId;
            pressedOnButton_ = current_->isButtonAt(event.position);
        }
        return true;
    }
    // A finger already down when the box opened does not match the recorded touch, so its moves
    // and its release are left to others.
    if (!primary || event.touchId != touchId_ || current_ == nullptr)
        return false;
    if (event.kind == Kind::TouchMove)
        return true;
    // Both halves must land on the button: sliding off before lifting closes nothing, and a
    // cancelled touch only clears the press.
    const bool release =
        event.kind == Kind::TouchUp && pressedOnButton_ && current_->isButtonAt(event.position);
    touchId_ = -1;
    pressedOnButton_ = false;
    if (release)
        dismiss();
    return true;
}

bool MessageBoxQueue::handleKey(KeyCode key, bool pressed) {
    if (pressed) {
        if (current_ == nullptr)
            return false;
        // A repeated press of a held key is listed once.
        if (std::find(keysHeld_.begin(), keysHeld_.end(), key) == keysHeld_.end())
            keysHeld_.push_back(key);
        // The latest answering key wins: after Enter and then Space go down, releasing Enter does
        // nothing and releasing Space closes the box.
        if (answersTheBox(key))
            answerKey_ = key;
        return true;
    }
    // Closed on the release, as the button is: the scene beneath never sees either half.
    const bool heldHere = std::erase(keysHeld_, key) > 0;
    // Read before dismiss() can change the current box, so the release that closes the last box
    // still counts as taken.
    const bool shown = current_ != nullptr;
    if (shown && answerKey_ == key)
        dismiss();
    return heldHere || shown;
}

void MessageBoxQueue::visit(Renderer* renderer) {
    if (current_ != nullptr)
        current_->visit(renderer, {});
}

// Drops every box without opening another or logging a close. Unlike dismiss(), it also forgets
// the held keys.
void MessageBoxQueue::clear() {
    waiting_.clear();
    if (current_ != nullptr) {
        current_->release();
        pictureChanged();
    }
    current_ = nullptr;
    touchId_ = -1;
    pressedOnButton_ = false;
    keysHeld_.clear();
    answerKey_.reset();
}

}  // namespace lark

// A message box wraps its text to its panel, grows with it and keeps inside the window,
// cutting a text too long for it with an ellipsis.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Label.h"
#include "engine/ui/MessageBox.h"
#include "tests/support/EngineTest.h"
#include "tests/support/ShownText.h"

namespace {

using namespace lark;

// Counts in pieces, and gives an empty string for zero or fewer.
std::string repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// text comes before title, the order showMessageBox takes them in; what only labels the failures.
struct BoxCase {
    const char* what;
    std::string text;
    std::string title;
};

// A test closes each box before it shows another, so that current() can only be the box just
// shown, and takes a fresh pointer for each.
class MessageBoxLayoutTest : public larktest::SceneTest {
  protected:
    /// Shows the box and checks that its title and text lie inside the panel, apart from
    /// each other and from the button, and the panel inside the window.
    MessageBox* showAndCheck(const BoxCase& c) {
        showMessageBox(c.text, c.title);
        runFrames(1);
        MessageBox* box = messageBoxes().current();
        EXPECT_NE(box, nullptr);
        // An ASSERT macro cannot be used in a function that returns a value, so a missing box is
        // handed back as null and the callers assert on it.
        if (box == nullptr)
            return nullptr;
        const Rect window{{0, 0}, director().getVisibleSize()};
        const Rect panel = larktest::worldRect(*box->getPanel());
        const Rect title = larktest::worldRect(*box->getTitleLabel());
        const Rect text = larktest::worldRect(*box->getTextLabel());
        EXPECT_TRUE(larktest::contains(window, panel)) << c.what;
        EXPECT_TRUE(larktest::contains(panel, title)) << c.what;
        EXPECT_TRUE(larktest::contains(panel, text)) << c.what;
        // y points up and a rectangle's origin is its lower left corner. So the text's origin is
        // its bottom edge, which has to stay at least 40 above the centre of the button.
        const float button = box->getButtonCenter().y + 40;
        EXPECT_GE(text.origin.y, button) << c.what;
        // The bottom of the title must not come below the top of the text; touching is allowed.
        EXPECT_GE(title.origin.y, text.origin.y + text.size.height) << c.what;
        return box;
    }
    // Closes the box the way a player would, by a tap at the button's centre, so the button's
    // place and its touch handling are tried as well.
    void dismissWithItsButton(const MessageBox& box) {
        const Vec2 ok = box.getButtonCenter();
        tap(ok.x, ok.y);
    }
};

// Each of these texts can be shown whole, so besides lying in place none may end up with an
// ellipsis. An empty title or text has to pass the same checks as any other.
TEST_F(MessageBoxLayoutTest, EveryTextLiesInItsPanelAndThePanelInTheWindow) {
    const std::string path = "/home/player/.local/share/larkspan-cube/store.sqlite3.damaged-1";
    const BoxCase cases[] = {
        {"short", "Not enough coins", "Message"},
        {"a sentence wider than the panel", "You have received 50 coins for share on Facebook",
         "Message"},
        {"a long path with no space", "The old file was moved to: " + path, "Message"},
        {"CJK", "存檔已損壞，已重新開始。舊存檔移至：" + path, "訊息"},
        {"its own line breaks", "one\ntwo\n\nfour", "Lines"},
        {"a long title", "text", repeated("A title that goes on ", 4)},
        {"an empty title", "You have received 150 coins for download Amberly", ""},
        {"an empty text", "", "Message"},
        {"emoji", "😀🎉 " + repeated("🎈", 40), "🎁"},
    };
    for (const BoxCase& c : cases) {
        MessageBox* box = showAndCheck(c);
        ASSERT_NE(box, nullptr);
        // Looks only at the body text: a long title may be cut without failing here.
        EXPECT_EQ(larktest::shownText(renderer(), *box->getTextLabel()).find("\u2026"),
                  std::string::npos)
            << c.what << " was cut";
        dismissWithItsButton(*box);
        EXPECT_FALSE(messageBoxes().isShowing()) << c.what;
    }
}

// 600 x 360 is the size a short text leaves the panel at. The long text is 20 x 17 = 340
// characters, enough for more than five lines, and has to make the panel higher.
TEST_F(MessageBoxLayoutTest, APanelGrowsWithItsTextAndKeepsItsSizeForShortOnes) {
    MessageBox* box = showAndCheck({"short", "OK?", "Message"});
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getPanel()->getContentSize(), (Size{600, 360}));
    dismissWithItsButton(*box);
    box = showAndCheck({"long", repeated("Many words here. ", 20), "Message"});
    ASSERT_NE(box, nullptr);
    EXPECT_GT(box->getPanel()->getContentSize().height, 360);
    EXPECT_GT(box->getTextLabel()->getLineCount(), 5);
}

TEST_F(MessageBoxLayoutTest, ATextTooLongForTheWindowIsCutWithAnEllipsisAtTheLinesThatFit) {
    // One piece has spaces to break at and the other has none, so both ways of wrapping meet the
    // height limit.
    for (const char* piece : {"words and more words ", "說不完的話，"}) {
        MessageBox* box = showAndCheck({piece, repeated(piece, 200), "Message"});
        ASSERT_NE(box, nullptr);
        const std::string shown = larktest::shownText(renderer(), *box->getTextLabel());
        EXPECT_TRUE(shown.ends_with("\u2026")) << piece;
        // The panel took the window's height less its margins, and not a line more fits.
        const Label& text = *box->getTextLabel();
        // The label's height is a whole number of lines, so dividing by their count gives the
        // height of one. The text is not empty here, so the count is not zero.
        const float line = text.getContentSize().height / static_cast<float>(text.getLineCount());
        const float panel = box->getPanel()->getContentSize().height;
        // The lower bound only: showAndCheck has already made sure that the panel is not too high.
        // In a window 1000 high with lines of 30, the panel would have to be higher than 890.
        EXPECT_GT(panel + line, director().getVisibleSize().height - 80) << piece;
        dismissWithItsButton(*box);
    }
}

}  // namespace

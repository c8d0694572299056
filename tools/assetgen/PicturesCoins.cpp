/*
 * Paints the coin shop, the free-coin rewards and the tiles for other titles, and puts their
 * painters into the picture book. addCoinPictures only stores a function under each asset name;
 * drawing happens when that function is called, and it returns a new canvas. Reward rows and app
 * tiles take a title's colour and emblem from the same two helpers, so a change there shows in
 * both. Words are picked by language code from small tables beside the drawing code.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/assetgen/Palette.h"
#include "tools/assetgen/Pictures.h"
#include "tools/assetgen/TextRenderer.h"
#include "tools/assetgen/Widgets.h"

namespace lark::art {
namespace {

using namespace palette;

/// The words on the shop's buttons: the packs' amounts and the close button's word alike.
constexpr float kShopButtonText = 64;

// The maker's other titles, each with its own colour and emblem.
enum class Title { Dunmere, Amberly, Bellwort, Elsket, Corvane };

Rgba titleColour(Title t) {
    switch (t) {
        case Title::Dunmere:
            return {60, 80, 170};
        case Title::Amberly:
            return {245, 150, 40};
        case Title::Bellwort:
            return {150, 90, 210};
        case Title::Elsket:
            return {60, 190, 220};
        case Title::Corvane:
            return {200, 60, 80};
    }
    // Reached only by a value outside the enum. The switch has no default label, so a compiler can
    // warn when a new title lacks a case.
    return kGrey;
}

// The name is drawn on the app tile and also forms part of the asset names, so changing it here
// renames pictures in the book.
const char* titleName(Title t) {
    switch (t) {
        case Title::Dunmere:
            return "Dunmere";
        case Title::Amberly:
            return "Amberly";
        case Title::Bellwort:
            return "Bellwort";
        case Title::Elsket:
            return "Elsket";
        case Title::Corvane:
            return "Corvane";
    }
    return "";
}

// Draws the title's mark around (cx, cy). Offsets and radii are fractions of s, so one drawing
// serves both the app tile at 72 and the reward row at 60.
void emblem(Canvas& c, Title t, float cx, float cy, float s) {
    const Rgba w = kWhite;
    switch (t) {
        case Title::Dunmere:
            // A crescent: the disc cut away is smaller and shifted up and to the right, which
            // leaves the lit part at the lower left.
            c.fill(subtract(circle(cx, cy, s * 0.4f),
                            circle(cx + s * 0.18f, cy - s * 0.1f, s * 0.34f)),
                   w);
            c.fill(star(cx + s * 0.25f, cy + s * 0.15f, s * 0.12f, s * 0.05f), kSun);
            break;
        case Title::Amberly: {
            std::vector<float> hex;
            // Six corners 60 degrees apart at radius 0.4 s, stored as alternating x and y. With s
            // = 60 the first one lies 24 to the right of the centre.
            for (int i = 0; i < 6; ++i) {
                const float a = static_cast<float>(M_PI) * i / 3;
                hex.push_back(cx + s * 0.4f * std::cos(a));
                hex.push_back(cy + s * 0.4f * std::sin(a));
            }
            c.fill(polygon(hex), Rgba{255, 236, 160});
            c.fill(circle(cx - s * 0.1f, cy - s * 0.1f, s * 0.09f), w);
            break;
        }
        case Title::Bellwort:
            // The dome is widest at cy - 0.1 s, where the flared part begins with the same width
            // of 0.52 s, so the outline joins without a step.
            c.fill(unite(circle(cx, cy - s * 0.1f, s * 0.26f),
                         polygon({cx - s * 0.26f, cy - s * 0.1f, cx + s * 0.26f, cy - s * 0.1f,
                                  cx + s * 0.4f, cy + s * 0.26f, cx - s * 0.4f, cy + s * 0.26f})),
                   w);
            c.fill(circle(cx, cy + s * 0.33f, s * 0.08f), kSun);
            break;
        case Title::Elsket:
            // Three bars through the centre, 60 degrees apart, make six arms; going on to i = 5
            // would only draw the same bars again.
            for (int i = 0; i < 3; ++i) {
                const float a = static_cast<float>(M_PI) * i / 3;
                c.fill(capsule(cx - s * 0.4f * std::cos(a), cy - s * 0.4f * std::sin(a),
                               cx + s * 0.4f * std::cos(a), cy + s * 0.4f * std::sin(a), s * 0.06f),
                       w);
            }
            c.fill(circle(cx, cy, s * 0.1f), w);
            break;
        case Title::Corvane:
            c.fill(polygon({cx - s * 0.42f, cy + s * 0.1f, cx + s * 0.1f, cy - s * 0.3f,
                            cx + s * 0.42f, cy - s * 0.05f, cx + s * 0.1f, cy + s * 0.05f,
                            cx - s * 0.05f, cy + s * 0.35f}),
                   kInk);
            c.fill(circle(cx + s * 0.12f, cy - s * 0.16f, s * 0.04f), w);
            break;
    }
}

Canvas appIcon(Title t) {
    Canvas c(120, 120);
    glossyBox(c, 2, 2, 116, 116, 26, titleColour(t));
    // The emblem sits above the middle: at size 72 its lowest mark ends near y 76, clear of the
    // name band that starts at 82.
    emblem(c, t, 60, 46, 72);
    c.fill(roundRect(8, 82, 104, 26, 12), withAlpha(kInk, 150));
    text().drawFitted(c, titleName(t), 60, 95, 96, titleStyle(18));
    return c;
}

Canvas captionIcon(Rgba base, std::string_view caption, bool coin) {
    Canvas c(120, 120);
    glossyBox(c, 2, 2, 116, 116, 26, base);
    if (coin) {
        drawCoin(c, 60, 44, 28);
    } else {
        drawIcon(c, Icon::Grid, 60, 44, 56);
    }
    c.fill(roundRect(8, 82, 104, 26, 12), withAlpha(kInk, 150));
    text().drawFitted(c, caption, 60, 95, 96, titleStyle(20));
    return c;
}

Canvas coinPack(int coins, int tier) {
    Canvas c(520, 132);
    glossyBox(c, 2, 2, 516, 128, 30, Rgba{255, 236, 170});
    // A pile that grows with the pack.
    for (int i = 0; i < tier + 1; ++i) {
        // Coins stack three to a row, each row higher and shifted left by half a step. For i = 4
        // the row is 1 and the column 1, so x = 70 + 22 - 11 = 81 and y = 86 - 26 - 4 = 56.
        const int row = i / 3;
        const auto column = static_cast<float>(i % 3), layer = static_cast<float>(row);
        const float x = 70 + column * 22.f - layer * 11.f, y = 86 - layer * 26.f - column * 4.f;
        drawCoin(c, x, y, 24);
    }
    TextStyle amount = titleStyle(kShopButtonText, Rgba{150, 90, 10});
    text().drawCentred(c, std::to_string(coins), 300, 60, amount);
    glossyDisc(c, 456, 61, 36, kLeaf);
    drawIcon(c, Icon::Plus, 456, 59, 36);
    return c;
}

Canvas shopPage(std::string_view lang) {
    Canvas c(kScreenW, kScreenH, Rgba{20, 16, 40, 150});
    paperPanel(c, 16, 30, 688, 1010, kSun, 106);
    const Tri title{"金幣商店", "金币商店", "COIN SHOP"};
    // The coin sits just left of the title, however long the title is in this language.
    const float titleWidth = std::min(text().measure(title.in(lang), 56), 380.f);
    // The width is capped at the same 380 that drawFitted gets below. A title 300 wide puts the
    // coin at 360 - 150 - 46 = 164; one that measures 500 counts as 380 and puts it at 124.
    drawCoin(c, 360 - titleWidth / 2 - 46, 83, 30);
    // Size 56 has to stay equal to the size measured above, or the coin's gap to the title would
    // change.
    text().drawFitted(c, title.in(lang), 360, 83, 380, titleStyle(56, Rgba{150, 90, 10}));
    return c;
}

// A wide pill under the page, its word as large as the packs' amounts in every language.
Canvas closeButton(std::string_view lang) {
    Canvas c(360, 92);
    glossyBox(c, 2, 2, 356, 88, 40, kRed);
    const Tri word{"關閉", "关闭", "CLOSE"};
    const TextStyle style = titleStyle(kShopButtonText);
    // The cross and the word together, centred.
    constexpr float kCross = 40, kGap = 18;
    // measure is given the size but not the style, so the outline on both sides is added here.
    const float wordWidth = text().measure(word.in(lang), style.size) + 2 * style.outlineWidth;
    // A word 160 wide makes a group of 40 + 18 + 160 = 218, which starts at 71 and centres the
    // word at 71 + 58 + 80 = 209. The word gets no width limit, so a longer one has to fit the
    // pill by itself.
    const float left = (360 - (kCross + kGap + wordWidth)) / 2;
    drawIcon(c, Icon::Cross, left + kCross / 2, 40, kCross);
    text().drawCentred(c, word.in(lang), left + kCross + kGap + wordWidth / 2, 40, style);
    return c;
}

Canvas freeCoinDialog() {
    Canvas c(680, 1100);
    paperPanel(c, 6, 6, 668, 1088, kLeaf, 126);
    drawMascot(c, 560, 1000, 120, kLeaf, 0);
    // Every second coin sits 16 higher, so the four zigzag from x 110 to x 278.
    for (int i = 0; i < 4; ++i) {
        drawCoin(c, 110 + 56.f * i, 1010 - (i % 2) * 16.f, 24);
    }
    return c;
}

Canvas freeCoinTitle(std::string_view lang) {
    Canvas c(420, 96);
    const Tri title{"免費金幣", "免费金币", "FREE COINS"};
    text().drawFitted(c, title.in(lang), 210, 48, 400, titleStyle(60, Rgba{30, 110, 40}));
    return c;
}

// One reward row: emblem, the reward, and a pill on which the dialog writes its label;
// the disabled look is grey with a tick instead of the pill.
Canvas rewardRow(Rgba colour, int reward, bool disabled, const std::function<void(Canvas&)>& icon) {
    Canvas c(600, 104);
    glossyBox(c, 2, 2, 596, 100, 30, disabled ? Rgba{214, 214, 222} : Rgba{255, 255, 255});
    c.fill(circle(56, 48, 40), kInk);
    c.fill(circle(56, 48, 37), disabled ? kGrey : colour);
    // The caller's mark goes on after the disc and has to place itself around the disc's centre at
    // (56, 48).
    icon(c);
    drawCoin(c, 160, 48, 22);
    TextStyle amount = titleStyle(44, disabled ? Rgba{120, 120, 130} : Rgba{150, 90, 10});
    // Not `"+" + std::to_string(...)`: that draws a false -Wrestrict from GCC 12 at -O3.
    text().drawCentred(c, std::string(1, '+').append(std::to_string(reward)), 250, 47, amount);
    if (disabled) {
        drawIcon(c, Icon::Check, 465, 46, 60, kLeaf);
    } else {
        // The ink shape is 3 larger on each side than the fill laid over it, which leaves the rim.
        // The gradient runs from 25 to 73, the fill's own top and bottom.
        c.fill(roundRect(378, 22, 174, 54, 27), kInk);
        c.fill(roundRect(381, 25, 168, 48, 24), vertical(Rgba{255, 240, 150}, kSun, 25, 73));
    }
    return c;
}

}  // namespace

void addCoinPictures(PictureBook& book) {
    // Amount and tier of each pack. The amount goes into both the asset name and the drawn number,
    // while the tier only sets the pile, which has tier + 1 coins.
    const std::pair<int, int> packs[] = {{300, 0},  {945, 1},   {1725, 2},
                                         {3750, 3}, {13500, 4}, {60000, 5}};
    for (auto [coins, tier] : packs) {
        // The bindings are copied under their own names because C++17 does not let a lambda
        // capture a structured binding directly. Copies are needed, since the painter runs after
        // the loop has ended.
        book["images/Coin" + std::to_string(coins) + "Btn.png"] = [coins = coins, tier = tier] {
            return coinPack(coins, tier);
        };
    }
    addPerLanguage(book, "images/ShopPage", shopPage);
    book["images/BlackPage.png"] = [] { return Canvas(kScreenW, kScreenH, Rgba{0, 0, 0, 180}); };
    addPerLanguage(book, "images/CloseBtn", closeButton);
    book["images/FreeCoinLayer/FreeCoinDlg.png"] = [] { return freeCoinDialog(); };
    addPerLanguage(book, "images/FreeCoinLayer/Title", freeCoinTitle);
    book["images/FreeCoinLayer/MsgCloceBtn.png"] = [] {
        return iconDisc(72, kRed, Icon::Cross, 0.5f);
    };
    const std::string share = "images/FreeCoinLayer/Share/";
    // Each reward is registered twice, as Btn.png in its active look and Btn2.png in its disabled
    // look. The flag is captured by value, because the painter outlives this loop.
    for (bool off : {false, true}) {
        const std::string suffix = off ? "Btn2.png" : "Btn.png";
        book[std::string(share).append("Like").append(suffix)] = [off] {
            return rewardRow(Rgba{66, 103, 178}, 150, off,
                             [](Canvas& c) { drawIcon(c, Icon::Thumb, 56, 46, 48); });
        };
        book[std::string(share).append("Share").append(suffix)] = [off] {
            return rewardRow(kTeal, 50, off,
                             [](Canvas& c) { drawIcon(c, Icon::Share, 56, 48, 48); });
        };
        for (Title t :
             {Title::Dunmere, Title::Amberly, Title::Bellwort, Title::Elsket, Title::Corvane}) {
            // Dunmere in its disabled look, for example, becomes
            // images/FreeCoinLayer/Share/ProjectDunmereBtn2.png.
            book[std::string(share).append("Project").append(titleName(t)).append(suffix)] = [off,
                                                                                              t] {
                return rewardRow(titleColour(t), 150, off,
                                 [t](Canvas& c) { emblem(c, t, 56, 48, 60); });
            };
        }
    }
    // Three of the titles also get an app tile, while the loop above gives a reward row to all
    // five.
    for (Title t : {Title::Amberly, Title::Bellwort, Title::Elsket}) {
        book[std::string("images/MoreGameLayer/Project") + titleName(t) + ".png"] = [t] {
            return appIcon(t);
        };
    }
    addPerLanguage(book, "images/MoreGameLayer/moregames_Btn", [](std::string_view lang) {
        // The temporary Tri may go at the end of the expression: in() returns a pointer to a
        // string literal, which stays valid.
        return captionIcon(kSky, Tri{"更多遊戲", "更多游戏", "MORE"}.in(lang), false);
    });
    addPerLanguage(book, "images/MoreGameLayer/share_Btn", [](std::string_view lang) {
        return captionIcon(kLeaf, Tri{"免費金幣", "免费金币", "FREE"}.in(lang), true);
    });
}

}  // namespace lark::art

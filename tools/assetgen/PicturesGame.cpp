/*
 * Paints the board backgrounds, pieces, hints, controls, heads and the how-to-play panel, and
 * builds the one book that holds the painters of all groups. pictureBook fills a static map on its
 * first call by running the four add functions; a picture is then found by asset name and drawn by
 * calling its painter. Piece and hint names and the money box's layout come from the game's own
 * headers, so both sides share them. addPerLanguage also serves the other groups, turning one
 * painter into an entry per language code.
 */
#include <cmath>

#include "game/content/AssetList.h"
#include "game/content/PictureLayout.h"
#include "game/rules/CubeShapes.h"
#include "tools/assetgen/Palette.h"
#include "tools/assetgen/Pictures.h"
#include "tools/assetgen/PieceArt.h"
#include "tools/assetgen/TextRenderer.h"
#include "tools/assetgen/Widgets.h"

namespace lark::art {
namespace {

using namespace palette;

// The board in picture rows (y down): design y 198..1038 with y up.
constexpr float kBoardLeft = 10, kBoardTop = 98, kBoardCells = 70;

Canvas gameBackground(int zone) {
    const ZoneSky sky = zoneSky(zone);
    Canvas c(kScreenW, kScreenH);
    skyBackdrop(c, sky.top, sky.bottom, sky.accent, static_cast<unsigned>(zone) * 7);
    // Top bar behind Back, the stage title and the audio toggles.
    c.fill(roundRect(-20, -20, kScreenW + 40, 108, 30), withAlpha(kInk, 70));
    // The board: a framed panel with soft checkered cells.
    const Sdf frame = roundRect(kBoardLeft - 8, kBoardTop - 8, 700 + 16, 840 + 16, 18);
    // Shadow, ink and light panel are laid in that order. The ink reaches 8 beyond the board and
    // the panel 4, so a rim of 4 stays visible.
    c.shadow(frame, 6, 12, 80);
    c.fill(frame, kInk);
    c.fill(roundRect(kBoardLeft - 4, kBoardTop - 4, 708, 848, 14), shade(sky.accent, 1.5f));
    // Twelve rows and ten columns of 70 fill the board's 700 by 840; the last cell starts at x
    // 640, y 868. The frame above repeats these totals as plain numbers and has to change with
    // them.
    for (int r = 0; r < 12; ++r) {
        for (int col = 0; col < 10; ++col) {
            const bool odd = (r + col) % 2 == 1;
            const float x = kBoardLeft + col * kBoardCells, y = kBoardTop + r * kBoardCells;
            // Each cell is inset by 1.5 on all sides, which leaves a line of 3 between neighbours.
            c.fill(roundRect(x + 1.5f, y + 1.5f, kBoardCells - 3, kBoardCells - 3, 6),
                   odd ? Rgba{236, 241, 250} : Rgba{248, 250, 255});
        }
    }
    // Shelf behind the hint, video and coin buttons.
    c.fill(roundRect(14, 950, 540, 76, 38), withAlpha(kInk, 60));
    return c;
}

Canvas discButton(int size, Rgba base, Icon icon, bool disabled = false) {
    Canvas c = iconDisc(size, disabled ? kGrey : base, icon, 0.5f);
    if (disabled) {
        // The slash goes over the finished disc and icon, first in ink and then 2 thinner in red,
        // so that the ink shows as a rim. Its ends follow the button's size.
        c.fill(capsule(size * 0.22f, size * 0.22f, size * 0.78f, size * 0.74f, size * 0.06f + 2),
               kInk);
        c.fill(capsule(size * 0.22f, size * 0.22f, size * 0.78f, size * 0.74f, size * 0.06f), kRed);
    }
    return c;
}

Canvas hintButton() {
    Canvas c(96, 96);
    glossyDisc(c, 48, 48, 46, kSun);
    drawIcon(c, Icon::Bulb, 44, 40, 50);
    drawCoin(c, 72, 72, 16);
    TextStyle price = titleStyle(14);
    // The number is painted into the picture, so changing a price elsewhere does not change what
    // this button shows.
    TextRenderer::getInstance().drawCentred(c, "50", 72, 73, price);
    return c;
}

Canvas videoButton() {
    Canvas c(96, 96);
    glossyDisc(c, 48, 48, 46, kGrape);
    c.fill(roundRect(20, 26, 50, 38, 8), kInk);
    c.fill(roundRect(23, 29, 44, 32, 6), Rgba{255, 255, 255, 230});
    c.fill(polygon({38, 35, 54, 45, 38, 55}), kGrape);
    drawCoin(c, 72, 70, 16);
    drawIcon(c, Icon::Plus, 72, 70, 16);
    return c;
}

// The balance is written on the band between the coin and the "+".
Canvas moneyBox() {
    using namespace pictures;
    // The canvas, coin and plus take their places from the layout constants, but the band below
    // uses plain numbers and has to be adjusted by hand if those constants change.
    Canvas c(static_cast<int>(kMoneyPicture.width), static_cast<int>(kMoneyPicture.height));
    c.fill(roundRect(2, 4, 236, 64, 32), kInk);
    c.fill(roundRect(6, 8, 228, 56, 28), vertical(Rgba{74, 64, 120}, Rgba{52, 44, 92}, 8, 64));
    drawCoin(c, kMoneyCoin.cx, kMoneyCoin.cy, kMoneyCoin.r);
    glossyDisc(c, kMoneyPlus.cx, kMoneyPlus.cy, kMoneyPlus.r, kLeaf);
    drawIcon(c, Icon::Plus, kMoneyPlus.cx, kMoneyPlus.cy - 2, 26);
    return c;
}

Canvas head(Character who, bool open) {
    Canvas c(108, 108);
    c.fill(circle(54, 56, 50), kInk);
    c.fill(circle(54, 56, 47), vertical(kCream, Rgba{255, 230, 200}, 6, 104));
    drawHead(c, who, 54, 60, 88, open);
    return c;
}

Canvas training() {
    Canvas c(620, 460);
    paperPanel(c, 6, 6, 608, 444, kLeaf, 78);
    // This local hides the namespace's text() function for the rest of the painter; both give the
    // same shared renderer.
    auto& text = TextRenderer::getInstance();
    text.drawFitted(c, "玩法 · How to play", 310, 46, 560, titleStyle(36));
    // Three steps drawn with the real piece pictures: drag, tap to turn, fill the figure.
    const Canvas piece = drawPiece(12);
    c.drawScaled(piece, 40, 110, 126, 84);
    drawIcon(c, Icon::Hand, 140, 190, 56, Rgba{255, 230, 200});
    drawIcon(c, Icon::ArrowRight, 196, 150, 40, kSky);
    // The box swaps the first one's 126 by 84 to 84 by 126, so the two piece numbers have to be
    // the same shape a quarter turn apart for the step to make sense.
    c.drawScaled(drawPiece(13), 240, 100, 84, 126);
    drawIcon(c, Icon::Rotate, 352, 160, 56, kSun);
    // The figure empty, then covered whole by a piece of its shape: only that earns the tick.
    constexpr float kCell = 36, kTop = 118, kEmptyLeft = 398, kFullLeft = 516;
    // Four cells of 36 make each figure 72 wide: one spans x 398 to 470, the other 516 to 588,
    // with the arrow between them at 494.
    const Canvas target = drawTargetCell();
    for (const float left : {kEmptyLeft, kFullLeft}) {
        for (const int row : {0, 1}) {
            for (const int col : {0, 1}) {
                c.drawScaled(target, left + static_cast<float>(col) * kCell,
                             kTop + static_cast<float>(row) * kCell, kCell, kCell);
            }
        }
    }
    drawIcon(c, Icon::ArrowRight, 494, kTop + kCell, 28, kSky);
    // Drawn after the target cells so that it covers them. The box of 2 by 2 cells suits only a
    // square piece of that shape.
    c.drawScaled(drawPiece(28), kFullLeft, kTop, 2 * kCell, 2 * kCell);
    drawIcon(c, Icon::Check, kFullLeft + kCell, kTop + 2 * kCell + 26, 36, kLeaf);
    const TextStyle ink = inkStyle(26);
    text.drawFitted(c, "拖曳方塊，點一下旋轉，填滿深色圖形！", 310, 272, 570, ink);
    text.drawFitted(c, "拖动方块，点一下旋转，填满深色图形！", 310, 316, 570, ink);
    text.drawFitted(c, "Drag pieces, tap to turn, fill the dark shape!", 310, 360, 570, ink);
    glossyBox(c, 200, 384, 220, 58, 29, kCoral);
    text.drawFitted(c, "OK!", 310, 410, 180, titleStyle(30));
    return c;
}

}  // namespace

void addGamePictures(PictureBook& book) {
    // Pieces and hints are numbered from 1, one pair for each row of the shape table. n is
    // captured by value, because the painters run after the loop is over.
    for (int n = 1; n <= kCubeShapeRows; ++n) {
        book[pieceImageName(n)] = [n] { return drawPiece(n); };
        book[hintImageName(n)] = [n] { return drawHint(n); };
    }
    // Number 100 stands for the target cell. It is assigned after the loop, so it would replace a
    // piece with the same number.
    book[pieceImageName(100)] = [] { return drawTargetCell(); };
    for (int zone = 1; zone <= 3; ++zone) {
        book["images/GamePageBG" + std::to_string(zone) + ".png"] = [zone] {
            return gameBackground(zone);
        };
    }
    book["images/BackBtn.png"] = [] { return discButton(88, kCoral, Icon::ArrowLeft); };
    book["images/HintBtn.png"] = [] { return hintButton(); };
    book["images/VideoAdBtn.png"] = [] { return videoButton(); };
    book["images/MusicBtnOn.png"] = [] { return discButton(88, kSky, Icon::Note); };
    book["images/MusicBtnOff.png"] = [] { return discButton(88, kSky, Icon::Note, true); };
    book["images/SoundBtnOn.png"] = [] { return discButton(88, kTeal, Icon::Speaker); };
    book["images/SoundBtnOff.png"] = [] { return discButton(88, kTeal, Icon::Speaker, true); };
    book["images/MoneyBG.png"] = [] { return moneyBox(); };
    // A canvas with nothing drawn on it, the same size as the head pictures.
    book["images/Alpha_108_108.png"] = [] { return Canvas(108, 108); };
    const std::pair<const char*, Character> heads[] = {
        {"ma", Character::Ma}, {"zo", Character::Zo}, {"gm", Character::Gm}};
    // Each prefix gives two pictures: ma becomes images/maHead1.png with open false and
    // images/maHead2.png with open true.
    for (auto [prefix, who] : heads) {
        const std::string base = std::string("images/") + prefix + "Head";
        book[base + "1.png"] = [who = who] { return head(who, false); };
        book[base + "2.png"] = [who = who] { return head(who, true); };
    }
    book["images/Training.png"] = [] { return training(); };
}

void addPerLanguage(PictureBook& book, const std::string& prefix,
                    const std::function<Canvas(std::string_view lang)>& paint) {
    for (auto lang : kLanguageCodes) {
        // The painter is copied into each entry, since the function passed in may be gone when the
        // picture is drawn. With prefix images/ShopPage and code TW the key is
        // images/ShopPageTW.png.
        book[prefix + std::string(lang) + ".png"] = [paint, lang] { return paint(lang); };
    }
}

const PictureBook& pictureBook() {
    // Built once, on the first call; C++ makes this initialisation safe between threads. The map
    // is const afterwards, so the returned reference can be kept while the program runs.
    static const PictureBook book = [] {
        PictureBook b;
        addGamePictures(b);
        addMenuPictures(b);
        addDialogPictures(b);
        addCoinPictures(b);
        return b;
    }();
    return book;
}

}  // namespace lark::art

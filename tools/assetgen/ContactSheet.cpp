/*
 * Composes preview canvases from the painted assets: mock game screens, the pieces with their
 * hints, and thumbnails of the picture list. A screen function starts from a background picture or
 * from another screen and layers sprites and captions over it, so the order of calls decides what
 * covers what. The sheet functions then arrange such canvases in labelled grids and return them to
 * the caller. Pictures come from the picture book by name, while pieces, hints and target cells on
 * the sheets are drawn directly.
 */
#include "tools/assetgen/ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "game/content/AssetList.h"
#include "game/content/PictureLayout.h"
#include "game/play/Hints.h"
#include "game/rules/CubeShapes.h"
#include "tools/assetgen/Pictures.h"
#include "tools/assetgen/PieceArt.h"
#include "tools/assetgen/TextRenderer.h"
#include "tools/assetgen/Widgets.h"

namespace lark::art {
namespace {

// Tile width in the pieces and pictures sheets, and also the base for the widest label.
constexpr int kTile = 200;
/// A hint's opacity on the board, as a fraction.
constexpr float kHintAlpha = static_cast<float>(kHintOpacity) / 255.f;

// A checkerboard with squares of half a cell, which matches pieces drawn at half size. Whole
// squares are drawn, so the last row and column can run past h and w when those are not multiples
// of the square.
void boardCells(Canvas& c, int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; y += kCellPx / 2) {
        for (int x = x0; x < x0 + w; x += kCellPx / 2) {
            const bool odd = ((x - x0) / (kCellPx / 2) + (y - y0) / (kCellPx / 2)) % 2 == 1;
            c.fill(roundRect(x, y, kCellPx / 2.f, kCellPx / 2.f, 0),
                   odd ? Rgba{236, 241, 250} : Rgba{248, 250, 255});
        }
    }
}

void label(Canvas& c, const std::string& text, float cx, float cy) {
    TextStyle s = inkStyle(14);
    TextRenderer::getInstance().drawFitted(c, text, cx, cy, kTile - 8, s);
}

// An unknown name gives a single transparent pixel, so a missing picture leaves a gap in the mock
// instead of stopping it. The painter is called on each lookup; no result is kept here.
Canvas picture(const std::string& name) {
    const auto& book = pictureBook();
    const auto it = book.find(name);
    return it == book.end() ? Canvas(1, 1) : it->second();
}

// Draws a picture with its anchor at a position given from the screen centre, y up, as
// the screens place their sprites.
void place(Canvas& c, const std::string& name, float dx, float dy, float ax = 0.5f, float ay = 0.5f,
           float scale = 1.0f) {
    const Canvas pic = picture(name);
    const float w = pic.width() * scale, h = pic.height() * scale;
    // (360, 568) is the centre of a 720 x 1136 screen, and y is flipped because canvas rows grow
    // downwards. The anchor's ay counts from the picture's bottom, so 1 - ay of the height lies
    // above it. A centred picture at (-310, 525) has its middle at pixel (50, 43).
    const float left = 360 + dx - w * ax, top = 1136 - (568 + dy) - h * (1 - ay);
    // Unscaled pictures are rounded to whole pixels and copied without resampling, which keeps
    // them sharp.
    if (scale == 1.0f) {
        c.draw(pic, static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)));
    } else {
        c.drawScaled(pic, left, top, w, h);
    }
}

// Draws a board sprite with its bottom-left corner on board cell (row from top, column).
void onCell(Canvas& c, const std::string& name, int row, int col, float opacity = 1.0f) {
    const Canvas pic = picture(name);
    const int x = 10 + 70 * col;
    // Row 11 is the lowest, with its bottom edge at 1136 - 198 = 938. Row 4 gives 1136 - (198 +
    // 490) = 448. The sprite stands on that edge, so a taller one covers the rows above its own.
    const int bottom = 1136 - (198 + 70 * (11 - row));
    c.draw(pic, x, bottom - pic.height(), opacity);
}

void caption(Canvas& c, std::string_view text, float dx, float dy, float size,
             Rgba colour = {255, 255, 255}) {
    TextStyle s = titleStyle(size);
    s.fill = colour;
    // A nearly black colour switches to the whole ink style, and the fill set just above is
    // dropped. The test is on the channel sum, so {0, 0, 0} takes this path and the default white
    // does not.
    if (colour.r + colour.g + colour.b < 100) {
        s = inkStyle(size);
    }
    TextRenderer::getInstance().drawCentred(c, text, 360 + dx, 1136 - (568 + dy), s);
}

// The common backdrop of the game, result, rate and finish mocks. The hint goes down before the
// target cells and pieces, because whatever is drawn later lies on top.
Canvas gameScreen() {
    Canvas screen = picture("images/GamePageBG1.png");
    onCell(screen, hintImageName(12), 4, 3, kHintAlpha);
    // Rows 3 to 6 and columns 3 to 5 make a target figure of twelve cells; number 100 selects the
    // target cell's picture.
    for (int r = 3; r < 7; ++r) {
        for (int col = 3; col < 6; ++col) {
            onCell(screen, pieceImageName(100), r, col);
        }
    }
    onCell(screen, pieceImageName(28), 6, 3);
    onCell(screen, pieceImageName(13), 10, 1);
    onCell(screen, pieceImageName(5), 9, 6);
    onCell(screen, pieceImageName(43), 2, 6);
    place(screen, "images/BackBtn.png", -310, 525);
    place(screen, "images/HintBtn.png", -295, -418);
    place(screen, "images/VideoAdBtn.png", -190, -418);
    place(screen, "images/MusicBtnOn.png", 186, 524);
    place(screen, "images/SoundBtnOff.png", 293, 524);
    place(screen, "images/MoneyBG.png", 47, -420);
    place(screen, "images/maHead2.png", 275, -358);
    place(screen, "images/zoHead1.png", -290, 417);
    TextStyle title = titleStyle(40);
    TextRenderer::getInstance().drawCentred(screen, "EASY:7", 125 + 60, 1136 - (568 + 525), title);
    caption(screen, "300", 49, -421, 40);
    return screen;
}

// The language code becomes part of picture names, so it must match the codes those names use,
// such as TW, CN and EN. With another code, the pictures named after it come out as the single
// transparent pixel from picture().
Canvas titleScreen(std::string_view lang) {
    const std::string l(lang);
    Canvas c = picture("images/StartPageBG.png");
    place(c, "images/Light.png", 0, 282);
    place(c, "images/GameNamePic" + l + ".png", 0, 404);
    // Each row holds the anchor first and the position second, the reverse of the order in which
    // place takes them.
    const float heads[4][4] = {{0.5f, 0.1f, -193, -299},
                               {0.5f, 0.1f, 33, -299},
                               {0.5f, 0.1f, 232, -299},
                               {0.4f, 0.3f, -73, -359}};
    for (int i = 0; i < 4; ++i) {
        place(c, "images/StartHead" + std::to_string(i + 1) + ".png", heads[i][2], heads[i][3],
              heads[i][0], heads[i][1]);
    }
    place(c, "images/StartBtn" + l + ".png", 10, -80);
    place(c, "images/SettingDlg/SettingBtn.png", -310, -350);
    if (lang == "TW") {
        place(c, "images/vexa_icon.png", -310, -250);
    }
    const char* panel[] = {"images/MoreGameLayer/ProjectAmberly.png",
                           "images/MoreGameLayer/ProjectBellwort.png",
                           "images/MoreGameLayer/ProjectElsket.png"};
    for (int i = 0; i < 3; ++i) {
        place(c, panel[i], -272 + 137.f * i, -494);
    }
    place(c, "images/MoreGameLayer/moregames_Btn" + l + ".png", 139, -494);
    place(c, "images/MoreGameLayer/share_Btn" + l + ".png", 276, -494);
    return c;
}

Canvas zoneScreen(std::string_view lang) {
    const std::string l(lang);
    Canvas c = picture("images/ChooseZonePageBG.png");
    place(c, "images/BackBtn.png", -310, 525);
    place(c, "images/MoneyBG.png", 208, 522);
    caption(c, "300", 210, 521, 40);
    const char* progress[] = {"012/100", "001/100", "001/100"};
    for (int n = 1; n <= 3; ++n) {
        // Zones are 220 pixels apart, at heights 328, 108 and -112.
        const float y = 328 - 220.f * (n - 1);
        place(c, "images/ZoneBtn" + std::to_string(n) + l + ".png", 15, y);
        place(c, "images/ZoneChar" + std::to_string(n) + ".png", -178, y);
        // The progress label centres on its plate.
        const pictures::Box& plate = pictures::kZoneProgressPlate;
        // Converts the plate's centre, measured from the picture's top-left corner with y down, to
        // an offset from the screen centre with y up. A plate centre 30 pixels below the picture's
        // middle yields y - 30. The 15 repeats the button's own x and has to change with it.
        caption(c, progress[n - 1], 15 + plate.centreX() - pictures::kZonePicture.width / 2,
                y + pictures::kZonePicture.height / 2 - plate.centreY(), 35);
    }
    return c;
}

Canvas stageScreen(int zone) {
    Canvas c = picture("images/ChooseStagePage" + std::to_string(zone) + ".png");
    // Progress 3: stages 1 and 2 cleared, 3 open, the rest locked.
    for (int i = 0; i < 20; ++i) {
        // Five stages to a row: i = 7 falls in row 1, column 2, at x = -237 + 240 = 3 and y = 374
        // - 128 = 246.
        const int row = i / 5;
        const float x = -237 + 120.f * static_cast<float>(i % 5);
        const float y = 374 - 128.f * static_cast<float>(row);
        place(c, i < 3 ? "images/YellowBtn.png" : "images/LockStage.png", x, y);
        if (i < 2) {
            place(c, "images/StageCleared.png", x, y - 27);
        }
    }
    place(c, "images/Point1.png", 0, 180);
    place(c, "images/BackBtn.png", -310, 525);
    place(c, "images/MoneyBG.png", 208, 522);
    caption(c, "300", 210, 521, 40);
    place(c, "images/PageLeftBtn.png", -90, -175);
    place(c, "images/PageRightBtnPressed.png", 95, -175);
    return c;
}

Canvas resultScreen(std::string_view lang) {
    Canvas c = gameScreen();
    place(c, "images/ResultDlg" + std::string(lang) + ".png", 0, 0);
    place(c, "images/ResultBody.png", 137, -86);
    place(c, "images/ResultHead.png", 137, -35, 0.6f, 0.1f);
    // Each entry is dx, dy and scale. The stars at scale 1 take the unscaled path in place, the
    // others are resampled.
    const float stars[5][3] = {
        {-289, 335, 1}, {-160, 380, 0.5f}, {81, 358, 0.5f}, {171, 388, 1}, {285, 288, 1}};
    for (const auto& s : stars) {
        place(c, "images/Star.png", s[0], s[1], 0.5f, 0.5f, s[2]);
    }
    place(c, "images/NextBtn.png", 150, -228);
    place(c, "images/BackToChooseStageBtn.png", -140, -228);
    return c;
}

// Stacks on the result screen, which itself stacks on the game screen, so a change to either shows
// up here as well.
Canvas rateScreen(std::string_view lang) {
    Canvas c = resultScreen(lang);
    place(c, "images/RateLayer/RateDlg" + std::string(lang) + ".png", 0, 0);
    place(c, "images/RateLayer/CloseBtn.png", 289, 249);
    place(c, "images/RateLayer/GoBtn.png", 61, -12);
    return c;
}

Canvas finishScreen(std::string_view lang) {
    const std::string l(lang);
    Canvas c = gameScreen();
    place(c, "images/FinishLayer/FinishLayer1.png", 0, 0);
    // Holds the left half alone; the loop repeats each star with dx negated, giving eight in
    // mirror pairs.
    const float stars[4][2] = {{-252, -27}, {-299, 185}, {-299, 423}, {-104, 508}};
    for (const auto& s : stars) {
        place(c, "images/FinishLayer/Star.png", s[0], s[1]);
        place(c, "images/FinishLayer/Star.png", -s[0], s[1]);
    }
    place(c, "images/FinishLayer/Msg" + l + ".png", 0, 155);
    place(c, "images/FinishLayer/Title" + l + ".png", 0, 361);
    place(c, "images/FinishLayer/BackBtn" + l + ".png", 0, -72);
    return c;
}

Canvas settingsScreen(std::string_view lang) {
    Canvas c = titleScreen(lang);
    place(c, "images/SettingDlg/SettingDlg.png", 0, 0);
    place(c, "images/SettingDlg/CloseDlgBtn.png", 243, 221);
    place(c, "images/SettingDlg/MusicBtn.png", -107, 63);
    place(c, "images/SettingDlg/SoundBtn.png", 105, 63);
    place(c, "images/SettingDlg/SettingLeftBtn.png", -188, -197);
    place(c, "images/SettingDlg/SettingRightBtn.png", 195, -197);
    // Has to follow the sound button, since it sits almost exactly on top of it and would
    // otherwise be hidden.
    place(c, "images/SettingDlg/CloseBtn.png", 109, 59);  // sound switched off
    place(c, "images/SettingDlg/Language" + std::string(lang) + ".png", 0, -197);
    return c;
}

Canvas shopScreen(std::string_view lang) {
    Canvas c = zoneScreen(lang);
    place(c, "images/ShopPage" + std::string(lang) + ".png", 0, 0);
    place(c, "images/CloseBtn" + std::string(lang) + ".png", 0, -522);
    // The strings serve as parts of the file names. The six rows are 149 pixels apart, from 362
    // down to -383.
    const char* packs[] = {"300", "945", "1725", "3750", "13500", "60000"};
    for (int i = 0; i < 6; ++i) {
        place(c, std::string("images/Coin") + packs[i] + "Btn.png", 0, 362 - 149.f * i);
    }
    return c;
}

Canvas freeCoinScreen(std::string_view lang) {
    Canvas c = titleScreen(lang);
    place(c, "images/FreeCoinLayer/FreeCoinDlg.png", 0, 0);
    place(c, "images/FreeCoinLayer/Title" + std::string(lang) + ".png", 0, 481);
    place(c, "images/FreeCoinLayer/MsgCloceBtn.png", 267, 481);
    // The order fixes both the height of a row and its label, so entries cannot be reordered
    // without checking the label choice below.
    const char* rows[] = {"Like",           "Share",           "ProjectDunmere",
                          "ProjectAmberly", "ProjectBellwort", "ProjectElsket",
                          "ProjectCorvane"};
    const Tri labels[] = {
        {"按讚", "按赞", "Like"}, {"每日分享", "每日分享", "Share"}, {"下載", "下载", "Download"}};
    for (int r = 0; r < 7; ++r) {
        // The like reward is shown as already taken: its disabled picture and no label.
        const bool taken = r == 0;
        place(
            c,
            std::string("images/FreeCoinLayer/Share/") + rows[r] + (taken ? "Btn2.png" : "Btn.png"),
            0, 369 - 114.f * r);
        if (!taken) {
            // Row 1 takes the share label, and the minimum maps rows 2 to 6 to the download label.
            // The black colour makes caption use the ink style.
            caption(c, labels[std::min(r, 2)].in(lang), 165, 370 - 114.f * r, 30, Rgba{0, 0, 0});
        }
    }
    return c;
}

// Works on its own copy, so the caller's canvas keeps its colours. The weights are the usual luma
// weights for red, green and blue, and the cast truncates: pure green becomes 149, pure blue 29.
// Alpha is carried over unchanged.
Canvas greyscale(Canvas c) {
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            const Rgba p = c.at(x, y);
            const auto l = static_cast<std::uint8_t>(0.299f * p.r + 0.587f * p.g + 0.114f * p.b);
            c.set(x, y, {l, l, l, p.a});
        }
    }
    return c;
}

// A piece of each colour whose picture fits in `columns` x `rows` cells, the smallest first.
std::vector<int> onePiecePerColour(int columns, int rows) {
    std::vector<int> chosen;
    std::vector<Rgba> seen;
    // Goes through the numbers in ascending order, so a colour is represented by its
    // lowest-numbered piece that fits.
    for (int n = 1; n <= kCubeShapeRows; ++n) {
        const PieceCells cells = pieceCells(n);
        const Rgba colour = pieceColour(n);
        const bool known = std::any_of(seen.begin(), seen.end(), [&](Rgba c) {
            return c.r == colour.r && c.g == colour.g && c.b == colour.b;
        });
        // A colour counts as seen only once a piece of it is accepted, so a piece that is too
        // large does not use up its colour.
        if (!known && cells.columns <= columns && cells.rows <= rows) {
            seen.push_back(colour);
            chosen.push_back(n);
        }
    }
    return chosen;
}

// The game board's own cells, `columns` x `rows` of them from its top-left corner.
Canvas boardPatch(int columns, int rows) {
    const Canvas background = picture("images/GamePageBG1.png");
    Canvas patch(columns * kCellPx, rows * kCellPx);
    for (int y = 0; y < patch.height(); ++y) {
        for (int x = 0; x < patch.width(); ++x) {
            // (10, 98) is the top-left corner of row 0, column 0, in agreement with onCell, where
            // that row's bottom edge is 168 and a cell is 70 high. Pixels are copied raw with no
            // bounds check, so the background must cover the requested patch.
            patch.set(x, y, background.at(10 + x, 98 + y));
        }
    }
    return patch;
}

// One hint as the board composes it: on the board, at the hint opacity, under a figure of
// 4 x 3 target cells whose top-left corner it shares.
Canvas hintOnFigure(int pieceNo) {
    // Two cells more than the figure in both directions, so starting one cell in leaves a border
    // of bare board all round.
    Canvas c = boardPatch(6, 5);
    // Goes down before the target cells, so what is seen of the hint shows through them.
    c.draw(drawHint(pieceNo), kCellPx, kCellPx, kHintAlpha);
    const Canvas target = drawTargetCell();
    for (int r = 1; r <= 3; ++r) {
        for (int col = 1; col <= 4; ++col) {
            c.draw(target, col * kCellPx, r * kCellPx);
        }
    }
    return c;
}

}  // namespace

Canvas gameMock() {
    const Canvas colour = gameScreen();
    // Two screens of 720 pixels with a gap of 20, which puts the grey copy at x = 740. The game
    // screen is painted once and serves both halves.
    Canvas sheet(720 * 2 + 20, 1136, Rgba{60, 60, 70});
    sheet.draw(colour, 0, 0);
    sheet.draw(greyscale(colour), 740, 0);
    return sheet;
}

Canvas screensSheet() {
    struct Shot {
        const char* title;
        Canvas screen;
    };
    // The screens are painted while this array is built, so ten full-size canvases are in memory
    // before the sheet begins.
    const Shot shots[] = {
        {"Title (TW)", titleScreen("TW")},    {"Zones (EN)", zoneScreen("EN")},
        {"Stages, zone 1", stageScreen(1)},   {"Game", gameScreen()},
        {"Result (EN)", resultScreen("EN")},  {"Rate (CN)", rateScreen("CN")},
        {"Finish (CN)", finishScreen("CN")},  {"Settings (EN)", settingsScreen("EN")},
        {"Coin shop (TW)", shopScreen("TW")}, {"Free coins (CN)", freeCoinScreen("CN")},
    };
    // A thumbnail of 360 x 568 is exactly half a 720 x 1136 screen in both directions, so
    // proportions are kept.
    constexpr int kW = 360, kH = 568, kGap = 16, kLabel = 40, kCols = 5;
    // Division rounded up: ten shots give (10 + 4) / 5 = 2 rows, and an eleventh would open a
    // third.
    const int rows = static_cast<int>((std::size(shots) + kCols - 1) / kCols);
    Canvas sheet(kCols * (kW + kGap) + kGap, rows * (kH + kLabel + kGap) + kGap, Rgba{60, 60, 70});
    for (size_t i = 0; i < std::size(shots); ++i) {
        const int x = kGap + static_cast<int>(i % kCols) * (kW + kGap);
        const int y = kGap + static_cast<int>(i / kCols) * (kH + kLabel + kGap);
        TextRenderer::getInstance().drawCentred(sheet, shots[i].title, x + kW / 2.f,
                                                y + kLabel / 2.f - 4, titleStyle(24));
        sheet.drawScaled(shots[i].screen, x, y + kLabel, kW, kH);
    }
    return sheet;
}

Canvas piecesSheet() {
    // Each piece: its picture at half size; below it at quarter size its hint as the board
    // shows it (at the hint opacity) and the same hint under target cells.
    const int cols = 8;
    constexpr int kTileH = 300;
    // One tile more than there are shapes; the extra one at the end shows the target cell under
    // the number 100.
    const int count = kCubeShapeRows + 1;
    const int rowsN = (count + cols - 1) / cols;
    Canvas c(cols * kTile, rowsN * kTileH, Rgba{255, 255, 255});
    for (int i = 0; i < count; ++i) {
        const int n = i < kCubeShapeRows ? i + 1 : 100;
        const int tx = (i % cols) * kTile, ty = (i / cols) * kTileH;
        // The board stops 24 pixels above the tile's lower edge to leave room for the label.
        boardCells(c, tx + 4, ty + 4, kTile - 8, kTileH - 28);
        const Canvas piece = n == 100 ? drawTargetCell() : drawPiece(n);
        const float k = 0.5f;
        c.drawScaled(piece, tx + 8, ty + 8, piece.width() * k, piece.height() * k);
        if (n != 100) {
            const Canvas hint = drawHint(n);
            Canvas faded(hint.width(), hint.height());
            // The hint is faded at full size on a transparent canvas, because drawScaled takes no
            // opacity of its own.
            faded.draw(hint, 0, 0, kHintAlpha);
            const Canvas target = drawTargetCell();
            // Starts from the faded copy, so the target cells drawn next keep their full strength
            // while the hint beneath stays faint.
            Canvas underTarget = faded;
            // Covers the whole rectangle of the hint picture, not just the cells the piece
            // occupies.
            for (int y = 0; y < hint.height(); y += kCellPx) {
                for (int x = 0; x < hint.width(); x += kCellPx) {
                    underTarget.draw(target, x, y);
                }
            }
            c.drawScaled(faded, tx + 8, ty + 192, hint.width() * 0.25f, hint.height() * 0.25f);
            // The two previews start 96 pixels apart, so at quarter size a hint may be up to 384
            // pixels wide before they overlap.
            c.drawScaled(underTarget, tx + 104, ty + 192, hint.width() * 0.25f,
                         hint.height() * 0.25f);
        }
        label(c, n == 100 ? "100 target" : std::to_string(n), tx + kTile / 2.f, ty + kTileH - 12.f);
    }
    return c;
}

Canvas hintsSheet() {
    // The limit of 4 x 3 cells equals the target figure that hintOnFigure draws, so the chosen
    // hints fit beneath it.
    const std::vector<int> pieces = onePiecePerColour(4, 3);
    constexpr int kCols = 4, kW = 6 * kCellPx, kH = 5 * kCellPx, kGap = 12, kLabel = 30;
    const int rows = static_cast<int>((pieces.size() + kCols - 1) / kCols);
    // The colour tiles, then the same tiles in grey.
    Canvas sheet(kCols * (kW + kGap) + kGap, 2 * rows * (kH + kLabel + kGap) + kGap,
                 Rgba{60, 60, 70});
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Canvas tile = hintOnFigure(pieces[i]);
        for (int grey = 0; grey < 2; ++grey) {
            // The grey half begins after the last colour row. With nine pieces there are 3 rows,
            // so piece index 5 is in row 1 in colour and in row 4 in grey.
            const int row = static_cast<int>(i / kCols) + grey * rows;
            const int x = kGap + static_cast<int>(i % kCols) * (kW + kGap);
            const int y = kGap + row * (kH + kLabel + kGap);
            sheet.draw(grey == 0 ? tile : greyscale(tile), x, y);
            const std::string name = "hint " + std::to_string(pieces[i]) + (grey ? ", grey" : "");
            TextRenderer::getInstance().drawCentred(sheet, name, x + kW / 2.f,
                                                    y + kH + kLabel / 2.f, titleStyle(20));
        }
    }
    return sheet;
}

Canvas picturesSheet() {
    std::vector<std::string> names;
    for (const auto& name : allImageNames()) {
        // Names containing this folder are left out before the rows are counted, so they leave no
        // empty tiles.
        if (name.find("/LogicMap/") == std::string::npos) {
            names.push_back(name);
        }
    }
    const int cols = 12;
    const int rowsN = static_cast<int>((names.size() + cols - 1) / cols);
    Canvas c(cols * kTile, rowsN * kTile, Rgba{120, 120, 140});
    const auto& book = pictureBook();
    for (size_t i = 0; i < names.size(); ++i) {
        const int tx = static_cast<int>(i % cols) * kTile, ty = static_cast<int>(i / cols) * kTile;
        // A checkerboard shows transparent parts.
        for (int y = 0; y < kTile - 24; y += 12) {
            for (int x = 0; x < kTile - 4; x += 12) {
                // Both offsets are multiples of 12, so the parity of their sum alternates between
                // neighbouring squares. Edges on whole pixels give a coverage of exactly 0 or 1,
                // so no seams appear.
                c.fill(roundRect(tx + 2 + x, ty + 2 + y, 12, 12, 0),
                       ((x + y) / 12) % 2 ? Rgba{200, 200, 210} : Rgba{230, 230, 236});
            }
        }
        const auto it = book.find(names[i]);
        // A name without a painter keeps its checkerboard and label, which makes the gap visible
        // on the sheet.
        if (it != book.end()) {
            const Canvas pic = it->second();
            // The cap of 1 keeps small pictures at their own size. A 400 x 200 picture gets the
            // smaller of 192 / 400 = 0.48 and 170 / 200 = 0.85, and is drawn at 192 x 96.
            const float k =
                std::min({1.f, (kTile - 8.f) / pic.width(), (kTile - 30.f) / pic.height()});
            c.drawScaled(pic, tx + (kTile - pic.width() * k) / 2, ty + 4, pic.width() * k,
                         pic.height() * k);
        }
        // Without a slash rfind returns npos, and adding 1 wraps to 0, so the whole name is kept.
        std::string shortName = names[i].substr(names[i].rfind('/') + 1);
        TextStyle s = titleStyle(14);
        TextRenderer::getInstance().drawFitted(c, shortName, tx + kTile / 2.f, ty + kTile - 12.f,
                                               kTile - 6, s);
    }
    return c;
}

}  // namespace lark::art

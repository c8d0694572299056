#include "tools/assetgen/ContactSheet.h"

#include <algorithm>
#include <string>

#include "game/AssetList.h"
#include "game/CubeShapes.h"
#include "tools/assetgen/PieceArt.h"
#include "tools/assetgen/Pictures.h"
#include "tools/assetgen/TextRenderer.h"
#include "tools/assetgen/Widgets.h"

namespace lark::art {
namespace {

constexpr int kTile = 200;

void boardCells(Canvas& c, int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; y += kCellPx / 2) {
        for (int x = x0; x < x0 + w; x += kCellPx / 2) {
            const bool odd = ((x - x0) / (kCellPx / 2) + (y - y0) / (kCellPx / 2)) % 2 == 1;
            c.fill(roundRect(x, y, kCellPx / 2.f, kCellPx / 2.f, 0), odd ? Rgba{236, 241, 250} : Rgba{248, 250, 255});
        }
    }
}

void label(Canvas& c, const std::string& text, float cx, float cy) {
    TextStyle s = inkStyle(14);
    TextRenderer::getInstance().drawFitted(c, text, cx, cy, kTile - 8, s);
}

Canvas picture(const std::string& name) {
    const auto& book = pictureBook();
    const auto it = book.find(name);
    return it == book.end() ? Canvas(1, 1) : it->second();
}

// Draws a picture centred on a design position (y up from the bottom-left).
void place(Canvas& c, const std::string& name, float x, float y, float opacity = 1.0f) {
    const Canvas pic = picture(name);
    c.draw(pic, static_cast<int>(x - pic.width() / 2.f), static_cast<int>(1136 - y - pic.height() / 2.f), opacity);
}

// Draws a board sprite with its bottom-left corner on board cell (row from top, column).
void onCell(Canvas& c, const std::string& name, int row, int col, float opacity = 1.0f) {
    const Canvas pic = picture(name);
    const int x = 10 + 70 * col;
    const int bottom = 1136 - (198 + 70 * (11 - row));
    c.draw(pic, x, bottom - pic.height(), opacity);
}

}  // namespace

Canvas gameMock() {
    Canvas screen = picture("images/GamePageBG1.png");
    // A small figure: a 3 x 4 block of targets.
    for (int r = 3; r < 7; ++r) {
        for (int col = 3; col < 6; ++col) {
            onCell(screen, hintImageName(0) == "" ? "" : "images/LogicMap/100.png", r, col);
        }
    }
    Canvas hinted = picture("images/GamePageBG1.png");
    onCell(hinted, hintImageName(12), 4, 3, 150.f / 255.f);
    for (int r = 3; r < 7; ++r) {
        for (int col = 3; col < 6; ++col) {
            onCell(hinted, "images/LogicMap/100.png", r, col);
        }
    }
    onCell(hinted, pieceImageName(28), 6, 3);
    onCell(hinted, pieceImageName(13), 10, 1);
    onCell(hinted, pieceImageName(5), 9, 6);
    onCell(hinted, pieceImageName(43), 2, 6);
    place(hinted, "images/BackBtn.png", 50, 1093);
    place(hinted, "images/MusicBtnOn.png", 546, 1092);
    place(hinted, "images/SoundBtnOff.png", 653, 1092);
    place(hinted, "images/HintBtn.png", 65, 150);
    place(hinted, "images/VideoAdBtn.png", 170, 150);
    place(hinted, "images/MoneyBG.png", 407, 148);
    place(hinted, "images/maHead2.png", 635, 210);
    place(hinted, "images/zoHead1.png", 70, 985);
    TextRenderer::getInstance().drawCentred(hinted, "EASY:7", 200, 1136 - 1093, titleStyle(40));
    TextRenderer::getInstance().drawCentred(hinted, "300", 409, 1136 - 147, titleStyle(40));
    Canvas grey = hinted;
    for (int y = 0; y < grey.height(); ++y) {
        for (int x = 0; x < grey.width(); ++x) {
            const Rgba p = grey.at(x, y);
            const auto l = static_cast<std::uint8_t>(0.299f * p.r + 0.587f * p.g + 0.114f * p.b);
            grey.set(x, y, {l, l, l, p.a});
        }
    }
    Canvas sheet(720 * 2 + 20, 1136, Rgba{60, 60, 70});
    sheet.draw(hinted, 0, 0);
    sheet.draw(grey, 740, 0);
    (void)screen;
    return sheet;
}

Canvas piecesSheet() {
    // Each piece: its picture at half size, then its hint, then the hint under a target
    // cell and the piece over a target, as the board shows them.
    const int cols = 8;
    const int count = kCubeShapeRows + 1;
    const int rowsN = (count + cols - 1) / cols;
    Canvas c(cols * kTile, rowsN * kTile, Rgba{255, 255, 255});
    for (int i = 0; i < count; ++i) {
        const int n = i < kCubeShapeRows ? i + 1 : 100;
        const int tx = (i % cols) * kTile, ty = (i / cols) * kTile;
        boardCells(c, tx + 4, ty + 4, kTile - 8, kTile - 28);
        const Canvas piece = n == 100 ? drawTargetCell() : drawPiece(n);
        const float k = 0.5f;
        c.drawScaled(piece, tx + 8, ty + 8, piece.width() * k, piece.height() * k);
        if (n != 100) {
            const Canvas hint = drawHint(n);
            Canvas faded(hint.width(), hint.height());
            faded.draw(hint, 0, 0, 150.f / 255.f);
            const Canvas target = drawTargetCell();
            Canvas underTarget = faded;
            for (int y = 0; y < hint.height(); y += kCellPx) {
                for (int x = 0; x < hint.width(); x += kCellPx) {
                    underTarget.draw(target, x, y);
                }
            }
            c.drawScaled(faded, tx + 104, ty + 8, hint.width() * 0.25f, hint.height() * 0.25f);
            c.drawScaled(underTarget, tx + 104, ty + 96, hint.width() * 0.25f, hint.height() * 0.25f);
        }
        label(c, n == 100 ? "100 target" : std::to_string(n), tx + kTile / 2.f, ty + kTile - 12.f);
    }
    return c;
}

Canvas screensSheet() {
    std::vector<std::string> names;
    for (const auto& name : allImageNames()) {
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
                c.fill(roundRect(tx + 2 + x, ty + 2 + y, 12, 12, 0),
                       ((x + y) / 12) % 2 ? Rgba{200, 200, 210} : Rgba{230, 230, 236});
            }
        }
        const auto it = book.find(names[i]);
        if (it != book.end()) {
            const Canvas pic = it->second();
            const float k = std::min({1.f, (kTile - 8.f) / pic.width(), (kTile - 30.f) / pic.height()});
            c.drawScaled(pic, tx + (kTile - pic.width() * k) / 2, ty + 4, pic.width() * k, pic.height() * k);
        }
        std::string shortName = names[i].substr(names[i].rfind('/') + 1);
        TextStyle s = titleStyle(14);
        TextRenderer::getInstance().drawFitted(c, shortName, tx + kTile / 2.f, ty + kTile - 12.f, kTile - 6, s);
    }
    return c;
}

}  // namespace lark::art

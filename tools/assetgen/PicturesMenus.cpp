/*
 * Paints the title, logo, zone-choice and stage-choice pictures and the notice dialog, and
 * registers them by image path. addMenuPictures is the entry point: it stores callables under the
 * paths, and a canvas is painted when its callable runs. The painters work from back to front,
 * because later fills cover earlier ones, and return the finished Canvas. Zones and pages count
 * from 1, so the colour and name tables are read at zone - 1.
 */
#include <cmath>
#include <string>

#include "game/content/AssetList.h"
#include "game/content/PictureLayout.h"
#include "tools/assetgen/Palette.h"
#include "tools/assetgen/Pictures.h"
#include "tools/assetgen/PieceArt.h"
#include "tools/assetgen/TextRenderer.h"
#include "tools/assetgen/Widgets.h"

namespace lark::art {
namespace {

using namespace palette;

// Indexed by zone - 1. The zone button and its mascot picture both read this table, which keeps
// their colours matched, so it needs an entry for each zone that addMenuPictures loops over.
constexpr Rgba kZoneColours[] = {kLeaf, kSky, kCoral};

// The bar starts 20 pixels outside the canvas at the left, top and right, which keeps its rounded
// upper corners out of sight. Its lower edge falls at -20 + 108 = 88.
void topBar(Canvas& c) {
    c.fill(roundRect(-20, -20, kScreenW + 40, 108, 30), withAlpha(kInk, 70));
}

// Both circles peak at top - 30, and the flat ground starts at top + 150: with top = 820, peaks at
// 790 and ground from 970. The ground must come after the circles, since it hides their lower
// parts and leaves just the domes.
void hills(Canvas& c, float top, Rgba green) {
    c.fill(circle(120, top + 330, 360), shade(green, 0.9f));
    c.fill(circle(620, top + 300, 330), shade(green, 1.05f));
    c.fill(roundRect(-10, top + 150, kScreenW + 20, kScreenH, 0), green);
    c.fill(roundRect(-10, top + 150, kScreenW + 20, 10, 0), withAlpha(kWhite, 60));
}

Canvas startBackground() {
    Canvas c(kScreenW, kScreenH);
    skyBackdrop(c, Rgba{255, 190, 220}, Rgba{255, 240, 214}, kGrape, 3);
    hills(c, 820, Rgba{130, 214, 120});
    return c;
}

Canvas light() {
    Canvas c(640, 420);
    const float cx = 320, cy = 210;
    // Rays start 30 degrees apart and are 0.22 radians, about 12.6 degrees, wide. Their length of
    // 420 exceeds the 383 pixels from centre to corner, so the canvas edge cuts them and no ray
    // end shows.
    for (int i = 0; i < 12; ++i) {
        const float a0 = static_cast<float>(M_PI) * i / 6, a1 = a0 + 0.22f;
        c.fill(polygon({cx, cy, cx + 420 * std::cos(a0), cy + 420 * std::sin(a0),
                        cx + 420 * std::cos(a1), cy + 420 * std::sin(a1)}),
               Rgba{255, 255, 230, 70});
    }
    // Faint discs build a soft glow by overlapping: a point 195 pixels out lies under the largest
    // disc alone, while the centre lies under all twenty.
    for (int r = 200; r > 0; r -= 10) {
        c.fill(circle(cx, cy, static_cast<float>(r)), Rgba{255, 250, 220, 14});
    }
    return c;
}

// The game's name: each character on its own coloured block-letter style.
Canvas gameName(std::string_view lang) {
    Canvas c(660, 230);
    const Rgba colours[] = {kCoral, kSun, kLeaf, kSky, kGrape, kRose, kTeal, kCoral};
    if (lang == "EN") {
        const char* words[] = {"LARKSPAN", "CUBE"};
        const float sizes[] = {92, 84};
        const float ys[] = {64, 166};
        for (int line = 0; line < 2; ++line) {
            const std::string word = words[line];
            // Letters are placed one at a time, so the line width must equal the sum of their
            // cells. The 4 pixels per character here match the 4 added to cw below; changing one
            // alone would shift the line off x = 330.
            const float w = text().measure(word, sizes[line]) + 4 * word.size();
            float x = 330 - w / 2;
            for (size_t i = 0; i < word.size(); ++i) {
                const std::string ch(1, word[i]);
                const float cw = text().measure(ch, sizes[line]) + 4;
                TextStyle s = titleStyle(sizes[line]);
                // The second line starts three colours further on, so the C of CUBE takes kSky
                // where the L of LARKSPAN takes kCoral.
                s.fill = colours[(i + line * 3) % 8];
                s.outlineWidth = 9;
                text().drawCentred(c, ch, x + cw / 2, ys[line] + (i % 2 == 0 ? -4.f : 4.f), s);
                x += cw;
            }
        }
        return c;
    }
    const char* chars[] = {lang == "TW" ? "雲" : "云", "雀", "方", lang == "TW" ? "塊" : "块"};
    for (int i = 0; i < 4; ++i) {
        const float x = 96 + 156 * i;
        c.fill(roundRect(x - 70, 14, 140, 140, 26), kInk);
        c.fill(roundRect(x - 65, 19, 130, 130, 22),
               vertical(shade(colours[i], 1.3f), colours[i], 19, 149));
        c.fill(roundRect(x - 55, 26, 110, 36, 16), withAlpha(kWhite, 70));
        TextStyle s = titleStyle(104);
        s.outlineWidth = 7;
        text().drawCentred(c, chars[i], x, 86 + (i % 2 == 0 ? -3.f : 3.f), s);
    }
    text().drawCentred(c, "Larkspan Cube", 330, 196, titleStyle(40));
    return c;
}

// A character bust for the title screen: the head over small shoulders.
Canvas startHead(Character who, Rgba shirt) {
    Canvas c(180, 170);
    // The shoulders reach y = 182 on a canvas 170 high, so the bottom edge cuts them off flat. The
    // head is drawn afterwards to lie in front.
    c.fill(roundRect(40, 112, 100, 70, 34), kInk);
    c.fill(roundRect(44, 116, 92, 62, 30), vertical(shade(shirt, 1.2f), shirt, 116, 170));
    drawHead(c, who, 90, 74, 132, false);
    return c;
}

Canvas mascotPicture(int size, Rgba colour, int mood) {
    Canvas c(size, size);
    drawMascot(c, size / 2.f, size / 2.f - size * 0.04f, size * 0.8f, colour, mood);
    return c;
}

Canvas logo() {
    Canvas c(kScreenW, kScreenH);
    c.fillAll(vertical(Rgba{255, 252, 240}, Rgba{255, 236, 210}, 0, kScreenH));
    // A tilted stack of three blocks with a little bird on top.
    const Rgba blocks[] = {kSky, kSun, kCoral};
    for (int i = 0; i < 3; ++i) {
        const float x = 250 + 76 * i, y = 470 + (i == 1 ? -50.f : 0.f);
        c.fill(roundRect(x - 4, y - 4, 88, 88, 16), kInk);
        c.fill(roundRect(x, y, 80, 80, 13), vertical(shade(blocks[i], 1.3f), blocks[i], y, y + 80));
    }
    // The bird's dark disc reaches down to 422, just past the middle block's top at 420, so it
    // must be drawn after the blocks to appear perched on them.
    c.fill(circle(360, 392, 30), kInk);
    c.fill(circle(360, 392, 26), kGrape);
    c.fill(polygon({384, 386, 408, 394, 384, 400}), kSun);
    c.fill(circle(368, 384, 5), kWhite);
    text().drawCentred(c, "LARKSPAN", 360, 630, titleStyle(76));
    TextStyle sub = inkStyle(36);
    text().drawCentred(c, "GAMES", 360, 700, sub);
    return c;
}

Canvas startButton(std::string_view lang, bool pressed) {
    Canvas c(380, 136);
    glossyBox(c, 4, 2, 372, 132, 60, kLeaf, pressed);
    // Icon and label move down together in the pressed picture, from 62 to 66, so swapping the two
    // pictures reads as a push.
    const float dy = pressed ? 4 : 0;
    drawIcon(c, Icon::Play, 78, 62 + dy, 56);
    const Tri label{"開始遊戲", "开始游戏", "PLAY"};
    text().drawFitted(c, label.in(lang), 218, 62 + dy, 250, titleStyle(lang == "EN" ? 64 : 58));
    return c;
}

Canvas discIcon(int size, Rgba base, Icon icon, bool pressed = false) {
    return iconDisc(size, base, icon, 0.52f, pressed);
}

Canvas partnerIcon() {
    Canvas c(96, 96);
    glossyDisc(c, 48, 48, 46, kRose);
    text().drawCentred(c, "V", 48, 44, titleStyle(54));
    c.fill(star(72, 24, 12, 5), kSun);
    return c;
}

Canvas zoneBackground() {
    Canvas c(kScreenW, kScreenH);
    skyBackdrop(c, Rgba{186, 170, 255}, Rgba{236, 230, 255}, kGrape, 11);
    topBar(c);
    hills(c, 900, Rgba{150, 200, 240});
    return c;
}

// zone must be 1 to 3, because it indexes kZoneColours and names without a check. The canvas size,
// window, plate and stars follow named layout constants, while the box and the name use literal
// positions that do not move with them.
Canvas zoneButton(int zone, std::string_view lang) {
    using namespace pictures;
    Canvas c(static_cast<int>(kZonePicture.width), static_cast<int>(kZonePicture.height));
    const Rgba base = kZoneColours[zone - 1];
    glossyBox(c, 2, 2, 556, 196, 40, base);
    // A round window on the left where the zone's mascot stands.
    const Circle& window = kZoneMascotWindow;
    c.fill(circle(window.cx, window.cy, window.r), withAlpha(kInk, 200));
    c.fill(circle(window.cx, window.cy, window.r - 4),
           vertical(mix(base, kWhite, 0.75f), mix(base, kWhite, 0.45f), 22, 162));
    const Tri names[] = {
        {"簡單", "简单", "EASY"}, {"普通", "普通", "NORMAL"}, {"困難", "困难", "HARD"}};
    text().drawFitted(c, names[zone - 1].in(lang), 318, 58, 250,
                      titleStyle(lang == "EN" ? 58 : 62));
    // The plate the screen writes the progress label on, between the window and the stars.
    const Box& plate = kZoneProgressPlate;
    c.fill(roundRect(plate.left, plate.top, plate.width, plate.height, plate.height / 2),
           withAlpha(kInk, 160));
    // The zone number is the star count: zone 2 shows badges for i = 0 and 1 and a faded star for
    // i = 2.
    for (int i = 0; i < 3; ++i) {
        const float sx = kZoneFirstStar.cx + kZoneStarStep * static_cast<float>(i);
        if (i < zone) {
            drawStarBadge(c, sx, kZoneFirstStar.cy, kZoneFirstStar.r);
        } else {
            c.fill(star(sx, kZoneFirstStar.cy + 2, kZoneFirstStar.r, 8), withAlpha(kInk, 90));
        }
    }
    return c;
}

// Takes no language: the heading and the tap-to-close hint are fixed Traditional Chinese, and the
// picture is registered once, as MsgDlgTW.
Canvas notice() {
    Canvas c(620, 640);
    paperPanel(c, 6, 6, 608, 628, kRose, 90);
    text().drawCentred(c, "活動公告", 310, 52, titleStyle(44));
    // The announcement text is written by the screen in the plain middle of the paper.
    drawMascot(c, 540, 560, 110, kSun, 0);
    drawStarBadge(c, 80, 570, 26);
    TextStyle hint = inkStyle(20);
    text().drawCentred(c, "點一下關閉", 310, 606, hint);
    return c;
}

Canvas stageBackground(int zone) {
    const ZoneSky sky = zoneSky(zone);
    Canvas c(kScreenW, kScreenH);
    skyBackdrop(c, sky.top, sky.bottom, sky.accent, 20u + static_cast<unsigned>(zone));
    topBar(c);
    // Shadow, dark panel and cream sheet are stacked in that order; the sheet is inset by 6 pixels
    // on all sides, which leaves the panel showing as a border.
    c.shadow(roundRect(40, 112, 640, 548, 30), 6, 12, 70);
    c.fill(roundRect(40, 112, 640, 548, 30), withAlpha(kInk, 190));
    c.fill(roundRect(46, 118, 628, 536, 25), kCream);
    // Difficulty stars and the zone's mascot below the page arrows.
    for (int i = 0; i < 3; ++i) {
        // Stars at 290, 360 and 430 are centred on the mascot's axis, x = 360, and the count of
        // solid badges equals the zone.
        const float sx = 290 + 70 * i;
        if (i < zone) {
            drawStarBadge(c, sx, 870, 30);
        } else {
            c.fill(star(sx, 874, 30, 14), withAlpha(kInk, 70));
        }
    }
    drawMascot(c, 360, 990, 120, sky.accent, zone - 1);
    return c;
}

Canvas stageTile(bool locked) {
    Canvas c(106, 114);
    glossyBox(c, 2, 2, 102, 110, 22, locked ? kGrey : kSun);
    if (locked) {
        drawIcon(c, Icon::Lock, 53, 84, 32, Rgba{255, 230, 120});
    } else {
        // The dots at 37, 53 and 69 are centred on the tile's middle and sit low, like the padlock
        // of a locked tile, leaving the upper part for the number that pageNumbers draws.
        for (int i = 0; i < 3; ++i) {
            c.fill(circle(37 + 16.f * i, 86, 4), withAlpha(kWhite, 160));
        }
    }
    return c;
}

// The mark laid over a cleared stage's tile, covering the dots an open tile shows: a green
// badge with a tick, rimmed dark so it reads on the yellow tile and in grey.
Canvas clearedMark() {
    Canvas c(46, 46);
    c.fill(circle(23, 23, 21), kInk);
    c.fill(circle(23, 23, 18), vertical(shade(kLeaf, 1.2f), shade(kLeaf, 0.85f), 5, 41));
    drawIcon(c, Icon::Check, 23, 22, 28);
    return c;
}

// The numbers of one page's 20 stages, placed over the stage tiles.
Canvas pageNumbers(int page) {
    Canvas c(600, 560);
    // Columns are 120 apart and rows 128, and numbering runs on from page to page. On page 3, i =
    // 7 is row 1, column 2, so stage 20 * 2 + 7 + 1 = 48 is centred at (303, 202).
    for (int i = 0; i < 20; ++i) {
        const int row = i / 5;
        const float x = 63 + 120.f * static_cast<float>(i % 5),
                    y = 86 + 128.f * static_cast<float>(row) - 12;
        const int stage = 20 * (page - 1) + i + 1;
        text().drawFitted(c, std::to_string(stage), x, y, 90, titleStyle(42));
    }
    return c;
}

}  // namespace

void addMenuPictures(PictureBook& book) {
    book["images/StartPageBG.png"] = [] { return startBackground(); };
    book["images/Light.png"] = [] { return light(); };
    addPerLanguage(book, "images/GameNamePic", gameName);
    book["images/StartHead1.png"] = [] { return startHead(Character::Ma, kRose); };
    book["images/StartHead2.png"] = [] { return startHead(Character::Zo, kSky); };
    book["images/StartHead3.png"] = [] { return startHead(Character::Gm, kGrape); };
    book["images/StartHead4.png"] = [] { return mascotPicture(150, kSun, 0); };
    book["images/LogoPic.png"] = [] { return logo(); };
    addPerLanguage(book, "images/StartBtn",
                   [](std::string_view l) { return startButton(l, false); });
    addPerLanguage(book, "images/StartBtn2",
                   [](std::string_view l) { return startButton(l, true); });
    book["images/SettingDlg/SettingBtn.png"] = [] { return discIcon(96, kGrape, Icon::Gear); };
    book["images/vexa_icon.png"] = [] { return partnerIcon(); };
    book["images/ChooseZonePageBG.png"] = [] { return zoneBackground(); };
    // The callables can run after the loop has ended, so zone is captured by value; a reference
    // would dangle.
    for (int zone = 1; zone <= 3; ++zone) {
        const std::string z = std::to_string(zone);
        addPerLanguage(book, "images/ZoneBtn" + z,
                       [zone](std::string_view l) { return zoneButton(zone, l); });
        book["images/ZoneChar" + z + ".png"] = [zone] {
            return mascotPicture(150, kZoneColours[zone - 1], zone - 1);
        };
        book["images/ChooseStagePage" + z + ".png"] = [zone] { return stageBackground(zone); };
    }
    book["images/MsgDlgTW.png"] = [] { return notice(); };
    book["images/YellowBtn.png"] = [] { return stageTile(false); };
    book["images/LockStage.png"] = [] { return stageTile(true); };
    book["images/StageCleared.png"] = [] { return clearedMark(); };
    book["images/PageLeftBtn.png"] = [] { return discIcon(96, kSun, Icon::ArrowLeft); };
    book["images/PageLeftBtnPressed.png"] = [] {
        return discIcon(96, kSun, Icon::ArrowLeft, true);
    };
    book["images/PageRightBtn.png"] = [] { return discIcon(96, kSun, Icon::ArrowRight); };
    book["images/PageRightBtnPressed.png"] = [] {
        return discIcon(96, kSun, Icon::ArrowRight, true);
    };
    // Together these cover stages 1 to 20 * kStagePagePictures; page is captured by value for the
    // same reason as zone.
    for (int page = 1; page <= kStagePagePictures; ++page) {
        book["images/Point" + std::to_string(page) + ".png"] = [page] { return pageNumbers(page); };
    }
}

}  // namespace lark::art

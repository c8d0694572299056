/*
 * Paints the result, finish, rating and settings dialogs, with the buttons and figures that belong
 * to them, and registers each painter under its asset name. The painters work from back to front,
 * so a panel comes first and text or icons last, and reordering the calls would hide parts.
 * Outlines are mostly made by drawing a larger ink shape and then the coloured one over it. Text
 * comes from a table per picture, indexed by language code.
 */
#include <cmath>
#include <string>

#include "tools/assetgen/Palette.h"
#include "tools/assetgen/Pictures.h"
#include "tools/assetgen/TextRenderer.h"
#include "tools/assetgen/Widgets.h"

namespace lark::art {
namespace {

using namespace palette;

// Confetti and rays around a centre, shifted by a frame number so two frames twinkle.
void celebration(Canvas& c, float cx, float cy, int frame) {
    // Sixteen wedges start pi / 8 (about 0.39) apart and are 0.2 radians wide. Frame 1 turns them
    // by half a step, about 0.196, so they fall almost exactly into the gaps of frame 0.
    for (int i = 0; i < 16; ++i) {
        const float a0 = static_cast<float>(M_PI) * (i + frame * 0.5f) / 8, a1 = a0 + 0.2f;
        c.fill(polygon({cx, cy, cx + 900 * std::cos(a0), cy + 900 * std::sin(a0),
                        cx + 900 * std::cos(a1), cy + 900 * std::sin(a1)}),
               Rgba{255, 255, 255, 40});
    }
    const Rgba colours[] = {kCoral, kSun, kLeaf, kSky, kGrape, kRose};
    // The fixed seed gives both frames the same pieces in the same order, so only the drop of 14
    // and the tilt differ between them.
    unsigned state = 77;
    for (int i = 0; i < 70; ++i) {
        // Unsigned arithmetic wraps on overflow by definition, and this generator relies on it.
        // The lowest 8 bits are shifted out before use, because low bits repeat quickly in a
        // generator of this kind.
        state = state * 1103515245u + 12345u;
        const float x = static_cast<float>((state >> 8) % kScreenW);
        state = state * 1103515245u + 12345u;
        const float y = static_cast<float>((state >> 8) % kScreenH) + (frame == 1 ? 14.f : 0.f);
        // Half-lengths cycle through 7, 9, 11 and 13. The colours cycle through six, so size and
        // colour together repeat only after 12 pieces.
        const float s = 7 + static_cast<float>(i % 4) * 2;
        // Neighbouring pieces lean opposite ways, and the other frame flips every lean.
        const float tilt = (frame == 1 ? 0.6f : -0.6f) * (i % 2 == 0 ? 1 : -1);
        c.fill(capsule(x - s * std::cos(tilt), y - s * std::sin(tilt), x + s * std::cos(tilt),
                       y + s * std::sin(tilt), 3.5f),
               colours[i % 6]);
    }
}

Canvas resultBackdrop(std::string_view lang) {
    Canvas c(kScreenW, kScreenH, Rgba{20, 16, 40, 150});
    paperPanel(c, 40, 138, 640, 740, kSun, 0);
    c.fill(roundRect(70, 250, 580, 120, 60), vertical(shade(kCoral, 1.2f), kCoral, 250, 370));
    c.fill(ring(roundRect(70, 250, 580, 120, 60), 2.5f), kInk);
    const Tri title{"過關！", "过关！", "STAGE CLEAR!"};
    text().drawFitted(c, title.in(lang), 360, 310, 500, titleStyle(lang == "EN" ? 62 : 72));
    const Tri cheer[] = {{"你真厲害！", "你真厉害！", "Well done!"},
                         {"繼續挑戰下一關吧", "继续挑战下一关吧", "On to the next one"}};
    text().drawFitted(c, cheer[0].in(lang), 210, 470, 300, inkStyle(44));
    text().drawFitted(c, cheer[1].in(lang), 210, 530, 300, inkStyle(28));
    // The middle badge is raised by 14: the centres are (130, 620), (210, 606) and (290, 620).
    for (int i = 0; i < 3; ++i) {
        drawStarBadge(c, 130 + 80.f * i, 620 - (i == 1 ? 14.f : 0.f), 34);
    }
    return c;
}

Canvas resultBody() {
    Canvas c(200, 190);
    const Rgba robe{128, 84, 200};
    // Arms held out in a cheer, then the robe over them.
    for (float side : {-1.f, 1.f}) {
        // Each arm and hand is drawn twice, at radius 16 in ink and at 12.5 in colour, which
        // leaves an outline of 3.5. The side factor mirrors them about x = 100.
        c.fill(capsule(100 + side * 40, 70, 100 + side * 84, 22, 16), kInk);
        c.fill(capsule(100 + side * 40, 70, 100 + side * 84, 22, 12.5f), shade(robe, 1.1f));
        c.fill(circle(100 + side * 86, 20, 16), kInk);
        c.fill(circle(100 + side * 86, 20, 12.5f), Rgba{255, 222, 192});
    }
    const Sdf robeShape = polygon({60, 40, 140, 40, 176, 186, 24, 186});
    // Taking 4 off the distance grows the robe by 4 all round for its outline. The bounds grow
    // with it, to x 18..182 and y 34..190, so that the wider edge is not cut off. robeShape is
    // held by reference and has to live until the fill is done.
    c.fill(Sdf{[&robeShape](float x, float y) { return robeShape(x, y) - 4; }, 18, 34, 182, 190},
           kInk);
    c.fill(robeShape, vertical(shade(robe, 1.25f), robe, 40, 186));
    drawStarBadge(c, 100, 110, 26);
    return c;
}

Canvas resultHead() {
    Canvas c(180, 170);
    drawHead(c, Character::Gm, 90, 88, 150, true);
    return c;
}

Canvas starPicture(int size) {
    Canvas c(size, size);
    drawStarBadge(c, size / 2.f, size / 2.f, size * 0.46f);
    return c;
}

Canvas pillButton(int w, int h, Rgba base, Icon left, Icon right) {
    Canvas c(w, h);
    // A radius of half the box height gives round ends: a picture 96 high holds a box of 92 with
    // radius 46.
    glossyBox(c, 2, 2, w - 4.f, h - 4.f, (h - 4) / 2.f, base);
    // The icons scale with the pill. At 240 by 96 they are centred at x 86.4 and 153.6, y 45, with
    // size 48.
    drawIcon(c, left, w * 0.36f, h / 2.f - 3, h * 0.5f);
    drawIcon(c, right, w * 0.64f, h / 2.f - 3, h * 0.5f);
    return c;
}

Canvas finishPicture(int frame) {
    Canvas c(kScreenW, kScreenH);
    skyBackdrop(c, Rgba{150, 110, 230}, Rgba{255, 170, 200}, kSun, 5);
    celebration(c, 360, 207, frame);
    const float bounce = frame == 1 ? -10.f : 0.f;
    const Character who[] = {Character::Ma, Character::Zo, Character::Gm};
    for (int i = 0; i < 3; ++i) {
        const float x = 170 + 190.f * i;
        // The middle head moves against the outer two. In frame 1 the outer ones rise to 920 while
        // the middle one drops to 940; in frame 0 all three rest at 930.
        const float y = 930 + (i == 1 ? -bounce : bounce);
        c.fill(circle(x, y, 82), kInk);
        c.fill(circle(x, y, 78), kCream);
        drawHead(c, who[i], x, y + 4, 140, frame == 1);
    }
    return c;
}

Canvas finishTitle(std::string_view lang) {
    Canvas c(620, 150);
    const Tri title{"恭喜全部過關！", "恭喜全部过关！", "CONGRATULATIONS!"};
    text().drawFitted(c, title.in(lang), 310, 75, 590, titleStyle(84, Rgba{120, 40, 110}));
    return c;
}

Canvas finishMessage(std::string_view lang) {
    Canvas c(560, 200);
    paperPanel(c, 6, 6, 548, 188, kSun, 0);
    // The two entries are one sentence broken over two lines, so a change of wording in a language
    // has to keep both halves in step.
    const Tri lines[] = {{"你完成了這個區域", "你完成了这个区域", "You cleared every"},
                         {"的所有關卡！", "的所有关卡！", "stage in this zone!"}};
    text().drawFitted(c, lines[0].in(lang), 280, 70, 500, inkStyle(44));
    text().drawFitted(c, lines[1].in(lang), 280, 130, 500, inkStyle(44));
    return c;
}

Canvas finishButton(std::string_view lang) {
    Canvas c(340, 116);
    glossyBox(c, 2, 2, 336, 112, 52, kLeaf);
    const Tri label{"選擇區域", "选择区域", "CHOOSE ZONE"};
    text().drawFitted(c, label.in(lang), 170, 52, 290, titleStyle(48));
    return c;
}

Canvas closeDisc(int size) {
    return iconDisc(size, kRed, Icon::Cross, 0.5f);
}

Canvas rateDialog(std::string_view lang) {
    Canvas c(640, 580);
    paperPanel(c, 10, 20, 620, 550, kSky, 100);
    const Tri title{"喜歡這個遊戲嗎？", "喜欢这个游戏吗？", "Enjoying the game?"};
    text().drawFitted(c, title.in(lang), 320, 70, 500, titleStyle(46));
    // Five badges 80 apart, from x 160 to 480, centred on the dialog's middle at 320.
    for (int i = 0; i < 5; ++i) {
        drawStarBadge(c, 160 + 80.f * i, 170, 32);
    }
    drawMascot(c, 130, 310, 120, kSun, 0);
    const Tri ask{"給我們五顆星鼓勵吧！", "给我们五颗星鼓励吧！", "Please rate us five stars!"};
    const Tri thanks{"謝謝你的支持！", "谢谢你的支持！", "Thank you!"};
    text().drawFitted(c, ask.in(lang), 320, 420, 560, inkStyle(38));
    text().drawFitted(c, thanks.in(lang), 320, 480, 560, inkStyle(30));
    return c;
}

Canvas goButton() {
    Canvas c(280, 104);
    glossyBox(c, 2, 2, 276, 100, 48, kLeaf);
    drawStarBadge(c, 96, 47, 30);
    drawIcon(c, Icon::ArrowRight, 186, 47, 54);
    return c;
}

Canvas settingDialog() {
    Canvas c(600, 560);
    paperPanel(c, 6, 6, 588, 548, kGrape, 106);
    drawIcon(c, Icon::Gear, 300, 58, 70);
    // Only faint beds are painted here. The buttons and language names are pictures of their own,
    // so this panel does not depend on any setting.
    for (float x : {193.f, 405.f}) {
        c.fill(circle(x, 217, 88), withAlpha(kInk, 30));
    }
    c.fill(roundRect(170, 437, 260, 80, 40), withAlpha(kInk, 40));
    return c;
}

Canvas offMark() {
    Canvas c(130, 130);
    // The ring and the slash are joined before the outline is made, so the ink follows the edge of
    // the whole mark and does not cut across where they meet.
    const Sdf mark = unite(ring(circle(65, 65, 54), 8), capsule(28, 28, 102, 102, 8));
    c.fill(Sdf{[&mark](float x, float y) { return mark(x, y) - 3; }, 0, 0, 130, 130}, kInk);
    c.fill(mark, kRed);
    return c;
}

Canvas languageName(std::string_view lang) {
    Canvas c(240, 76);
    c.fill(roundRect(2, 2, 236, 72, 36), kInk);
    c.fill(roundRect(5, 5, 230, 66, 33), kWhite);
    // Each entry names a language in its own script, unlike the other tables, which hold one text
    // in three translations.
    const Tri name{"繁體中文", "简体中文", "English"};
    text().drawFitted(c, name.in(lang), 120, 38, 200, inkStyle(40));
    return c;
}

}  // namespace

void addDialogPictures(PictureBook& book) {
    addPerLanguage(book, "images/ResultDlg", resultBackdrop);
    book["images/ResultBody.png"] = [] { return resultBody(); };
    book["images/ResultHead.png"] = [] { return resultHead(); };
    book["images/Star.png"] = [] { return starPicture(100); };
    book["images/NextBtn.png"] = [] {
        return pillButton(240, 96, kLeaf, Icon::Play, Icon::ArrowRight);
    };
    book["images/BackToChooseStageBtn.png"] = [] {
        return pillButton(240, 96, kSky, Icon::ArrowLeft, Icon::Grid);
    };
    // The file numbers start at 1 but the frame numbers at 0, so FinishLayer1 is frame 0 and
    // FinishLayer2 is frame 1.
    book["images/FinishLayer/FinishLayer1.png"] = [] { return finishPicture(0); };
    book["images/FinishLayer/FinishLayer2.png"] = [] { return finishPicture(1); };
    book["images/FinishLayer/Star.png"] = [] { return starPicture(90); };
    addPerLanguage(book, "images/FinishLayer/Msg", finishMessage);
    addPerLanguage(book, "images/FinishLayer/Title", finishTitle);
    addPerLanguage(book, "images/FinishLayer/BackBtn", finishButton);
    addPerLanguage(book, "images/RateLayer/RateDlg", rateDialog);
    book["images/RateLayer/CloseBtn.png"] = [] { return closeDisc(72); };
    book["images/RateLayer/GoBtn.png"] = [] { return goButton(); };
    book["images/SettingDlg/SettingDlg.png"] = [] { return settingDialog(); };
    book["images/SettingDlg/CloseDlgBtn.png"] = [] { return closeDisc(72); };
    book["images/SettingDlg/MusicBtn.png"] = [] {
        Canvas c(150, 150);
        glossyDisc(c, 75, 75, 72, kSky);
        drawIcon(c, Icon::Note, 75, 72, 80);
        return c;
    };
    book["images/SettingDlg/SoundBtn.png"] = [] {
        Canvas c(150, 150);
        glossyDisc(c, 75, 75, 72, kTeal);
        drawIcon(c, Icon::Speaker, 75, 72, 80);
        return c;
    };
    book["images/SettingDlg/SettingLeftBtn.png"] = [] {
        return iconDisc(80, kSun, Icon::ArrowLeft, 0.55f);
    };
    book["images/SettingDlg/SettingRightBtn.png"] = [] {
        return iconDisc(80, kSun, Icon::ArrowRight, 0.55f);
    };
    // Here CloseBtn is the crossed-out ring, while the disc with the cross is registered above as
    // CloseDlgBtn.
    book["images/SettingDlg/CloseBtn.png"] = [] { return offMark(); };
    addPerLanguage(book, "images/SettingDlg/Language", languageName);
}

}  // namespace lark::art

/*
 * Fills a directory tree with the files a game scene loads, so that tests can open one without the
 * real art. A piece's picture is as large as the box around its shape: piecePictureCells works out
 * that box from the shape table, and writeScenePictures turns each cell into 70 pixels. Other
 * pictures get fixed sizes, and sound files hold only a short text. The tree has to be written
 * before a scene loads from root.
 */
#include "tests/game/play/ScenePictures.h"

#include <algorithm>
#include <string>

#include "game/rules/CubeShapes.h"
#include "tests/support/EngineTest.h"

namespace larktest {

std::pair<int, int> piecePictureCells(int pieceNo) {
    // Keeps pieceNo - 1 inside the table below; numbers without a shape count as one cell.
    if (!cubeInTable(pieceNo))
        return {1, 1};
    int width = 1, height = 1;
    // A cell is coded as row * 10 + column from 0, so code 12 is row 1, column 2 and needs a box
    // at least 3 wide and 2 high. Index 0 picks the unturned shape.
    for (int s = 0; s < cubeCellCount(pieceNo); ++s) {
        const int code = kCubeShapeTable[pieceNo - 1][0][s];
        width = std::max(width, code % 10 + 1);
        height = std::max(height, code / 10 + 1);
    }
    return {width, height};
}

void writeScenePictures(const std::filesystem::path& root) {
    // Numbers without a shape get a file too, of 70 x 70. The hint picture has the size of its
    // piece, so it covers the same cells.
    for (int n = 1; n <= 99; ++n) {
        const auto [w, h] = piecePictureCells(n);
        const std::string file = std::to_string(n) + ".png";
        writePngHeader(root / "images/LogicMap" / file, 70 * w, 70 * h);
        writePngHeader(root / "images/LogicMap/Hint" / file, 70 * w, 70 * h);
    }
    writePngHeader(root / "images/LogicMap/100.png", 70, 70);
    for (const char* name :
         {"images/BackBtn.png", "images/HintBtn.png", "images/VideoAdBtn.png",
          "images/MusicBtnOn.png", "images/MusicBtnOff.png", "images/SoundBtnOn.png",
          "images/SoundBtnOff.png", "images/MoneyBG.png", "images/Alpha_108_108.png",
          "images/GamePageBG2.png", "images/GamePageBG3.png", "images/ResultDlgEN.png",
          "images/ResultBody.png", "images/ResultHead.png", "images/Star.png", "images/NextBtn.png",
          "images/BackToChooseStageBtn.png"}) {
        writePngHeader(root / name, 90, 90);
    }
    writePngHeader(root / "images/GamePageBG1.png", 720, 1136);
    writePngHeader(root / "images/Training.png", 600, 800);
    writePngHeader(root / "images/ResultDlgTW.png", 640, 900);
    for (const char* name : {"music/GameSceneMusic01.mp3", "music/GameSceneMusic02.mp3",
                             "sound/Rotate.wav", "sound/ResultLayer.wav"}) {
        writeTextFile(root / name, "sound");
    }
    // The characters: heads and voices.
    for (const char* who : {"ma", "zo", "gm"}) {
        for (const char* n : {"1", "2"})
            writePngHeader(root / (std::string("images/") + who + "Head" + n + ".png"), 108, 108);
    }
    // Listed by name because the numbers have gaps, such as ma106 to ma108. HintTest recognises
    // hint lines by the "Hint" in these names.
    for (const char* line : {"zoHint01", "zoHint02", "zoHint03", "gmHint04", "gmHint05", "gmHint06",
                             "maHint07", "maHint08", "maHint09", "ma101",    "ma102",    "ma103",
                             "ma104",    "ma105",    "ma106",    "ma108",    "ma109",    "ma110",
                             "ma111",    "ma114",    "zo201",    "zo202",    "zo203",    "zo204",
                             "zo205",    "zo206",    "zo209",    "zo210",    "zo213",    "gm301",
                             "gm302",    "gm303",    "gm304",    "gm305",    "gm306",    "gm307"}) {
        writeTextFile(root / (std::string("sound/") + line + ".wav"), "sound");
    }
    // The finish and rate dialogs, at the sizes of the shipped pictures.
    const std::filesystem::path finish = root / "images/FinishLayer";
    writePngHeader(finish / "FinishLayer1.png", 720, 1136);
    writePngHeader(finish / "FinishLayer2.png", 720, 1136);
    writePngHeader(finish / "Star.png", 90, 90);
    const std::filesystem::path rate = root / "images/RateLayer";
    writePngHeader(rate / "CloseBtn.png", 72, 72);
    writePngHeader(rate / "GoBtn.png", 280, 104);
    for (const char* language : {"TW", "CN", "EN"}) {
        // A std::string, so that the joins below have one to work with; two C strings cannot be
        // added.
        const std::string code = language;
        writePngHeader(finish / ("BackBtn" + code + ".png"), 340, 116);
        writePngHeader(finish / ("Msg" + code + ".png"), 560, 200);
        writePngHeader(finish / ("Title" + code + ".png"), 620, 150);
        writePngHeader(rate / ("RateDlg" + code + ".png"), 640, 580);
    }
}

}  // namespace larktest

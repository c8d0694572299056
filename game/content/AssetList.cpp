/*
 * Builds the game's asset names from short tables and number ranges, without looking at the disk.
 * Whole names are copied as they stand; names that differ by language, zone, page or piece number
 * are put together in loops, so adding a picture means a new table entry or a wider range. The
 * picture, sound, music and font functions each return a list of their own, and allAssetNames
 * joins the four. Each call builds a fresh vector, in the same order.
 */
#include "game/content/AssetList.h"

#include "game/rules/CubeShapes.h"

namespace lark {
namespace {

// Stands apart from the run of shape numbers, so pieceImageNumbers adds it by hand after its loop.
constexpr int kTargetCellNo = 100;

// Pictures with one name each.
constexpr std::string_view kPlainImages[] = {
    "images/Training.png",
    "images/BackBtn.png",
    "images/HintBtn.png",
    "images/VideoAdBtn.png",
    "images/MusicBtnOn.png",
    "images/MusicBtnOff.png",
    "images/SoundBtnOn.png",
    "images/SoundBtnOff.png",
    "images/MoneyBG.png",
    "images/Alpha_108_108.png",
    "images/StartPageBG.png",
    "images/Light.png",
    "images/LogoPic.png",
    "images/SettingDlg/SettingBtn.png",
    "images/vexa_icon.png",
    "images/ChooseZonePageBG.png",
    "images/MsgDlgTW.png",
    "images/LockStage.png",
    "images/YellowBtn.png",
    "images/StageCleared.png",
    "images/PageLeftBtn.png",
    "images/PageLeftBtnPressed.png",
    "images/PageRightBtn.png",
    "images/PageRightBtnPressed.png",
    "images/ResultBody.png",
    "images/ResultHead.png",
    "images/Star.png",
    "images/NextBtn.png",
    "images/BackToChooseStageBtn.png",
    "images/FinishLayer/FinishLayer1.png",
    "images/FinishLayer/FinishLayer2.png",
    "images/FinishLayer/Star.png",
    "images/RateLayer/CloseBtn.png",
    "images/RateLayer/GoBtn.png",
    "images/SettingDlg/SettingDlg.png",
    "images/SettingDlg/CloseDlgBtn.png",
    "images/SettingDlg/MusicBtn.png",
    "images/SettingDlg/SoundBtn.png",
    "images/SettingDlg/SettingLeftBtn.png",
    "images/SettingDlg/SettingRightBtn.png",
    "images/SettingDlg/CloseBtn.png",
    "images/Coin300Btn.png",
    "images/Coin945Btn.png",
    "images/Coin1725Btn.png",
    "images/Coin3750Btn.png",
    "images/Coin13500Btn.png",
    "images/Coin60000Btn.png",
    "images/BlackPage.png",
    "images/FreeCoinLayer/FreeCoinDlg.png",
    "images/FreeCoinLayer/MsgCloceBtn.png",
    "images/MoreGameLayer/ProjectAmberly.png",
    "images/MoreGameLayer/ProjectBellwort.png",
    "images/MoreGameLayer/ProjectElsket.png",
};

// Prefixes completed by a language code and ".png".
constexpr std::string_view kLanguagePrefixes[] = {
    "images/ResultDlg",
    "images/GameNamePic",
    "images/StartBtn",
    "images/StartBtn2",
    "images/FinishLayer/Msg",
    "images/FinishLayer/Title",
    "images/FinishLayer/BackBtn",
    "images/RateLayer/RateDlg",
    "images/SettingDlg/Language",
    "images/ShopPage",
    "images/CloseBtn",
    "images/FreeCoinLayer/Title",
    "images/MoreGameLayer/moregames_Btn",
    "images/MoreGameLayer/share_Btn",
};

// The reward rows of the free-coins dialog: normal picture and disabled ("2") picture.
constexpr std::string_view kRewardButtons[] = {
    "Like",          "Share",          "ProjectDunmere", "ProjectAmberly", "ProjectBellwort",
    "ProjectElsket", "ProjectCorvane",
};

// Start sounds are listed for CN and TW but not for EN, so these names are written whole; a loop
// over kLanguageCodes would also make "sound/StartEN.wav", which is not in the list.
constexpr std::string_view kEffects[] = {
    "sound/Rotate.wav",  "sound/ResultLayer.wav",  "sound/StartCN.wav",
    "sound/StartTW.wav", "sound/BtnStartZone.wav", "sound/BtnStage.wav",
};

// The numbers after a character prefix have gaps (ma107, zo207 and zo211 are absent), so a
// counting loop would make names that are not listed here.
constexpr std::string_view kVoices[] = {
    "sound/zoHint01.wav", "sound/zoHint02.wav", "sound/zoHint03.wav", "sound/gmHint04.wav",
    "sound/gmHint05.wav", "sound/gmHint06.wav", "sound/maHint07.wav", "sound/maHint08.wav",
    "sound/maHint09.wav", "sound/ma101.wav",    "sound/ma102.wav",    "sound/ma103.wav",
    "sound/ma104.wav",    "sound/ma105.wav",    "sound/ma106.wav",    "sound/ma108.wav",
    "sound/ma109.wav",    "sound/ma110.wav",    "sound/ma111.wav",    "sound/ma114.wav",
    "sound/zo201.wav",    "sound/zo202.wav",    "sound/zo203.wav",    "sound/zo204.wav",
    "sound/zo205.wav",    "sound/zo206.wav",    "sound/zo209.wav",    "sound/zo210.wav",
    "sound/zo213.wav",    "sound/gm301.wav",    "sound/gm302.wav",    "sound/gm303.wav",
    "sound/gm304.wav",    "sound/gm305.wav",    "sound/gm306.wav",    "sound/gm307.wav",
};

// Takes the string by value and moves it in, so the temporaries the loops build are not copied
// again.
void append(std::vector<std::string>& out, std::string s) {
    out.push_back(std::move(s));
}

}  // namespace

std::vector<int> pieceImageNumbers() {
    std::vector<int> numbers;
    for (int n = 1; n <= kCubeShapeRows; ++n) {
        numbers.push_back(n);
    }
    // Relies on kCubeShapeRows staying below 100: a run that reached it would list this number
    // twice, and allImageNames its picture too.
    numbers.push_back(kTargetCellNo);
    return numbers;
}

std::string pieceImageName(int pieceNo) {
    return "images/LogicMap/" + std::to_string(pieceNo) + ".png";
}

// Shares its numbering with pieceImageName: piece 5 is "images/LogicMap/5.png" when movable and
// "images/LogicMap/Hint/5.png" when fixed.
std::string hintImageName(int pieceNo) {
    return "images/LogicMap/Hint/" + std::to_string(pieceNo) + ".png";
}

std::vector<std::string> allImageNames() {
    std::vector<std::string> names;
    for (auto name : kPlainImages) {
        append(names, std::string(name));
    }
    // The code follows the prefix with nothing between, so "images/StartBtn2" gives
    // "images/StartBtn2TW.png", then CN and EN. The 14 prefixes make 42 names.
    for (auto prefix : kLanguagePrefixes) {
        for (auto lang : kLanguageCodes) {
            append(names, std::string(prefix) + std::string(lang) + ".png");
        }
    }
    // Six names for each zone: three pictures without words and one button per language, such as
    // "images/ZoneBtn2EN.png" for zone 2.
    for (int zone = 1; zone <= 3; ++zone) {
        const std::string z = std::to_string(zone);
        append(names, "images/GamePageBG" + z + ".png");
        append(names, "images/ChooseStagePage" + z + ".png");
        append(names, "images/ZoneChar" + z + ".png");
        for (auto lang : kLanguageCodes) {
            append(names, "images/ZoneBtn" + z + std::string(lang) + ".png");
        }
    }
    for (int head = 1; head <= 4; ++head) {
        append(names, "images/StartHead" + std::to_string(head) + ".png");
    }
    for (auto who : kCharacterPrefixes) {
        append(names, "images/" + std::string(who) + "Head1.png");
        append(names, "images/" + std::string(who) + "Head2.png");
    }
    for (int page = 1; page <= kStagePagePictures; ++page) {
        append(names, "images/Point" + std::to_string(page) + ".png");
    }
    // "Like" becomes "images/FreeCoinLayer/Share/LikeBtn.png" and, for the disabled row,
    // "LikeBtn2.png" in the same folder.
    for (auto button : kRewardButtons) {
        const std::string base = "images/FreeCoinLayer/Share/" + std::string(button) + "Btn";
        append(names, base + ".png");
        append(names, base + "2.png");
    }
    for (int n : pieceImageNumbers()) {
        append(names, pieceImageName(n));
    }
    // Counts the shapes alone instead of using pieceImageNumbers, so the target cell gets no name
    // in the Hint folder.
    for (int n = 1; n <= kCubeShapeRows; ++n) {
        append(names, hintImageName(n));
    }
    return names;
}

std::vector<std::string> allSoundNames() {
    std::vector<std::string> names;
    for (auto name : kEffects) {
        append(names, std::string(name));
    }
    for (auto name : kVoices) {
        append(names, std::string(name));
    }
    return names;
}

std::vector<std::string> allMusicNames() {
    return {"music/GameSceneMusic01.mp3", "music/GameSceneMusic02.mp3",
            "music/StartSceneMusic01.mp3"};
}

std::vector<std::string> allFontNames() {
    return {"fonts/MyriadPro-Bold.otf"};
}

std::vector<std::string> allAssetNames() {
    std::vector<std::string> names = allImageNames();
    // The three functions have the same signature, so one loop can call them through a pointer.
    // The vector each returns is a temporary that lives until the inner loop ends, so its strings
    // can be moved out instead of copied.
    for (auto* part : {&allSoundNames, &allMusicNames, &allFontNames}) {
        for (auto& name : (*part)()) {
            names.push_back(std::move(name));
        }
    }
    return names;
}

}  // namespace lark

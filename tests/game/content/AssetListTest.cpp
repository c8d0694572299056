// The asset list against the asset folder and the game's code: every name the game loads
// is listed, every listed name is shipped, and the piece pictures have the piece sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/content/AssetList.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = LARKSPAN_ASSET_DIR;
const fs::path kSource = LARKSPAN_SOURCE_DIR;

std::string missingUnderAssets(const std::vector<std::string>& names) {
    std::string missing;
    for (const auto& name : names) {
        if (!fs::is_regular_file(kAssets / name)) {
            missing += "\n  " + name;
        }
    }
    return missing;
}

TEST(AssetFolder, HoldsEveryPicture) {
    EXPECT_EQ(missingUnderAssets(lark::allImageNames()), "");
}

TEST(AssetFolder, HoldsEverySoundAndVoice) {
    EXPECT_EQ(missingUnderAssets(lark::allSoundNames()), "");
}

TEST(AssetFolder, HoldsEveryMusicTrack) {
    EXPECT_EQ(missingUnderAssets(lark::allMusicNames()), "");
}

TEST(AssetFolder, HoldsTheFont) {
    EXPECT_EQ(missingUnderAssets(lark::allFontNames()), "");
}

TEST(AssetFolder, HoldsTheIcons) {
    EXPECT_EQ(missingUnderAssets(lark::allIconNames()), "");
}

TEST(AssetFolder, StaysUnderTwentyFiveMegabytes) {
    std::uintmax_t total = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets)) {
        if (entry.is_regular_file()) {
            total += entry.file_size();
        }
    }
    EXPECT_LT(total, 25u * 1024 * 1024);
}

TEST(AssetList, NamesAreUniqueAndInTheFiveFolders) {
    const auto names = lark::allAssetNames();
    const std::set<std::string> unique(names.begin(), names.end());
    EXPECT_EQ(unique.size(), names.size());
    const std::regex shape(
        R"((images/.+\.png)|(sound/.+\.wav)|(music/.+\.mp3)|(fonts/.+\.otf)|(icons/.+\.(png|svg)))");
    for (const auto& name : names) {
        EXPECT_TRUE(std::regex_match(name, shape)) << name;
    }
}

// Names the screens build from parts, with their languages and numbered variants.
TEST(AssetList, HoldsEveryVariantOfTheComposedNames) {
    const auto names = lark::allAssetNames();
    const std::set<std::string> listed(names.begin(), names.end());
    std::vector<std::string> expected = {
        "images/ZoneBtn2EN.png",
        "images/LogicMap/100.png",
        "images/LogicMap/68.png",
        "images/FreeCoinLayer/Share/ProjectCorvaneBtn2.png",
        "images/FreeCoinLayer/Share/LikeBtn2.png",
        "images/SettingDlg/LanguageCN.png",
        "images/StartBtn2EN.png",
        "sound/gm307.wav",
        "sound/StartCN.wav",
        "music/StartSceneMusic01.mp3",
        "fonts/MyriadPro-Bold.otf",
    };
    for (int n = 1; n <= 87; ++n) {
        expected.push_back("images/LogicMap/" + std::to_string(n) + ".png");
        expected.push_back("images/LogicMap/Hint/" + std::to_string(n) + ".png");
    }
    for (int page = 1; page <= 25; ++page) {
        expected.push_back("images/Point" + std::to_string(page) + ".png");
    }
    for (const char* lang : {"TW", "CN", "EN"}) {
        for (const char* prefix :
             {"images/ResultDlg", "images/GameNamePic", "images/StartBtn", "images/ShopPage",
              "images/CloseBtn", "images/FinishLayer/Msg", "images/FinishLayer/Title",
              "images/FinishLayer/BackBtn", "images/RateLayer/RateDlg",
              "images/FreeCoinLayer/Title", "images/MoreGameLayer/moregames_Btn",
              "images/MoreGameLayer/share_Btn", "images/ZoneBtn1", "images/ZoneBtn3"}) {
            expected.push_back(std::string(prefix) + lang + ".png");
        }
    }
    for (const char* who : {"ma", "zo", "gm"}) {
        for (const char* frame : {"1", "2"}) {
            expected.push_back(std::string("images/") + who + "Head" + frame + ".png");
        }
    }
    for (int zone = 1; zone <= 3; ++zone) {
        const std::string z = std::to_string(zone);
        for (const char* prefix :
             {"images/GamePageBG", "images/ChooseStagePage", "images/ZoneChar"}) {
            expected.push_back(prefix + z + ".png");
        }
    }
    for (const auto& name : expected) {
        EXPECT_TRUE(listed.count(name)) << name;
    }
}

std::string readText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every asset literal in the game's code is a listed name, or the start of one that the
// code completes (a number, a language code); so a new picture cannot skip the list. The
// walk goes down every room of game/, and must find the rooms that load pictures and sounds.
TEST(AssetList, CoversEveryAssetNameInTheGameCode) {
    const auto names = lark::allAssetNames();
    const std::regex literal(R"re("((images|sound|music|fonts|icons)/[^"]*)")re");
    std::set<std::string> filesWithNames;
    int checked = 0;
    for (const char* folder : {"game", "platform", "app"}) {
        if (!fs::is_directory(kSource / folder)) {
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(kSource / folder)) {
            if (entry.path().extension() != ".cpp" || entry.path().filename() == "AssetList.cpp") {
                continue;
            }
            const std::string code = readText(entry.path());
            const std::string where = fs::relative(entry.path(), kSource).generic_string();
            for (std::sregex_iterator it(code.begin(), code.end(), literal), end; it != end; ++it) {
                const std::string used = (*it)[1];
                const bool known = std::any_of(names.begin(), names.end(), [&](const auto& name) {
                    return name.compare(0, used.size(), used) == 0;
                });
                EXPECT_TRUE(known) << used << " in " << where;
                filesWithNames.insert(where);
                ++checked;
            }
        }
    }
    // The game scene and the result dialog load dozens of names between them.
    EXPECT_GT(checked, 30);
    EXPECT_TRUE(filesWithNames.count("game/play/GameScene.cpp")) << checked;
    EXPECT_TRUE(filesWithNames.count("game/dialogs/ResultLayer.cpp")) << checked;
}

// Width and height of a PNG from its header; {0, 0} when the file is no PNG.
std::array<int, 2> pngSize(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::array<unsigned char, 24> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!in || !std::equal(std::begin(signature), std::end(signature), head.begin())) {
        return {0, 0};
    }
    auto be32 = [&](int at) {
        return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3];
    };
    return {be32(16), be32(20)};
}

// Bounding box of rotation 0 in columns x rows, by piece number, as the catalogue lists it.
struct PieceSize {
    int piece, columns, rows;
};
constexpr PieceSize kPieceSizes[] = {
    {1, 1, 1},  {2, 1, 2},  {3, 2, 1},  {4, 1, 3},  {5, 3, 1},  {6, 2, 2},  {7, 2, 2},  {8, 2, 2},
    {9, 2, 2},  {10, 1, 4}, {11, 4, 1}, {12, 3, 2}, {13, 2, 3}, {14, 3, 2}, {15, 2, 3}, {16, 2, 3},
    {17, 3, 2}, {18, 2, 3}, {19, 3, 2}, {20, 2, 3}, {21, 3, 2}, {22, 2, 3}, {23, 3, 2}, {24, 2, 3},
    {25, 3, 2}, {26, 2, 3}, {27, 3, 2}, {28, 2, 2}, {29, 5, 1}, {30, 1, 5}, {31, 2, 4}, {32, 4, 2},
    {33, 2, 4}, {34, 4, 2}, {35, 2, 4}, {36, 4, 2}, {37, 2, 4}, {38, 4, 2}, {39, 3, 3}, {40, 3, 3},
    {41, 3, 3}, {42, 3, 3}, {43, 3, 3}, {44, 3, 3}, {45, 3, 3}, {46, 3, 3}, {47, 3, 3}, {48, 2, 3},
    {49, 3, 2}, {50, 2, 3}, {51, 3, 2}, {52, 2, 3}, {53, 3, 2}, {54, 2, 3}, {55, 3, 2}, {56, 4, 2},
    {57, 2, 4}, {58, 4, 2}, {59, 2, 4}, {60, 4, 2}, {61, 2, 4}, {62, 4, 2}, {63, 2, 4}, {64, 3, 3},
    {65, 3, 3}, {66, 3, 3}, {67, 3, 3}, {84, 2, 3}, {85, 3, 2}, {86, 2, 3}, {87, 3, 2},
};

TEST(PiecePictures, HaveSeventyPixelsPerCellOfTheirBox) {
    std::vector<PieceSize> sizes(std::begin(kPieceSizes), std::end(kPieceSizes));
    // Shapeless numbers cover their reference cell only: one cell's picture.
    for (int n = 68; n <= 83; ++n) {
        sizes.push_back({n, 1, 1});
    }
    for (const auto& size : sizes) {
        const std::array<int, 2> expected = {70 * size.columns, 70 * size.rows};
        EXPECT_EQ(pngSize(kAssets / lark::pieceImageName(size.piece)), expected)
            << "piece " << size.piece;
        EXPECT_EQ(pngSize(kAssets / lark::hintImageName(size.piece)), expected)
            << "hint " << size.piece;
    }
}

TEST(PiecePictures, TargetCellIsOneCell) {
    EXPECT_EQ(pngSize(kAssets / lark::pieceImageName(100)), (std::array<int, 2>{70, 70}));
}

// Icon themes file a picture under its size: each must be as large as its name says.
TEST(IconPictures, AreSquaresOfTheSizeTheyAreNamedFor) {
    for (const int size : lark::kIconSizes) {
        EXPECT_EQ(pngSize(kAssets / lark::iconName(size)), (std::array<int, 2>{size, size}))
            << size;
    }
    const auto names = lark::allIconNames();
    EXPECT_NE(std::find(names.begin(), names.end(), lark::kWindowIconName), names.end());
}

}  // namespace

#pragma once

/// Every asset name the game loads (pictures, sounds, music, font, its icon), in one list.

#include <string>
#include <string_view>
#include <vector>

namespace lark {

/// The three language codes that language-dependent pictures carry.
inline constexpr std::string_view kLanguageCodes[] = {"TW", "CN", "EN"};

/// Highest page number that has a stage-page picture ("images/Point" + n + ".png").
inline constexpr int kStagePagePictures = 25;

/// Piece numbers that have a picture in "images/LogicMap/" (1 to 87 and the target cell 100).
std::vector<int> pieceImageNumbers();

/// Name of the movable-piece picture of a number.
std::string pieceImageName(int pieceNo);

/// Name of the fixed (hint and backdrop) picture of a number.
std::string hintImageName(int pieceNo);

/// Character prefixes of the three voiced characters.
inline constexpr std::string_view kCharacterPrefixes[] = {"ma", "zo", "gm"};

/// Every picture name under "images/".
std::vector<std::string> allImageNames();

/// Every sound-effect and voice name under "sound/".
std::vector<std::string> allSoundNames();

/// Every music track under "music/".
std::vector<std::string> allMusicNames();

/// Every font under "fonts/".
std::vector<std::string> allFontNames();

/// The program's icon sizes, as desktop menus and icon themes ask for them.
inline constexpr int kIconSizes[] = {48, 64, 128, 256};

/// The icon picture of one size ("icons/48.png").
std::string iconName(int size);

/// The icon the window shows; taskbars and window switchers scale it down.
inline constexpr std::string_view kWindowIconName = "icons/128.png";

/// The same drawing as SVG, for icon themes' scalable folder.
inline constexpr std::string_view kScalableIconName = "icons/scalable.svg";

/// The program's icon in every size, then as SVG.
std::vector<std::string> allIconNames();

/// Every asset name above, pictures first.
std::vector<std::string> allAssetNames();

}  // namespace lark

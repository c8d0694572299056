#pragma once

/// The painters of every picture the game loads, by asset name.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/TextRenderer.h"
#include "tools/assetgen/VectorArt.h"

namespace lark::art {

/// The game's design screen, which full-screen pictures cover.
inline constexpr int kScreenW = 720;
inline constexpr int kScreenH = 1136;

/// The one text renderer every painter shares.
inline TextRenderer& text() {
    return TextRenderer::getInstance();
}

/// Asset name -> painter of that picture.
using PictureBook = std::map<std::string, std::function<Canvas()>>;

/// One text in the three languages.
struct Tri {
    const char* tw;
    const char* cn;
    const char* en;
    /// The text for a language code ("TW", "CN", "EN").
    const char* in(std::string_view lang) const {
        return lang == "TW" ? tw : lang == "CN" ? cn : en;
    }
};

/// Registers the painter of an asset name for each language ("prefix" + code + ".png").
void addPerLanguage(PictureBook& book, const std::string& prefix,
                    const std::function<Canvas(std::string_view lang)>& paint);

/// Pieces, hints, the target cell, the game backgrounds and controls, the heads.
void addGamePictures(PictureBook& book);
/// The title, zone and stage selection screens.
void addMenuPictures(PictureBook& book);
/// Result, finish, rate and settings dialogs.
void addDialogPictures(PictureBook& book);
/// Coin shop, free coins and more games.
void addCoinPictures(PictureBook& book);

/// The side of a zone's mascot picture ("images/ZoneChar1.png").
inline constexpr int kZoneMascotSize = 150;
/// A zone's mascot (1 easy, 2 normal, 3 hard) as its picture shows it.
Drawing zoneMascot(int zone);

/// Every painter, keyed by asset name.
const PictureBook& pictureBook();

}  // namespace lark::art

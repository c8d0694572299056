/*
 * Renders one zone mascot as PNG at a requested icon size or as SVG, choosing by asset name.
 */
#include "tools/assetgen/Icons.h"

#include "game/content/AssetList.h"
#include "tools/assetgen/Pictures.h"
#include "tools/assetgen/PngWriter.h"

namespace lark::art {

namespace {

// The zone whose mascot stands for the game.
constexpr int kIconZone = 1;

}  // namespace

Canvas iconPicture(int size) {
    Canvas c(size, size);
    // The cast keeps the division in floating point: size 75 gives 0.5, where integer division
    // would give 0.
    paint(c, scaled(zoneMascot(kIconZone), static_cast<float>(size) / kZoneMascotSize));
    return c;
}

std::string iconSvg() {
    return toSvg(zoneMascot(kIconZone), kZoneMascotSize, kZoneMascotSize);
}

std::string renderIcon(const std::string& name) {
    if (name == kScalableIconName) {
        return iconSvg();
    }
    for (const int size : kIconSizes) {
        if (name == iconName(size)) {
            return encodePng(iconPicture(size));
        }
    }
    return {};
}

}  // namespace lark::art

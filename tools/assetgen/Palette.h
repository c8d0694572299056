#pragma once

/// The shared colours of every picture, so the screens read as one set.

#include "tools/assetgen/Canvas.h"

namespace lark::art::palette {

inline constexpr Rgba kInk{38, 34, 66};  ///< outlines and dark text
inline constexpr Rgba kWhite{255, 255, 255};
inline constexpr Rgba kCream{255, 248, 232};  ///< dialog paper
inline constexpr Rgba kSun{255, 204, 51};     ///< stars, coins
inline constexpr Rgba kCoral{255, 112, 97};   ///< warm buttons
inline constexpr Rgba kLeaf{86, 196, 96};     ///< go and start buttons
inline constexpr Rgba kSky{76, 164, 240};     ///< cool buttons
inline constexpr Rgba kGrape{150, 98, 214};   ///< accents
inline constexpr Rgba kRose{240, 98, 160};
inline constexpr Rgba kTeal{40, 186, 176};
inline constexpr Rgba kGrey{160, 160, 172};  ///< disabled and locked
inline constexpr Rgba kRed{232, 62, 62};     ///< close and "off" marks
inline constexpr Rgba kTarget{44, 40, 96};   ///< target cells: the dark silhouette

/// Background gradient of a zone (1 easy, 2 normal, 3 hard), top and bottom.
struct ZoneSky {
    Rgba top, bottom, accent;
};
ZoneSky zoneSky(int zone);

}  // namespace lark::art::palette

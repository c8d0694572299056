/*
 * Maps a zone to its sky gradient and accent; zones other than 1 and 2 get the coral set.
 */
#include "tools/assetgen/Palette.h"

namespace lark::art::palette {

ZoneSky zoneSky(int zone) {
    switch (zone) {
        case 1:
            return {{150, 226, 170}, {236, 250, 214}, kLeaf};
        case 2:
            return {{128, 196, 255}, {222, 240, 255}, kSky};
        default:
            return {{255, 160, 130}, {255, 226, 190}, kCoral};
    }
}

}  // namespace lark::art::palette

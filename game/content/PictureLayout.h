#pragma once

/// Where our generated pictures leave room for the labels the screens write on them, in each
/// picture's own pixels (origin top-left, y down): the asset generator draws around these
/// and the screens place their labels in them.

namespace pictures {

/// A circle in a picture's pixels.
struct Circle {
    float cx = 0, cy = 0, r = 0;
};

/// A box in a picture's pixels, from its top-left corner.
struct Box {
    float left = 0, top = 0, width = 0, height = 0;
    constexpr float centreX() const { return left + width / 2; }
    constexpr float centreY() const { return top + height / 2; }
};

/// A picture's size.
struct Extent {
    float width = 0, height = 0;
};

/// images/MoneyBG.png, the coins button: a coin on the left, a "+" on the right, the
/// balance between them on a dark band.
inline constexpr Extent kMoneyPicture{240, 72};
inline constexpr Circle kMoneyCoin{36, 36, 26};
inline constexpr Circle kMoneyPlus{206, 37, 24};
/// Air kept between the balance and the two icons.
inline constexpr float kMoneyAir = 4;
inline constexpr Box kMoneyBalance{
    kMoneyCoin.cx + kMoneyCoin.r + kMoneyAir, 8,
    kMoneyPlus.cx - kMoneyPlus.r - kMoneyAir - (kMoneyCoin.cx + kMoneyCoin.r + kMoneyAir), 56};

/// images/ZoneBtn<n><language>.png, a zone's button: the mascot's window on the left, the
/// zone's name at the top, and below it the dark plate of the progress label, left of the
/// difficulty stars.
inline constexpr Extent kZonePicture{560, 200};
inline constexpr Circle kZoneMascotWindow{88, 92, 74};
inline constexpr Box kZoneProgressPlate{204, 110, 200, 52};
/// The first of the three stars; the others follow kZoneStarStep apart.
inline constexpr Circle kZoneFirstStar{440, 134, 17};
inline constexpr float kZoneStarStep = 36;
/// Air kept between the progress label and the plate's ends.
inline constexpr float kZoneProgressAir = 12;

}  // namespace pictures

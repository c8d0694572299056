#pragma once

/// Decodes the plain PNG kinds the game ships (8 bits a channel, not interlaced, no colour
/// space chunks) in one pass through libdeflate, several times faster than libpng's rows.

#include <cstddef>
#include <span>

namespace lark {

/// What a quick decode found.
enum class QuickPng {
    Decoded,  // the pixels are written
    NotMine,  // another kind of PNG, or a file that may be damaged: ask libpng
};

/// Decodes a whole PNG file held in memory as ARGB8888 into `pixels` (`pitch` bytes a row,
/// `width` x `height`, the header's size). `hasAlpha` says whether the file carries alpha
/// (a channel or a transparent palette entry). On NotMine the pixels are undefined; the
/// bytes past each row are always left alone. A picture with four bytes a pixel, or rows
/// wider than the picture, is decoded only while its data is small (128 KB), as it needs a
/// buffer of that size besides the pixels.
QuickPng quickDecodePng(std::span<const unsigned char> file, int width, int height, void* pixels,
                        int pitch, bool* hasAlpha);

}  // namespace lark

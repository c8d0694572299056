#pragma once

// The pictures of a typical game frame, written once to a scratch folder: a full-screen
// background, a board cell, a piece and the label texts.

#include <filesystem>
#include <string>
#include <vector>

namespace benchsdl {

struct BoardImages {
    std::filesystem::path dir;
    std::string background;  // 720 x 1136, opaque
    std::string cell;        // 60 x 60, soft edge
    std::string piece;       // 140 x 210 (two by three cells at 70), with transparent parts
};

/// Writes the images (SDL must not be needed beyond the backend's PNG writer).
BoardImages writeBoardImages();

/// The ten label texts, in all three languages.
const std::vector<std::string>& boardLabelTexts();

/// Peak resident set of this process, in megabytes.
double peakRssMegabytes();

}  // namespace benchsdl

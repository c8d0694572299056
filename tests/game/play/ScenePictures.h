#pragma once

// Stand-ins for the pictures and sounds the game scene and its dialogs load: PNG
// headers of the real sizes (the null backend reads only the size) and placeholder sounds.

#include <filesystem>

namespace larktest {

/// Width and height in cells of a piece's unturned picture (1 x 1 outside the table).
std::pair<int, int> piecePictureCells(int pieceNo);

/// Writes every picture and sound the game scene uses under root.
void writeScenePictures(const std::filesystem::path& root);

}  // namespace larktest

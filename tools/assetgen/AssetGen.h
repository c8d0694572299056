#pragma once

/// Generation of every picture of the asset list into an asset folder.

#include <string>
#include <vector>

namespace lark::art {

/// What one generation run produced or found wrong.
struct GenReport {
    std::vector<std::string> written;  ///< asset names written
    std::vector<std::string> errors;   ///< one line per failure
};

/// The PNG bytes of one picture by asset name; empty when no painter knows the name.
std::string renderPicture(const std::string& name);

/// Writes every picture of the asset list, and the program's icons, under outDir.
void generatePictures(const std::string& outDir, GenReport& report);

}  // namespace lark::art

#pragma once

/// The difficulty curve of the zones as a PNG: one line a zone over the stage numbers.

#include <string>
#include <vector>

namespace stagegen {

/// The PNG bytes of the plot: each zone's difficulty per stage, easy, normal and hard in
/// green, orange and red, with a legend.
std::string plotDifficulty(const std::vector<std::vector<double>>& zones);

}  // namespace stagegen

#pragma once

/// Where the game finds its assets when no --assets is given.

#include <string>

/// The assets installed beside the program (share/larkspan-cube/assets under the prefix
/// the program or its library was installed to), else the build's own asset folder.
std::string defaultAssetDir();

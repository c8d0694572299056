#pragma once

// Where the bot's game finds its assets: the one place to change to play on the real ones.

#include <filesystem>

namespace bot {

/// The asset root for the bot. With LARKSPAN_BOT_ASSET_DIR set at configure time, that
/// folder as it is; otherwise scratch, filled with stand-in pictures and sounds of the real
/// sizes and the real stage files, so the bot needs no generated pictures.
std::filesystem::path prepareAssetRoot(const std::filesystem::path& scratch);

}  // namespace bot

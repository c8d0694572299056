/*
 * Picks the folder the bot's game loads from. A configured one is returned before anything is
 * written; otherwise the pictures and three stage files go into scratch.
 */
#include "tests/game/play/BotAssets.h"

#include "game/content/Zones.h"
#include "tests/game/play/ScenePictures.h"

namespace bot {

std::filesystem::path prepareAssetRoot(const std::filesystem::path& scratch) {
    std::filesystem::path chosen = LARKSPAN_BOT_ASSET_DIR;
    if (!chosen.empty())
        return chosen;
    larktest::writeScenePictures(scratch);
    const std::filesystem::path stages = LARKSPAN_ASSET_DIR;
    for (int zone = 1; zone <= 3; ++zone) {
        // Overwriting allows a scratch folder to be filled again.
        std::filesystem::copy_file(stages / zoneStageFile(zone), scratch / zoneStageFile(zone),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    return scratch;
}

}  // namespace bot

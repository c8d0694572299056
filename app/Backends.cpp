/*
 * Turns parsed desktop options into a backend: SDL when LARKSPAN_HAVE_SDL is defined, else the
 * null one. The icon is looked up through FileUtils, so the asset root has to be set before the
 * call.
 */
#include "app/Backends.h"

#include "app/GameOptions.h"
#include "engine/backends/null/NullBackend.h"
#include "engine/services/FileUtils.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Log.h"
#include "game/content/AssetList.h"
#ifdef LARKSPAN_HAVE_SDL
#include "engine/backends/sdl/SdlBackend.h"
#endif

std::unique_ptr<lark::Backend> makeDesktopBackend(const lark::DesktopOptions& options,
                                                  std::string& error, bool& noDisplay) {
    // Cleared up front, so the caller reads a definite value even on the null backend's path,
    // which doesn't touch it again.
    noDisplay = false;
#ifdef LARKSPAN_HAVE_SDL
    lark::SdlBackendOptions sdl;
    sdl.headless = options.headless;
    sdl.windowWidth = options.windowWidth;
    sdl.windowHeight = options.windowHeight;
    sdl.title = "Larkspan Cube";
    // One name whichever program opens the window, the one the menu entry expects.
    sdl.windowClass = LARKSPAN_APP_ID;
    sdl.fontsAhead = gameOpensOnText(options.appArguments);
    if (!options.headless) {
        sdl.iconPath = lark::FileUtils::getInstance().fullPathForFilename(lark::kWindowIconName);
        // A missing icon is only reported: the start goes on with an empty path.
        if (sdl.iconPath.empty())
            lark::reportMissingAsset(lark::kWindowIconName);
    }
    if (!options.headless) {
        const std::string dataDir =
            options.dataDir.empty() ? lark::KeyValueStore::defaultDataDir() : options.dataDir;
        // Set for a windowed run only; a headless one leaves placeFile at its default.
        sdl.placeFile = dataDir + "/window.txt";
    }
    return lark::makeSdlBackend(sdl, &error, &noDisplay);
#else
    (void)error;
    if (!options.headless)
        lark::log("main", "built without SDL: running with no window");
    return lark::makeNullBackend();
#endif
}

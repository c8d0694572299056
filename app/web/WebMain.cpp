// The game in a web page: the desktop program's start, with its frames handed to the
// browser's animation loop, as a page's only thread must return to the browser between
// frames. The page passes the options (from its address) as the program's arguments, lays
// the assets out under /assets and keeps the record under /data.

#include <emscripten.h>

// EM_ASM's JavaScript names its arguments $0, $1, ...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/GameOptions.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/glue/Desktop.h"
#include "engine/services/EventLog.h"
#include "engine/services/FileUtils.h"
#include "engine/services/web/LateFiles.h"
#include "platform/GameStart.h"
#include "platform/web/WebHost.h"
#include "platform/web/WebProbe.h"

namespace {

constexpr const char* kAssetDir = "/assets";
constexpr const char* kDataDir = "/data";

// The screen shown, named as the event log names it: the page lets a touch on a screen
// through only once the pictures of the screens it leads to have arrived.
std::string screenName() {
    const lark::Scene* scene = lark::Director::getInstance()->getRunningScene();
    if (scene == nullptr)
        return {};
    const auto& children = scene->getChildren();
    return children.empty() ? scene->getClassName() : children.back()->getClassName();
}

/// What the browser's frames run: the game, and the screen last told to the page.
struct PageLoop {
    lark::DesktopRunner* runner = nullptr;
    std::string screen;
};

void frameFromBrowser(void* loop) {
    auto& page = *static_cast<PageLoop*>(loop);
    const bool going = page.runner->step();
    if (std::string name = screenName(); name != page.screen) {
        page.screen = std::move(name);
        EM_ASM(
            {
                if (Module.onScreen)
                    Module.onScreen(UTF8ToString($0));
            },
            page.screen.c_str());
    }
    if (!going) {
        emscripten_cancel_main_loop();
        EM_ASM(if (Module.onGameEnded) Module.onGameEnded(););
    }
}

int fail(const std::string& message) {
    std::fprintf(stderr, "larkspan: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The page's own option: frame N shows what a headless run's frame N shows (the tests
    // hold the page's pictures to the native program's).
    const auto virtualTime = std::remove(args.begin(), args.end(), std::string("--virtual-time"));
    const bool withVirtualTime = virtualTime != args.end();
    args.erase(virtualTime, args.end());
    lark::DesktopOptions options;
    std::string error;
    const auto appOptions = gameOptions();
    if (!lark::parseDesktopOptions(args, options, error, appOptions))
        return fail(error);
    lark::EventLog::getInstance().setLogLinesOnConsole(options.verbose);
    if (options.assetsDir.empty())
        options.assetsDir = kAssetDir;
    if (options.dataDir.empty())
        options.dataDir = kDataDir;
    lark::FileUtils::getInstance().setAssetRoot(options.assetsDir);
    // Only the title's files are in: the rest land behind its first frame.
    lark::expectLateFiles();
    if (const std::string problem = gameContentProblem(options.appArguments); !problem.empty())
        return fail(problem);

    lark::SdlBackendOptions sdl;
    sdl.title = "Larkspan Cube";
    // The canvas is the window: no display server to ask, no place to keep.
    sdl.askServer = nullptr;
    auto backend = lark::makeSdlBackend(sdl, &error);
    if (!backend)
        return fail(error);
    auto arguments = options.appArguments;
    // The runner and the loop live as long as the page: the browser calls back into them
    // every frame after main has returned.
    auto* runner =
        std::make_unique<lark::DesktopRunner>(std::move(options), std::move(backend)).release();
    if (withVirtualTime)
        runner->useVirtualTime();
    // Host calls and the record reach the page before anything opens the store.
    bindWebHost();
    exposeWebProbe();
    if (const int code = runner->prepare(); code != 0)
        return code;
    larkspan_app_init();
    lark::Application* app = lark::Application::getInstance();
    app->setArguments(std::move(arguments));
    runner->setPacedByCaller(true);
    runner->start(*app);
    auto* loop = std::make_unique<PageLoop>(PageLoop{runner, {}}).release();
    emscripten_set_main_loop_arg(frameFromBrowser, loop, 0, 1);
    return 0;
}

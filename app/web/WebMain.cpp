// The game in a web page: the desktop program's start, with its frames handed to the
// browser's animation loop, as a page's only thread must return to the browser between
// frames. The page passes the options (from its address) as the program's arguments, lays
// the assets out under /assets and keeps the record under /data.

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/GameOptions.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/core/Application.h"
#include "engine/glue/Desktop.h"
#include "engine/services/EventLog.h"
#include "engine/services/FileUtils.h"
#include "platform/GameStart.h"
#include "platform/web/WebHost.h"
#include "platform/web/WebProbe.h"

namespace {

constexpr const char* kAssetDir = "/assets";
constexpr const char* kDataDir = "/data";

void frameFromBrowser(void* runner) {
    if (!static_cast<lark::DesktopRunner*>(runner)->step()) {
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
    // The runner lives as long as the page: the browser calls back into it every frame
    // after main has returned.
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
    emscripten_set_main_loop_arg(frameFromBrowser, runner, 0, 1);
    return 0;
}

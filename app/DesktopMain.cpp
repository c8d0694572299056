/*
 * Takes the desktop program from its command line to its exit code: parse the options, settle the
 * asset folder, check the game's options against its content, make the backend, then prepare and
 * run a DesktopRunner. A stage that fails returns at once, with 2 for bad options or no display
 * and 1 for another backend failure. The asset root is set before the content check and the
 * backend, as both read files through it.
 */
#include "app/DesktopMain.h"

#include <cstdio>
#include <cstdlib>

#include "app/AssetDir.h"
#include "app/Backends.h"
#include "app/GameOptions.h"
#include "engine/core/Application.h"
#include "engine/glue/Desktop.h"
#include "engine/services/EventLog.h"
#include "engine/services/FileUtils.h"

namespace {

// Says what was missing and how to play with no window at all.
void reportNoDisplay() {
    // The hint needs both variables unset; with just one of them set, the message leaves it out.
    const bool noVariables =
        std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr;
    std::fprintf(stderr,
                 "larkspan: no display to open a window on%s.\n"
                 "To play without a window, add --headless (with --script FILE to play a "
                 "script and --screenshot FILE to see the last frame; --help lists them).\n",
                 noVariables ? " (neither DISPLAY nor WAYLAND_DISPLAY is set)" : "");
}

}  // namespace

int runDesktopProgram(const std::vector<std::string>& args,
                      const std::function<void(lark::DesktopRunner&)>& initApp,
                      const std::function<void()>& onEnd) {
    lark::DesktopOptions options;
    std::string error;
    const auto appOptions = gameOptions();
    if (!lark::parseDesktopOptions(args, options, error, appOptions)) {
        std::fprintf(stderr, "larkspan: %s (--help lists the options)\n", error.c_str());
        return 2;
    }
    lark::EventLog::getInstance().setLogLinesOnConsole(options.verbose);
    // Answered before the asset folder is looked up, so help and version work with no assets at
    // hand.
    if (options.showHelp || options.showVersion) {
        std::printf("Larkspan Cube %s\n", LARKSPAN_VERSION);
        if (options.showHelp)
            std::printf("%s", lark::desktopUsage(appOptions).c_str());
        // The host prints its own lines after these.
        std::fflush(stdout);
        return 0;
    }
    if (options.assetsDir.empty()) {
        options.assetsDir = defaultAssetDir();
    }
    // Values the game checks against its content, read from the folder it will play from.
    lark::FileUtils::getInstance().setAssetRoot(options.assetsDir);
    if (const std::string problem = gameContentProblem(options.appArguments); !problem.empty()) {
        std::fprintf(stderr, "larkspan: %s (--help lists the options)\n", problem.c_str());
        return 2;
    }
    bool noDisplay = false;
    auto backend = makeDesktopBackend(options, error, noDisplay);
    if (!backend) {
        if (noDisplay) {
            reportNoDisplay();
            return 2;
        }
        std::fprintf(stderr, "larkspan: %s\n", error.c_str());
        return 1;
    }
    // Copied before the next line moves options into the runner; after that move, options must not
    // be read.
    auto arguments = options.appArguments;
    lark::DesktopRunner runner(std::move(options), std::move(backend));
    if (const int code = runner.prepare(); code != 0) {
        return code;
    }
    // The application has to exist once this returns, as the next line fetches it.
    initApp(runner);
    lark::Application* app = lark::Application::getInstance();
    app->setArguments(std::move(arguments));
    const int code = runner.run(*app);
    // Calling an empty std::function throws, and onEnd is empty by default.
    if (onEnd) {
        onEnd();
    }
    return code;
}

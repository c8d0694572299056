#include "app/DesktopMain.h"

#include <cstdio>

#include "app/Backends.h"
#include "engine/core/Application.h"
#include "engine/glue/Desktop.h"

int runDesktopProgram(const std::vector<std::string>& args,
                      const std::function<void(lark::DesktopRunner&)>& initApp,
                      const std::function<void()>& onEnd) {
    lark::DesktopOptions options;
    std::string error;
    if (!lark::parseDesktopOptions(args, options, error)) {
        std::fprintf(stderr, "larkspan: %s\n%s", error.c_str(), lark::desktopUsage().c_str());
        return 2;
    }
    if (options.assetsDir.empty()) {
        options.assetsDir = LARKSPAN_ASSET_DIR;
    }
    auto backend = makeDesktopBackend(options, error);
    if (!backend) {
        std::fprintf(stderr, "larkspan: %s\n", error.c_str());
        return 1;
    }
    auto arguments = options.appArguments;
    lark::DesktopRunner runner(std::move(options), std::move(backend));
    if (const int code = runner.prepare(); code != 0) {
        return code;
    }
    initApp(runner);
    lark::Application* app = lark::Application::getInstance();
    app->setArguments(std::move(arguments));
    const int code = runner.run(*app);
    if (onEnd) {
        onEnd();
    }
    return code;
}

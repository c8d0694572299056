// The desktop program without a Java host: the engine's glue calls the native entry point
// directly, as the host would, and runs the frame loop. With --stand-in-host its scripts'
// "pay" and "message" arrive from a thread of their own, as the host's would; without it
// they are skipped, as every host method is.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/DesktopMain.h"
#include "app/StandInHost.h"
#include "engine/glue/DesktopOptions.h"
#include "platform/GameStart.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const auto standIn = std::remove(args.begin(), args.end(), std::string("--stand-in-host"));
    const bool withStandIn = standIn != args.end();
    args.erase(standIn, args.end());
    const int code = runDesktopProgram(args, [withStandIn](lark::DesktopRunner& runner) {
        larkspan_app_init();
        if (withStandIn)
            registerStandInHostCommands(runner);
    });
    // The game listed its own options; this program's follow, as the Java host's do there.
    if (code == 0 && std::find(args.begin(), args.end(), "--help") != args.end()) {
        std::printf("Options of the native program:\n%s",
                    lark::usageLine("--stand-in-host", "",
                                    "a script's pay and message arrive from a thread of their "
                                    "own, as the host's would")
                        .c_str());
    }
    return code;
}

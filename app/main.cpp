// The desktop program without a Java host: the engine's glue calls the native entry point
// directly, as the host would, and runs the frame loop; its scripts pay and send messages
// through a stand-in for the host's worker threads.

#include <string>
#include <vector>

#include "app/DesktopMain.h"
#include "app/StandInHost.h"
#include "platform/GameStart.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return runDesktopProgram(args, [](lark::DesktopRunner& runner) {
        larkspan_app_init();
        registerStandInHostCommands(runner);
    });
}

// The desktop program with a host whose message is huge: a script's `message TEXT|TITLE`
// arrives from a thread of its own as the host's would, its text repeated to a mebibyte.
// Run under /usr/bin/time -v (bench/host-message-memory.sh) for the peak memory.

#include <string>
#include <thread>
#include <vector>

#include "app/DesktopMain.h"
#include "engine/glue/Desktop.h"
#include "platform/GameStart.h"
#include "platform/HostCallbacks.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return runDesktopProgram(args, [](lark::DesktopRunner& runner) {
        larkspan_app_init();
        runner.setScriptHandler("message", [](const lark::ScriptCommand& command) {
            const auto bar = command.rest.rfind('|');
            const std::string unit = command.rest.substr(0, bar);
            std::string text;
            while (text.size() < (1u << 20))
                text += unit;
            std::thread host(
                [&text, title = command.rest.substr(bar + 1)] { postMessageBox(text, title); });
            host.join();
        });
    });
}

#include "app/StandInHost.h"

#include <cmath>
#include <string>
#include <thread>
#include <utility>

#include "engine/glue/Desktop.h"
#include "platform/HostCallbacks.h"

namespace {

// Joined before the command returns, so the frame the glue runs next takes the callback in.
template <class Work>
void fromWorker(Work work) {
    std::thread worker(std::move(work));
    worker.join();
}

}  // namespace

void registerStandInHostCommands(lark::DesktopRunner& runner) {
    runner.setScriptHandler("pay", [](const lark::ScriptCommand& command) {
        // A script number beyond the host's int range arrives as the nearest int.
        const double value = command.numbers.at(0);
        const int coins = std::isnan(value)        ? 0
                          : value >= 2147483647.0  ? 2147483647
                          : value <= -2147483648.0 ? -2147483647 - 1
                                                   : static_cast<int>(value);
        fromWorker([coins] { postPaySuccess(coins); });
    });
    runner.setScriptHandler("message", [](const lark::ScriptCommand& command) {
        const auto bar = command.rest.rfind('|');
        std::string text = bar == std::string::npos ? command.rest : command.rest.substr(0, bar);
        std::string title = bar == std::string::npos ? "" : command.rest.substr(bar + 1);
        fromWorker(
            [text = std::move(text), title = std::move(title)] { postMessageBox(text, title); });
    });
}

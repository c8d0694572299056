#pragma once

/// The desktop program's command line: the glue's own options, the ones an application
/// adds, one line of help each, and every unknown option or bad value refused.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lark {

struct DesktopOptions {
    bool headless = false;
    /// --help or --version: print that and stop.
    bool showHelp = false;
    bool showVersion = false;
    /// --verbose: the log lines on standard error as well as in the event log.
    bool verbose = false;
    std::string scriptPath;
    std::string eventsPath;
    std::string dataDir;
    std::string assetsDir;
    std::string screenshotPath;
    /// The random source's seed; taken from the clock (and logged) unless given.
    std::uint32_t seed = 0;
    bool seedGiven = false;
    long frames = -1;  // stop after this many frames; -1 for no limit
    int windowWidth = 0;
    int windowHeight = 0;
    /// The wall clock's start (seconds since 1970); the real clock when not given.
    std::optional<std::int64_t> now;
    /// The application's own options and their values, in the order given.
    std::vector<std::string> appArguments;
};

/// An option the application adds: its name, the value it takes ("" for a switch), one
/// line of help, and what a good value is, as in "--stage needs ZONE:STAGE, ...".
struct AppOption {
    std::string name;
    std::string value;
    std::string help;
    std::string expected;
    /// True for a value the application takes; never called for a switch.
    std::function<bool(const std::string&)> accepts;
};

/// Parses the command line against the glue's options and `appOptions`. False with a
/// message naming the option for an unknown option, a missing value or a bad one.
bool parseDesktopOptions(const std::vector<std::string>& args, DesktopOptions& options,
                         std::string& error, const std::vector<AppOption>& appOptions = {});

/// Every option, one line each: the glue's, then the application's.
std::string desktopUsage(const std::vector<AppOption>& appOptions = {});

/// One option's line of the usage: the name and its value, then its help in a column.
std::string usageLine(const std::string& name, const std::string& value, const std::string& help);

}  // namespace lark

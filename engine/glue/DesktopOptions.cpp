/*
 * Reads the command line into DesktopOptions and builds the help text, both from one table, so an
 * entry added there is parsed and listed alike. The parser walks the arguments from left to right
 * and tries the table first, then the application's own options, which it passes on as text in
 * appArguments. The first bad argument ends the walk with a message in error, and options read
 * before it stay set.
 */
#include "engine/glue/DesktopOptions.h"

#include <charconv>
#include <filesystem>

#include "engine/services/FrameCalendar.h"

namespace lark {

namespace {

// Accepts the text only if the number fills it: from_chars stops at the first character it can't
// use, so "12x" leaves ptr short of end and fails. Empty text, a leading space or plus sign, and a
// value too large for T fail too. A minus sign is read only for a signed T. After a failure like
// "12x", out already holds 12.
template <class T>
bool parseInteger(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Splits at the first x, so "800x600" gives 800 and 600, while "800x600x2" fails because "600x2"
// is not a whole number. Zero and negative sides are refused, though width and height may have
// been written by then.
bool parseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    return x != std::string::npos && parseInteger(text.substr(0, x), width) &&
           parseInteger(text.substr(x + 1), height) && width > 0 && height > 0;
}

// Takes the value into the options; false when it is not a good one.
using Apply = bool (*)(const std::string& value, DesktopOptions& options);

struct GlueOption {
    const char* name;
    const char* value;  // "" for a switch
    const char* help;
    // Completes the message "<option> needs ..." when the value is missing or refused; switches
    // leave it empty.
    const char* expected;
    Apply apply;
};

// The lambdas capture nothing, so they convert to plain function pointers and the table can be
// constexpr. A switch returns the result of its assignment, which is true.
constexpr GlueOption kGlueOptions[] = {
    {"--help", "", "list the options and stop", "",
     [](const std::string&, DesktopOptions& o) { return o.showHelp = true; }},
    {"--version", "", "print the game's version and stop", "",
     [](const std::string&, DesktopOptions& o) { return o.showVersion = true; }},
    {"--verbose", "", "show the log lines (and the host's calls) on the console", "",
     [](const std::string&, DesktopOptions& o) { return o.verbose = true; }},
    {"--headless", "", "no window: draw offscreen on a virtual clock, frames as fast as they go",
     "", [](const std::string&, DesktopOptions& o) { return o.headless = true; }},
    {"--script", "FILE",
     "play a script: tap X Y, rtap X Y, drag X1 Y1 X2 Y2, key ctrl+z, wait S, back, ok, ...",
     "a script file (not a folder)",
     [](const std::string& v, DesktopOptions& o) {
         o.scriptPath = v;
         std::error_code error;
         // Given an error_code, is_directory reports trouble without throwing. A file that does
         // not exist passes here; DesktopRunner::prepare() finds out when it reads the script and
         // returns 2.
         return !v.empty() && !std::filesystem::is_directory(v, error);
     }},
    {"--screenshot", "FILE", "write a PNG of the last frame", "a file name",
     [](const std::string& v, DesktopOptions& o) {
         o.screenshotPath = v;
         return !v.empty();
     }},
    {"--events", "FILE", "write every event (scenes, logs, boxes, sounds, store) as JSON lines",
     "a file name",
     [](const std::string& v, DesktopOptions& o) {
         o.eventsPath = v;
         return !v.empty();
     }},
    {"--data-dir", "DIR",
     "where the record and window place are kept ($XDG_DATA_HOME/larkspan-cube)", "a folder",
     [](const std::string& v, DesktopOptions& o) {
         o.dataDir = v;
         return !v.empty();
     }},
    {"--assets", "DIR", "the folder of the game's pictures, sounds and stages", "a folder",
     [](const std::string& v, DesktopOptions& o) {
         o.assetsDir = v;
         return !v.empty();
     }},
    {"--size", "WxH", "window size in points (default: as last time, or to fit the desktop)",
     "WIDTHxHEIGHT",
     [](const std::string& v, DesktopOptions& o) {
         return parseSize(v, o.windowWidth, o.windowHeight);
     }},
    {"--frames", "N", "stop after N frames", "a whole number of frames",
     [](const std::string& v, DesktopOptions& o) {
         // The runner takes a negative count as no limit, so one can't be asked for here. Zero is
         // allowed and reaches the limit before the first frame.
         return parseInteger(v, o.frames) && o.frames >= 0;
     }},
    {"--seed", "N", "the random seed (default: from the clock, and logged)", "a whole number",
     [](const std::string& v, DesktopOptions& o) { return o.seedGiven = parseInteger(v, o.seed); }},
    {"--now", "YYYY-MM-DDTHH:MM:SS", "start the device's clock at this local time (TZ applies)",
     "a local date and time that exists, as YYYY-MM-DDTHH:MM:SS",
     [](const std::string& v, DesktopOptions& o) {
         o.now = parseLocalDateTime(v);
         return o.now.has_value();
     }},
};

}  // namespace

std::string usageLine(const std::string& name, const std::string& value, const std::string& help) {
    std::string left = "  " + name + (value.empty() ? "" : " " + value);
    // Help starts at column 26 where the left part leaves room: "  --help" is 8 characters and
    // gets 18 spaces. "  --now YYYY-MM-DDTHH:MM:SS" is 27, so its help follows after two spaces,
    // out of line with the rest.
    constexpr std::size_t kHelpColumn = 26;
    // At least two spaces before the help, so the two parts can be told apart.
    left += left.size() + 2 <= kHelpColumn ? std::string(kHelpColumn - left.size(), ' ') : "  ";
    return left + help + "\n";
}

std::string desktopUsage(const std::vector<AppOption>& appOptions) {
    std::string text = "Options:\n";
    for (const GlueOption& option : kGlueOptions)
        text += usageLine(option.name, option.value, option.help);
    for (const AppOption& option : appOptions)
        text += usageLine(option.name, option.value, option.help);
    return text;
}

bool parseDesktopOptions(const std::vector<std::string>& args, DesktopOptions& options,
                         std::string& error, const std::vector<AppOption>& appOptions) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Shared by both kinds of option. A switch calls accepts with an empty string and uses up
        // no further argument. Otherwise the next argument is taken as the value, even if it
        // starts with a dash, and i moves past it only once it is accepted.
        const auto takeValue = [&](const std::string& value, const std::string& expected,
                                   const auto& accepts) {
            if (value.empty())
                return accepts(std::string());
            if (i + 1 >= args.size() || !accepts(args[i + 1])) {
                error = arg;
                error += " needs ";
                error += expected;
                return false;
            }
            ++i;
            return true;
        };
        // Nothing records earlier uses: "--seed 1 --seed 2" leaves 2, while a repeated application
        // option is appended each time.
        bool known = false;
        for (const GlueOption& option : kGlueOptions) {
            if (arg != option.name)
                continue;
            known = true;
            // Binds the options being filled, so a table entry can be called with just a value,
            // like an application's accepts.
            const auto accepts = [&](const std::string& v) { return option.apply(v, options); };
            if (!takeValue(option.value, option.expected, accepts))
                return false;
            break;
        }
        for (const AppOption& option : appOptions) {
            // A name found in the table is never offered to the application, so the glue's option
            // wins if both define it.
            if (known || arg != option.name)
                continue;
            known = true;
            // An application switch is passed on without asking its accepts.
            if (option.value.empty()) {
                options.appArguments.push_back(arg);
                break;
            }
            if (!takeValue(option.value, option.expected, option.accepts))
                return false;
            // takeValue has moved i on to the value, so the name comes from arg and the value from
            // args[i]; the application receives them as neighbours.
            options.appArguments.push_back(arg);
            options.appArguments.push_back(args[i]);
            break;
        }
        if (!known) {
            // A leading dash only chooses the wording: "-x" is an unknown option, "level1" an
            // unexpected argument.
            error = arg.starts_with("-") ? "unknown option " + arg : "unexpected argument " + arg;
            return false;
        }
    }
    return true;
}

}  // namespace lark

// stagecheck [--dump] FILE...: checks stage files, or dumps them as JSON.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "StageChecks.h"
#include "StageDump.h"
#include "engine/services/FileUtils.h"

namespace {

constexpr const char* kUsage =
    "usage: stagecheck [--dump] FILE...\n"
    "\n"
    "Checks stage files: layout (a header row and 12 board rows of 30 cells per stage),\n"
    "logicMap, ansMap and backdropMap values, start positions, that the answer map names\n"
    "the stage's pieces and covers every target, that no stage is won before a move, that\n"
    "the solver finds a cover, and the page count.\n"
    "\n"
    "Each finding is one line  FILE:LINE:COL: error|warning: text  where LINE is the\n"
    "1-based line of the file and COL the 1-based cell (comma-separated field) of that\n"
    "line; then one summary line per file.\n"
    "\n"
    "  --dump   write one JSON document with every stage as the game reads it instead\n"
    "  --help   show this text\n"
    "\n"
    "Exit status: 0 when no file has errors, 1 when some file has errors,\n"
    "2 for a usage error or a file that cannot be read.\n";

int usageError(const char* message) {
    std::fprintf(stderr, "stagecheck: %s\n%s", message, kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool dump = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--dump") {
            dump = true;
        } else if (arg.starts_with("-") && arg != "-") {
            return usageError(("unknown option " + std::string(arg)).c_str());
        } else {
            files.emplace_back(arg);
        }
    }
    if (files.empty())
        return usageError("no files given");

    bool unreadable = false;
    bool anyErrors = false;
    std::string json = "{\"files\":[";
    bool firstFile = true;
    for (const std::string& file : files) {
        const std::optional<std::string> bytes = lark::FileUtils::readWholeFile(file);
        if (!bytes) {
            std::fprintf(stderr, "%s: error: cannot read the file\n", file.c_str());
            unreadable = true;
            continue;
        }
        if (dump) {
            if (!firstFile)
                json += ',';
            firstFile = false;
            json += stagecheck::dumpStageFile(file, *bytes);
            continue;
        }
        const stagecheck::FileReport report = stagecheck::checkStageFile(*bytes);
        std::fputs(stagecheck::formatReport(file, report).c_str(), stdout);
        anyErrors = anyErrors || report.errors() > 0;
    }
    if (dump)
        std::printf("%s]}\n", json.c_str());
    if (unreadable)
        return 2;
    return anyErrors ? 1 : 0;
}

// stagecheck [--dump] [--metrics FILE] [--solutions] FILE...: checks stage files, measures
// them, or dumps them as JSON.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "StageChecks.h"
#include "StageDump.h"
#include "StageMetrics.h"
#include "engine/services/FileUtils.h"

namespace {

// Takes the stage files named on the command line through either a JSON dump or the checks, and
// turns the outcome into the exit status. main reads the whole command line first, so an option
// counts for every file wherever it stands. Each file is then loaded by readStageFile; with --dump
// its JSON is collected, otherwise its findings go through a ReportWriter to stdout and its
// measures join one CSV text. The JSON and the CSV are written after the last file, and a file
// that cannot be read does not stop the others.
constexpr const char* kUsage =
    "usage: stagecheck [--dump] [--max-findings N] [--metrics OUT] [--solutions] FILE...\n"
    "\n"
    "Checks stage files: layout (a header row and 12 board rows of 30 cells per stage),\n"
    "logicMap, ansMap and backdropMap values, start positions, that the answer map names\n"
    "the stage's pieces and covers every target, that no stage is won before a move, that\n"
    "the solver finds a cover, that no stage has more than 99 movable pieces, target cells\n"
    "or hints, and the page count.\n"
    "\n"
    "Each finding is one line  FILE:LINE:COL: error|warning: text  where LINE is the\n"
    "1-based line of the file and COL the 1-based cell (comma-separated field) of that\n"
    "line; control bytes in it are written as \\xHH. After 100 findings of a file the rest\n"
    "are only counted, in one line; then one summary line per file.\n"
    "\n"
    "  --dump            write one JSON document with every stage as the game reads it\n"
    "  --max-findings N  list up to N findings per file (-1: all of them)\n"
    "  --metrics OUT     write the measures of every offered stage of the files as CSV to OUT:\n"
    "                    zone (by the file's name), stage, figure, targets, pieces, piece cells,\n"
    "                    turns, fitting placements, solver nodes, solutions, difficulty\n"
    "  --solutions       after each file's summary, a line counting its stages' ways to win\n"
    "                    (up to 1000, identical pieces once) and how difficulty follows the\n"
    "                    stage number\n"
    "  --help            show this text\n"
    "\n"
    "Exit status: 0 when no file has errors, 1 when some file has errors,\n"
    "2 for a usage error, a FILE that is missing, unreadable or a folder, or a metrics\n"
    "file that cannot be written.\n";

// Returns the exit status for a usage error, so main can end with one return statement. The text
// goes to stderr, while --help prints the same usage to stdout and ends with 0.
int usageError(const std::string& message) {
    std::fprintf(stderr, "stagecheck: %s\n%s", message.c_str(), kUsage);
    return 2;
}

// The whole text must be the number: "12x" stops the parse at the x, so end falls short and the
// result is false. Empty text and a number too large for long long fail through ec.
bool parseLimit(std::string_view text, long long& limit) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), limit);
    return ec == std::errc() && end == text.data() + text.size() && limit >= -1;
}

// The bytes of FILE, or nothing (said on stderr) when it is no readable file.
std::optional<std::string> readStageFile(const std::string& file) {
    std::error_code ec;
    // The error_code form does not throw. For a missing path it gives false, so that case goes on
    // to the read below and is reported there.
    if (std::filesystem::is_directory(file, ec)) {
        std::fprintf(stderr, "%s: error: is a folder, not a file\n",
                     stagecheck::escapeControlBytes(file).c_str());
        return std::nullopt;
    }
    std::optional<std::string> bytes = lark::FileUtils::readWholeFile(file);
    if (!bytes) {
        std::fprintf(stderr, "%s: error: cannot read the file\n",
                     stagecheck::escapeControlBytes(file).c_str());
    }
    return bytes;
}

// Binary mode keeps each line end as the one byte it is in text. The stream buffers, so a full
// disk may show up only at the flush; a failed open also ends here as false.
bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    bool dump = false;
    bool solutions = false;
    std::string metricsPath;
    long long limit = stagecheck::kListedPerFile;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--dump") {
            dump = true;
        } else if (arg == "--max-findings") {
            // The bounds test comes first, so argv is not read past its last argument. The value
            // is taken here, which is why -1 is not mistaken for an unknown option.
            if (i + 1 >= argc || !parseLimit(argv[i + 1], limit))
                return usageError("--max-findings needs a number of -1 or more");
            ++i;
        } else if (arg == "--metrics") {
            if (i + 1 >= argc)
                return usageError("--metrics needs a file to write");
            metricsPath = argv[++i];
        } else if (arg == "--solutions") {
            solutions = true;
        } else if (arg.starts_with("-") && arg != "-") {
            return usageError("unknown option " + std::string(arg));
        } else {
            files.emplace_back(arg);
        }
    }
    if (files.empty())
        return usageError("no files given");

    bool unreadable = false;
    bool anyErrors = false;
    std::string json = "{\"files\":[";
    std::string metrics = stagecheck::metricsHeading();
    bool firstFile = true;
    for (const std::string& file : files) {
        const std::optional<std::string> bytes = readStageFile(file);
        if (!bytes) {
            unreadable = true;
            continue;
        }
        if (dump) {
            // The flag drops at the first file dumped, not the first one named: with a missing A
            // followed by B and C, the array holds B, a comma and C, with no comma in front.
            if (!firstFile)
                json += ',';
            firstFile = false;
            json += stagecheck::dumpStageFile(file, *bytes);
            continue;
        }
        stagecheck::ReportWriter writer(
            [](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }, file,
            limit);
        const stagecheck::FileSummary summary = stagecheck::checkStageFile(
            *bytes, [&writer](const stagecheck::Finding& finding) { writer.add(finding); });
        writer.finish(summary);
        // Warnings do not count here; a file with nothing but warnings leaves the exit status at
        // 0.
        anyErrors = anyErrors || summary.errors > 0;
        // Measuring runs on the bytes again, apart from the checks, and is skipped unless an
        // option needs it. A file with errors is measured too.
        if (!metricsPath.empty() || solutions) {
            const auto measured = stagecheck::measureStageFile(*bytes);
            metrics += stagecheck::metricsRows(stagecheck::zoneOfFile(file), measured);
            if (solutions) {
                const std::string line = stagecheck::escapeControlBytes(file) + ": " +
                                         stagecheck::solutionSummary(measured);
                std::fwrite(line.data(), 1, line.size(), stdout);
            }
        }
    }
    // With --dump the metrics file is not written, even when --metrics names one. A failed write
    // ends with 2 whatever the checks found.
    if (!dump && !metricsPath.empty() && !writeText(metricsPath, metrics)) {
        std::fprintf(stderr, "stagecheck: cannot write %s\n",
                     stagecheck::escapeControlBytes(metricsPath).c_str());
        return 2;
    }
    if (dump)
        std::printf("%s]}\n", json.c_str());
    // An unreadable file outranks findings: with one missing file and one faulty file the status
    // is 2, not 1.
    if (unreadable)
        return 2;
    return anyErrors ? 1 : 0;
}

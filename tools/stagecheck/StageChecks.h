#pragma once

/// Checks of one stage file: layout, cell values, answers, start positions, solvability.

#include <string>
#include <string_view>
#include <vector>

namespace stagecheck {

/// One problem found: 1-based file line and 1-based cell of that line.
struct Finding {
    int line = 0;
    int column = 0;
    bool error = true;
    std::string text;
};

/// All findings of one file and what the game would make of it.
struct FileReport {
    int stages = 0;  ///< stage blocks whose header row exists
    int pages = 0;   ///< complete pages, counted as the zone screen counts them
    std::vector<Finding> findings;

    /// Number of findings that are errors.
    int errors() const;
    /// Number of findings that are warnings.
    int warnings() const;
};

/// Checks the bytes of a stage file.
FileReport checkStageFile(std::string_view bytes);

/// The findings and summary as text lines "NAME:LINE:COL: error|warning: text".
std::string formatReport(std::string_view name, const FileReport& report);

}  // namespace stagecheck

#pragma once

/// Checks of one stage file: layout, cell values, answers, start positions, solvability.

#include <functional>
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

/// Receives each finding of a file as it is found, in (line, cell) order.
using FindingSink = std::function<void(const Finding&)>;

/// What a file holds and how many findings it has.
struct FileSummary {
    int stages = 0;  ///< stage blocks whose header row exists
    int pages = 0;   ///< complete pages, counted as the zone screen counts them
    long long errors = 0;
    long long warnings = 0;
};

/// Checks the bytes of a stage file, handing every finding to sink as soon as its place in
/// the order is known; keeps no more than one stage's findings at a time.
FileSummary checkStageFile(std::string_view bytes, const FindingSink& sink);

/// All findings of one file and what the game would make of it (small files, tests).
struct FileReport {
    int stages = 0;  ///< stage blocks whose header row exists
    int pages = 0;   ///< complete pages, counted as the zone screen counts them
    std::vector<Finding> findings;

    /// Number of findings that are errors.
    int errors() const;
    /// Number of findings that are warnings.
    int warnings() const;
};

/// Checks the bytes of a stage file and keeps every finding.
FileReport checkStageFile(std::string_view bytes);

/// Findings listed per file before the rest are only counted.
inline constexpr long long kListedPerFile = 100;

/// Writes one file's report as text lines "NAME:LINE:COL: error|warning: text": the first
/// `limit` findings (every one when limit is negative), a line counting the rest, and the
/// summary line. Control bytes in the name and the texts are written as \xHH.
class ReportWriter {
  public:
    ReportWriter(std::function<void(std::string_view)> out, std::string_view name,
                 long long limit = kListedPerFile);
    /// Lists a finding, or counts it once the limit is reached.
    void add(const Finding& finding);
    /// Writes the count of unlisted findings and the summary line.
    void finish(const FileSummary& summary);

  private:
    std::function<void(std::string_view)> out_;
    std::string name_;
    long long limit_;
    long long listed_ = 0;
    long long unlisted_ = 0;
};

/// The text a ReportWriter writes for a kept report.
std::string formatReport(std::string_view name, const FileReport& report,
                         long long limit = kListedPerFile);

/// Text with bytes below 0x20 and 0x7F written as \xHH and a backslash as \\, so a
/// finding stays one readable line.
std::string escapeControlBytes(std::string_view text);

}  // namespace stagecheck

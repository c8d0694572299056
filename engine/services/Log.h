#pragma once

/// The debug log: a line under a tag, to the event log, and to standard error when the event
/// log says so.

#include <string_view>

namespace lark {

/// Writes one debug line.
void log(std::string_view tag, std::string_view text);

/// Reports a missing asset once per name (log line and "missing_asset" event).
void reportMissingAsset(std::string_view name);

}  // namespace lark

#pragma once

/// The debug log: a line under a tag, to standard error and the event log.

#include <string_view>

namespace lark {

/// Writes one debug line.
void log(std::string_view tag, std::string_view text);

/// Reports a missing asset once per name (log line and "missing_asset" event).
void reportMissingAsset(std::string_view name);

}  // namespace lark

#pragma once

// A strict check of one event-log line, written apart from the engine's own UTF-8 code so
// that it judges that code rather than repeating it.

#include <string_view>

namespace larktest {

/// True when every byte is well-formed UTF-8 (no overlong form, no surrogate, nothing past
/// U+10FFFF, no sequence cut short).
bool isWellFormedUtf8(std::string_view bytes);

/// True when the line is well-formed UTF-8 and one flat JSON object: string keys, and
/// values that are strings, numbers, true, false or null.
bool isJsonObjectLine(std::string_view line);

}  // namespace larktest

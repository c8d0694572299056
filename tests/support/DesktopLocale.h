#pragma once

// The locale the end-to-end suites give the programs they start, so a fresh data folder
// opens in the language their checks read, whatever locale the suite itself runs in.

namespace larktest {

/// Put before a program's command line: a desktop set to traditional Chinese (LC_ALL cleared,
/// as it would outrank LC_MESSAGES). The game's first run is then in TW.
inline constexpr const char* kTraditionalChineseDesktop = "env -u LC_ALL LC_MESSAGES=zh_TW.UTF-8 ";

}  // namespace larktest

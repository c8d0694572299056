#pragma once

/// The desktop program's body, shared by the native program and the Java host's start.

#include <functional>
#include <string>
#include <vector>

namespace lark {
class DesktopRunner;
}

/// Parses the options, prepares the glue, calls `initApp` (which must create the
/// application, and may register script commands), then runs frames on the calling thread.
/// `onEnd`, when given, runs after the last frame while the engine still stands.
/// Returns the process exit code.
int runDesktopProgram(const std::vector<std::string>& args,
                      const std::function<void(lark::DesktopRunner&)>& initApp,
                      const std::function<void()>& onEnd = {});

#pragma once

/// Whole-file reads and writes for the generators.

#include <string>

namespace lark::tools {

/// Reads a whole file; false when it cannot be read.
bool readFile(const std::string& path, std::string& bytes);

/// Writes a whole file, creating its folders; false on failure.
bool writeFile(const std::string& path, const std::string& bytes);

}  // namespace lark::tools

#pragma once

/// The stages of a file as JSON, read exactly as the game reads them.

#include <string>
#include <string_view>

namespace stagecheck {

/// One file's JSON object: {"file":NAME,"pages":P,"stages":[...]}.
std::string dumpStageFile(std::string_view name, std::string_view bytes);

}  // namespace stagecheck

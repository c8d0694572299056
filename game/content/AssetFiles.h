#pragma once

/// The game's files by asset name, read through the engine's file access: what the stage
/// tables of the game open.

#include <optional>
#include <string>
#include <string_view>

/// The bytes of a named asset; nothing, with one log line, when it is missing, unreadable
/// or names a place outside the asset folder.
std::optional<std::string> readAssetFile(std::string_view name);

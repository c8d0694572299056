#pragma once

/// The game's files by asset name, read through the engine's file access: what the stage
/// tables of the game open.

#include <optional>
#include <string>
#include <string_view>

/// The text of a named asset, made valid UTF-8 (a NUL or a bad byte as U+FFFD); nothing, with one
/// log line, when it is missing, unreadable or names a place outside the asset folder.
std::optional<std::string> readAssetFile(std::string_view name);

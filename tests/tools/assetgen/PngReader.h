#pragma once

/// Decodes PNG files and bytes into RGBA canvases, for tests of what the generator wrote.

#include <filesystem>
#include <optional>
#include <string>

#include "tools/assetgen/Canvas.h"

namespace larktest {

/// The picture in straight RGBA, or nothing when the bytes are no readable PNG.
std::optional<lark::art::Canvas> decodePng(const std::string& bytes);
/// The same for a file.
std::optional<lark::art::Canvas> readPng(const std::filesystem::path& path);

}  // namespace larktest

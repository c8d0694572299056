#pragma once

/// Makes every sound, voice, music track and font of the asset list, and the licences.

#include <string>
#include <vector>

namespace lark::sound {

/// Name of the licence file written beside the assets.
inline constexpr const char* kLicenceFile = "LICENSES";

/// Every file this tool makes: the asset list's sounds, music and fonts, then the licences.
std::vector<std::string> generatedNames();

/// Whether a recipe exists for the name.
bool hasRecipe(const std::string& name);

/// Makes one file under `outDir`; false with `error` set on failure.
bool generate(const std::string& outDir, const std::string& name, std::string& error);

}  // namespace lark::sound

#include "app/AssetDir.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// The installed folder, relative to the folder the program or the host's library sits in.
std::string installedBeside(const fs::path& binary, const char* relative) {
    std::error_code error;
    const fs::path dir = fs::weakly_canonical(binary, error).parent_path() / relative;
    return fs::is_directory(dir, error) ? fs::weakly_canonical(dir, error).string() : "";
}

}  // namespace

std::string defaultAssetDir() {
    // The program itself, or the JVM when the host started the game: then the library
    // holding this code is the one installed beside the assets.
    std::string found = installedBeside("/proc/self/exe", LARKSPAN_ASSETS_FROM_BINDIR);
    Dl_info info{};
    if (found.empty() && dladdr(reinterpret_cast<void*>(&defaultAssetDir), &info) != 0 &&
        info.dli_fname != nullptr)
        found = installedBeside(info.dli_fname, LARKSPAN_ASSETS_FROM_LIBDIR);
    return found.empty() ? LARKSPAN_ASSET_DIR : found;
}

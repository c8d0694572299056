#pragma once

/// File access: asset names resolve against one asset root; whole files are read as bytes.

#include <optional>
#include <string>
#include <string_view>

namespace lark {

class FileUtils {
  public:
    static FileUtils& getInstance();

    /// The folder asset names are relative to.
    void setAssetRoot(std::string dir);
    const std::string& assetRoot() const { return root_; }

    /// Full path of an asset name, or "" when the name is empty, leaves the asset root
    /// (absolute, or with a ".." part) or no such file exists.
    std::string fullPathForFilename(std::string_view name) const;
    bool isFileExist(std::string_view name) const { return !fullPathForFilename(name).empty(); }
    /// The whole file as bytes, or nothing when it cannot be read.
    std::optional<std::string> getDataFromFile(std::string_view name) const;

    /// Reads a file at a full path.
    static std::optional<std::string> readWholeFile(const std::string& path);

    /// Whether asset files may still arrive after the start (a web page fetching them behind
    /// the game): a file missing now may be on its way.
    void setFilesStillArriving(bool arriving) { arriving_ = arriving; }
    bool filesStillArriving() const { return arriving_; }

  private:
    FileUtils();
    std::string root_;
    bool arriving_ = false;
};

}  // namespace lark

#pragma once

/// A folder's files held in memory by their names relative to it, read from and written to
/// the disk whole.

#include <map>
#include <string>

namespace proofs {

/// File name (relative, '/' between folders) to its bytes.
using FolderImage = std::map<std::string, std::string>;

/// Every regular file under `path`; empty when there is no such folder.
FolderImage readFolder(const std::string& path);

/// Makes `path` hold exactly `image` (anything there before is removed).
bool writeFolder(const std::string& path, const FolderImage& image);

}  // namespace proofs

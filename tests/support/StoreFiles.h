#pragma once

// Store files made by hand for tests: good ones with many rows, damaged ones, files that
// cannot be written, and SQL run on a connection of the test's own.

#include <filesystem>
#include <string>

namespace larktest {

/// Fills DIR/store.sqlite3 through the store itself with `rows` keys "k0", "k1", ... (each
/// a long string, so they span several pages) plus iUserCoin 945, and closes it.
void writeGoodStore(const std::filesystem::path& dataDir, int rows = 200);
/// How many of writeGoodStore's "k" rows the folder's store file holds as they were
/// written; -1 when it holds one of those keys with another value (made up, not kept).
int goodRowsKept(const std::filesystem::path& dataDir, int rows = 200);
/// Runs SQL on the data folder's store file through a connection of its own; false on error.
bool execOnStoreFile(const std::filesystem::path& dataDir, const std::string& sql);
/// The file's bytes ("" when missing).
std::string fileBytes(const std::filesystem::path& path);
/// `count` bytes from a seeded generator.
std::string randomBytes(std::size_t count, unsigned seed);
/// Overwrites part of a file in place.
void overwriteAt(const std::filesystem::path& path, std::size_t offset, const std::string& bytes);

/// While alive, no file of this process may grow: writes fail as on a full disk.
class DiskFull {
  public:
    DiskFull();
    ~DiskFull();
    DiskFull(const DiskFull&) = delete;
    DiskFull& operator=(const DiskFull&) = delete;

  private:
    unsigned long savedSoft_ = 0;
    unsigned long savedHard_ = 0;
};

/// While alive, this thread loses the powers to write past file permissions (as root has),
/// so a read-only folder is read-only in tests run as root too.
class WithoutFileOverrides {
  public:
    WithoutFileOverrides();
    ~WithoutFileOverrides();
    WithoutFileOverrides(const WithoutFileOverrides&) = delete;
    WithoutFileOverrides& operator=(const WithoutFileOverrides&) = delete;
    bool ok() const { return ok_; }

  private:
    unsigned saved_[2] = {0, 0};
    bool ok_ = false;
};

}  // namespace larktest

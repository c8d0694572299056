/*
 * Builds store files, damages them and makes writes to them fail, so tests can see how the store
 * copes. writeGoodStore and goodRowsKept compute the key and value of row i by the same rule, so a
 * change to one must be made in the other. DiskFull and WithoutFileOverrides act for as long as
 * the object lives, and their destructors put back the limit or capabilities they changed.
 */
#include "tests/support/StoreFiles.h"

#include <sqlite3.h>

#include <fstream>
#include <random>
#include <sstream>

#include <csignal>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "engine/services/KeyValueStore.h"
#include "tests/support/StoredOnDisk.h"

namespace larktest {

namespace fs = std::filesystem;

namespace {

// Appended: a string literal plus a temporary string draws a false -Wrestrict from GCC 12
// at -O3.
std::string rowKey(int i) {
    std::string key = "k";
    key += std::to_string(i);
    return key;
}

}  // namespace

void writeGoodStore(const fs::path& dataDir, int rows) {
    auto& store = lark::KeyValueStore::getInstance();
    store.open(dataDir.string());
    for (int i = 0; i < rows; ++i) {
        // The letter repeats after 26 rows: row 25 is all z and row 26 is all a again.
        store.setStringForKey(rowKey(i), std::string(100, static_cast<char>('a' + i % 26)));
    }
    store.setIntegerForKey("iUserCoin", 945);
    store.flush();
    store.close();  // the last connection's close moves everything into the main file
}

int goodRowsKept(const fs::path& dataDir, int rows) {
    int kept = 0;
    for (int i = 0; i < rows; ++i) {
        const StoredRow row = readStoredRow(dataDir, rowKey(i));
        if (row == StoredRow{"text", std::string(100, static_cast<char>('a' + i % 26))}) {
            ++kept;
        } else if (row.type != "missing") {
            // A lost row only lowers the count, but a row with a changed value or type spoils the
            // whole result.
            return -1;
        }
    }
    return kept;
}

bool execOnStoreFile(const fs::path& dataDir, const std::string& sql) {
    sqlite3* db = nullptr;
    const std::string file = (dataDir / "store.sqlite3").string();
    bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // sqlite3_open can hand back a connection even when it fails, so the close runs on both paths;
    // closing a null one does nothing.
    sqlite3_close(db);
    return ok;
}

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string randomBytes(std::size_t count, unsigned seed) {
    // The C++ standard fixes this generator's sequence, so a seed gives the same bytes on each
    // run.
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator() & 0xff);
    return bytes;
}

void overwriteAt(const fs::path& path, std::size_t offset, const std::string& bytes) {
    // Opening for both reading and writing keeps the existing content; output mode alone would
    // empty the file first.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(offset));
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

DiskFull::DiskFull() {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    savedSoft_ = limit.rlim_cur;
    savedHard_ = limit.rlim_max;
    std::signal(SIGXFSZ, SIG_IGN);  // a refused write fails with EFBIG instead of a kill
    // Only the soft limit drops. The hard limit stays, so the destructor can raise the soft one
    // again without special rights.
    limit.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &limit);
}

DiskFull::~DiskFull() {
    const rlimit limit{savedSoft_, savedHard_};
    setrlimit(RLIMIT_FSIZE, &limit);
}

namespace {
constexpr unsigned kOverrides =
    (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
}  // namespace

WithoutFileOverrides::WithoutFileOverrides() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return;
    saved_[0] = data[0].effective;
    saved_[1] = data[1].effective;
    // Only the effective set is cut. The capabilities stay in the permitted set, which is what
    // lets the destructor switch them on again.
    data[0].effective &= ~kOverrides;
    ok_ = syscall(SYS_capset, &header, data) == 0;
}

WithoutFileOverrides::~WithoutFileOverrides() {
    if (!ok_)
        return;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    // capset writes the permitted and inheritable sets too, so the current ones are read first and
    // only the effective words are replaced.
    if (syscall(SYS_capget, &header, data) != 0)
        return;
    data[0].effective = saved_[0];
    data[1].effective = saved_[1];
    syscall(SYS_capset, &header, data);
}

}  // namespace larktest

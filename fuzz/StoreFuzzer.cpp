// Writes arbitrary values of every SQLite type into the store's database behind its back,
// as a damaged or foreign file would hold them, and reads them through the store's getters;
// then writes fuzz text and numbers through the setters and reads them back.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>

#include "engine/services/EventLog.h"
#include "engine/services/KeyValueStore.h"

namespace {

// Aborts the process on failure, which the fuzzer reports as a crash on the current input. Unlike
// assert, it still checks when NDEBUG is defined.
void require(bool condition) {
    if (!condition)
        std::abort();
}

// Reads the fuzz bytes front to back; past the end it yields zeros.
class Bytes {
  public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    // Joins eight bytes with the first one highest, so the bytes 01 02 followed by the end of the
    // input give 0x0102000000000000.
    std::uint64_t word() {
        std::uint64_t value = 0;
        for (int i = 0; i < 8; ++i)
            value = (value << 8) | byte();
        return value;
    }
    std::string text(std::size_t length) {
        // Short input shortens the text instead of padding it: with size_ 10 and at_ 8, a request
        // for 5 bytes takes 2. The inner min keeps the unsigned subtraction from wrapping.
        const std::size_t take = std::min(length, size_ - std::min(at_, size_));
        std::string out(reinterpret_cast<const char*>(data_ + at_), take);
        at_ += take;
        return out;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Filled once by LLVMFuzzerInitialize and then reused by every input, so rows written for one
// input are still in the table for the next.
struct Fixture {
    std::filesystem::path dir;
    sqlite3* raw = nullptr;  // a second connection, as another program would have
    sqlite3_stmt* put = nullptr;
};

Fixture& fixture() {
    // The static is built before LLVMFuzzerInitialize registers removeTempDir, and exit handlers
    // run in reverse order, so dir still exists when the handler reads it.
    static Fixture f;
    return f;
}

// A folder in memory when there is one: the store syncs every commit.
std::filesystem::path makeTempDir() {
    const std::filesystem::path base =
        access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "larkspan-store-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and pattern afterwards
    // holds the real folder name.
    require(mkdtemp(pattern.data()) != nullptr);
    return pattern;
}

void removeTempDir() {
    // The error_code overload reports failure without throwing; an exception leaving an exit
    // handler would end the process through std::terminate.
    std::error_code ec;
    std::filesystem::remove_all(fixture().dir, ec);
}

// True only when the whole text is one int: "-12" passes, while "12a", "+5", " 5", the empty text
// and "2147483648" do not.
bool parsesAsInt(const std::string& text, int& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// One value put straight into the table, then read through both getters.
void readForeignValue(Bytes& in, const std::string& key) {
    Fixture& f = fixture();
    const std::uint8_t kind = in.byte() % 5;
    // SQLite refuses to bind to a statement that has been stepped but not reset. A reset keeps the
    // old bindings, which is harmless here because both parameters are bound again on every path.
    sqlite3_reset(f.put);
    sqlite3_bind_text(f.put, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::int64_t integer = 0;
    std::string text;
    switch (kind) {
        case 0:
            integer = static_cast<std::int64_t>(in.word());
            sqlite3_bind_int64(f.put, 2, integer);
            break;
        case 1: {
            const std::uint64_t bits = in.word();
            double real = 0;
            // Copying the bits reaches every double, including infinities, subnormals and NaN;
            // SQLite stores a NaN as NULL.
            std::memcpy(&real, &bits, sizeof real);
            sqlite3_bind_double(f.put, 2, real);
            break;
        }
        case 2:
            // The length byte limits the text to 255 bytes. They may hold NULs or malformed UTF-8,
            // so the size is passed explicitly rather than left to a terminator.
            text = in.text(in.byte());
            sqlite3_bind_text(f.put, 2, text.data(), static_cast<int>(text.size()),
                              SQLITE_TRANSIENT);
            break;
        case 3:
            text = in.text(in.byte());
            sqlite3_bind_blob(f.put, 2, text.data(), static_cast<int>(text.size()),
                              SQLITE_TRANSIENT);
            break;
        default:
            sqlite3_bind_null(f.put, 2);
            break;
    }
    // No transaction is open on this connection, so the row is committed once the step returns
    // SQLITE_DONE, and the getters below can see it.
    require(sqlite3_step(f.put) == SQLITE_DONE);

    auto& store = lark::KeyValueStore::getInstance();
    const int read = store.getIntegerForKey(key, 7);
    const std::string shown = store.getStringForKey(key, "none");
    // Only integers that fit an int have a known answer. For wider ones, such as 2147483648, and
    // for reals, blobs and nulls, the getters merely have to return.
    if (kind == 0 && integer >= std::numeric_limits<int>::min() &&
        integer <= std::numeric_limits<int>::max()) {
        require(read == static_cast<int>(integer));
        require(shown == std::to_string(integer));
    }
    int parsed = 0;
    // Text with an embedded NUL has no expected reading here. Other text must come back unchanged,
    // and must also read as a number when all of it parses: "42" gives 42, while "42x" leaves the
    // integer unchecked.
    if (kind == 2 && text.find('\0') == std::string::npos) {
        require(shown == text);
        if (parsesAsInt(text, parsed))
            require(read == parsed);
    }
}

// One value written through the setters, flushed, and read back.
void writeAndReadBack(Bytes& in, const std::string& key) {
    auto& store = lark::KeyValueStore::getInstance();
    if (in.byte() % 2 == 0) {
        // Keeps the low 32 bits of the word, so negative values occur too: 0xFFFFFFFF becomes -1.
        const auto value = static_cast<int>(static_cast<std::uint32_t>(in.word()));
        store.setIntegerForKey(key, value);
        require(store.flush());
        require(store.getIntegerForKey(key, 7) == value);
        require(store.getStringForKey(key, "") == std::to_string(value));
    } else {
        std::string value = in.text(in.byte());
        // Cuts the text at its first NUL, so "ab\0c" is stored and expected as "ab"; without a NUL
        // nothing is erased.
        value.erase(std::find(value.begin(), value.end(), '\0'), value.end());
        store.setStringForKey(key, value);
        require(store.flush());
        require(store.getStringForKey(key, "none") == value);
    }
}

}  // namespace

// Runs once before the first input. The store has to open first: its path is needed for the second
// connection, and preparing the insert fails unless the kv table exists.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    Fixture& f = fixture();
    lark::EventLog::getInstance().setKeepInMemory(false);
    f.dir = makeTempDir();
    std::atexit(removeTempDir);
    require(lark::KeyValueStore::getInstance().open(f.dir.string()));
    const std::string path = lark::KeyValueStore::getInstance().getPath();
    require(sqlite3_open_v2(path.c_str(), &f.raw, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK);
    // Waits up to two seconds for a lock held by the store's connection; otherwise SQLITE_BUSY
    // would fail a require although nothing is wrong with the input.
    sqlite3_busy_timeout(f.raw, 2000);
    require(sqlite3_exec(f.raw, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr) == SQLITE_OK);
    require(sqlite3_prepare_v2(f.raw, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1,
                               &f.put, nullptr) == SQLITE_OK);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in(data, size);
    // At most eight operations on the keys k0 to k3, so later ones often overwrite earlier values
    // with another type. The bytes 05 04 pick "k1" and the setters; 05 06 pick "k1" and a foreign
    // value.
    for (int i = 0; i < 8 && !in.done(); ++i) {
        const std::string key = "k" + std::to_string(in.byte() % 4);
        if (in.byte() % 4 == 0) {
            writeAndReadBack(in, key);
        } else {
            readForeignValue(in, key);
        }
    }
    return 0;
}

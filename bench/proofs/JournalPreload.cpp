// A library preloaded into the game (LD_PRELOAD) that journals every change the program makes
// to files under one folder: opens, writes with their offsets and bytes, truncations, syncs,
// renames, links, removals and closes, each in the order the calls returned, with the size
// of the program's event log at the moment the call began. The power-cut proof rebuilds from
// it what a disk could hold after the power failed at any point.
//
// Set LARKSPAN_JOURNAL (the journal file, outside the folder), LARKSPAN_JOURNAL_DIR (the
// folder) and optionally LARKSPAN_JOURNAL_EVENTS (the event log). Without them every call
// goes straight through.
//
// Only calls through the C library's exported names are seen; stdio's own writes and stores
// into memory maps are not. The proof replays each whole journal and compares it with the
// folder the run left, so a change the journal missed shows there.

#undef _FORTIFY_SOURCE

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/proofs/JournalFormat.h"

namespace {

using proofs::journal::Op;
using proofs::journal::RecordHead;

/// The C library's own function of that name, the one this library stands in front of.
template <typename Function>
Function next(const char* name) {
    // RTLD_NEXT starts the search behind this library, so the wrappers reach the real function and
    // not themselves. The pointer is copied bytewise because C++ does not guarantee a cast from an
    // object pointer to a function pointer; the assert checks that both have the same size.
    void* found = dlsym(RTLD_NEXT, name);
    Function function = nullptr;
    static_assert(sizeof function == sizeof found);
    std::memcpy(&function, &found, sizeof function);
    return function;
}

using OpenAtFn = int (*)(int, const char*, int, ...);
using WriteFn = ssize_t (*)(int, const void*, size_t);
using PwriteFn = ssize_t (*)(int, const void*, size_t, off_t);
using WritevFn = ssize_t (*)(int, const iovec*, int);
using PwritevFn = ssize_t (*)(int, const iovec*, int, off_t);
using TruncateFdFn = int (*)(int, off_t);
using TruncatePathFn = int (*)(const char*, off_t);
using FdFn = int (*)(int);
using Dup2Fn = int (*)(int, int);
using Dup3Fn = int (*)(int, int, int);
using RenameAt2Fn = int (*)(int, const char*, int, const char*, unsigned int);
using LinkAtFn = int (*)(int, const char*, int, const char*, int);
using UnlinkAtFn = int (*)(int, const char*, int);
using MmapFn = void* (*)(void*, size_t, int, int, int, off_t);

/// Lexically normal: no "." or ".." parts, no doubled or trailing slashes.
std::string normal(std::string_view path) {
    // Works on the text alone and never asks the file system, so it also handles names that do not
    // exist yet. "/a//b/../c/" keeps a, drops the empty part, pushes b, pops it at "..", pushes c
    // and gives "/a/c". A ".." at the top is dropped, and a path with no parts left gives "/".
    std::vector<std::string_view> parts;
    std::size_t at = 0;
    while (at <= path.size()) {
        const std::size_t end = std::min(path.find('/', at), path.size());
        const std::string_view part = path.substr(at, end - at);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = end + 1;
    }
    std::string out;
    for (const std::string_view part : parts) {
        out += '/';
        out += part;
    }
    return out.empty() ? "/" : out;
}

/// The journal of one process: where it goes, the folder it covers and the descriptors open
/// on files inside it.
class Journal {
  public:
    // Built on the first call, whichever wrapper makes it, and shared by the whole process. The
    // constructor must therefore not call a wrapper that comes back here.
    static Journal& get() {
        static Journal journal;
        return journal;
    }

    // Without a journal file nameOf finds no name, so no descriptor is ever marked and the
    // wrappers pass their calls straight on.
    bool active() const { return fd_ >= 0; }
    // Read without the mutex, so that calls on other descriptors cost one atomic load and never
    // wait. A negative number, such as the -1 of an anonymous mapping, is simply not tracked.
    bool tracked(int fd) const {
        return fd >= 0 && static_cast<std::size_t>(fd) < tracked_.size() &&
               tracked_[static_cast<std::size_t>(fd)].load(std::memory_order_relaxed);
    }
    void track(int fd, bool on) {
        if (fd >= 0 && static_cast<std::size_t>(fd) < tracked_.size()) {
            // Set on an open inside the folder or a copy of a tracked descriptor, cleared on
            // close. Both happen with the mutex held.
            tracked_[static_cast<std::size_t>(fd)].store(on, std::memory_order_relaxed);
        } else if (on) {
            std::fprintf(stderr, "journal: descriptor %d is past the journal's table\n", fd);
        }
    }
    std::mutex& mutex() { return mutex_; }

    /// The name inside the folder of `path` (taken from `dirfd` when relative), or nothing
    /// for a path outside it.
    std::optional<std::string> nameOf(int dirfd, const char* path) const {
        // roots_ does not change after construction, so this runs without the mutex.
        if (!active() || path == nullptr)
            return std::nullopt;
        std::string full = path;
        if (full.empty() || full[0] != '/')
            full = folderOf(dirfd) + "/" + full;
        full = normal(full);
        for (const std::string& root : roots_) {
            if (full == root)
                return std::string();
            // The slash test keeps out neighbours that share a prefix. With the root "/a/save",
            // "/a/save2/x" matches the first seven characters but has "2" where the slash must be,
            // while "/a/save/x" gives "x".
            if (full.size() > root.size() && full.compare(0, root.size(), root) == 0 &&
                full[root.size()] == '/') {
                return full.substr(root.size() + 1);
            }
        }
        return std::nullopt;
    }

    std::uint64_t eventsSize() const {
        // Callers take this after locking and before the real call, so a record never claims
        // events that were logged only once the call had returned. A log that is not set or does
        // not exist yet counts as 0.
        struct stat st {};
        if (events_.empty() || stat(events_.c_str(), &st) != 0)
            return 0;
        return static_cast<std::uint64_t>(st.st_size);
    }

    /// Appends one record; the caller holds the mutex.
    void record(RecordHead head, std::uint64_t eventsSize, std::string_view name,
                std::string_view name2, std::string_view data) {
        // The sizes and eventsSize are filled in here, so callers only set what describes the
        // operation. The order of head, name, name2 and data is the one readJournal expects.
        head.eventsSize = eventsSize;
        head.nameSize = static_cast<std::uint32_t>(name.size());
        head.name2Size = static_cast<std::uint32_t>(name2.size());
        head.dataSize = data.size();
        buffer_.assign(reinterpret_cast<const char*>(&head), sizeof head);
        buffer_.append(name);
        buffer_.append(name2);
        buffer_.append(data);
        // Fetched from the C library, because the plain name would lead back into this library's
        // own wrapper.
        static const auto write = next<WriteFn>("write");
        std::size_t done = 0;
        // A write may take only part of the buffer, so the loop goes on from `done`. When it
        // fails, the rest of the record is dropped with a message and the program's own call still
        // returns its result.
        while (done < buffer_.size()) {
            const ssize_t n = write(fd_, buffer_.data() + done, buffer_.size() - done);
            if (n <= 0) {
                std::fprintf(stderr, "journal: cannot write the journal\n");
                return;
            }
            done += static_cast<std::size_t>(n);
        }
    }

  private:
    Journal() {
        const char* journal = std::getenv("LARKSPAN_JOURNAL");
        const char* folder = std::getenv("LARKSPAN_JOURNAL_DIR");
        if (const char* events = std::getenv("LARKSPAN_JOURNAL_EVENTS"))
            events_ = events;
        // fd_ stays -1 here, which leaves the journal inactive. A relative folder is refused as
        // well, since nameOf compares absolute paths.
        if (journal == nullptr || folder == nullptr || folder[0] != '/')
            return;
        roots_.push_back(normal(folder));
        const std::string journalPath = journal;
        // The folder may be reached through a symbolic link. Absolute paths from the program can
        // use the given spelling, while getcwd and /proc report the resolved one, so both are kept
        // as roots and yield the same inner name.
        if (char* real = realpath(folder, nullptr)) {
            if (normal(real) != roots_[0])
                roots_.push_back(normal(real));
            std::free(real);  // realpath allocated it
        }
        // The exported openat would call get() again while its static object is still being built,
        // so the real one is fetched directly. O_TRUNC starts each run with an empty journal, and
        // O_CLOEXEC keeps the descriptor from programs the game executes.
        static const auto openat = next<OpenAtFn>("openat");
        fd_ = openat(AT_FDCWD, journalPath.c_str(),
                     O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
        if (fd_ < 0)
            std::fprintf(stderr, "journal: cannot open %s\n", journalPath.c_str());
        // A program the game starts must not open the journal again (and empty it).
        for (const char* name :
             {"LARKSPAN_JOURNAL", "LARKSPAN_JOURNAL_DIR", "LARKSPAN_JOURNAL_EVENTS"})
            unsetenv(name);
    }

    static std::string folderOf(int dirfd) {
        if (dirfd == AT_FDCWD) {
            char cwd[PATH_MAX];
            return getcwd(cwd, sizeof cwd) != nullptr ? cwd : "";
        }
        char link[64];
        char target[PATH_MAX];
        // On Linux this link points to the path the descriptor was opened on, which turns a name
        // relative to `dirfd` into an absolute one.
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
        // readlink does not end its result with a zero byte, so the string is built from the
        // returned length.
        const ssize_t n = readlink(link, target, sizeof target - 1);
        return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : "";
    }

    int fd_ = -1;
    std::vector<std::string> roots_;
    std::string events_;
    std::mutex mutex_;
    // Kept between records to reuse its memory. It is only touched with the mutex held.
    std::string buffer_;
    // One flag per descriptor number, 65536 in all, and all false at the start. track() reports a
    // higher number on stderr, and changes made through such a descriptor are not journaled.
    std::array<std::atomic<bool>, 1 << 16> tracked_{};
};

RecordHead head(Op op, int fd, std::uint64_t offset = 0, std::uint8_t flags = 0, int fd2 = -1) {
    // Operations that go by name pass -1 as `fd`. The magic comes from the struct's default, the
    // sizes from record().
    RecordHead h;
    h.op = op;
    h.fd = fd;
    h.fd2 = fd2;
    h.offset = offset;
    h.flags = flags;
    return h;
}

bool needsMode(int flags) {
    // O_TMPFILE includes the O_DIRECTORY bit on Linux, so the whole mask is compared. Testing for
    // any common bit would take a plain folder open for one that passes a mode.
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
}

int journaledOpen(int dirfd, const char* path, int flags, mode_t mode) {
    // The core of every open and creat wrapper. A path outside the folder goes through without the
    // lock, a failed open leaves no record, and a successful one marks the descriptor so that
    // later calls on it are journaled.
    static const auto openat = next<OpenAtFn>("openat");
    Journal& j = Journal::get();
    const auto name = j.nameOf(dirfd, path);
    if (!name)
        return openat(dirfd, path, flags, mode);
    // Held from before the real call until the record is written, so that records stand in the
    // order in which the journaled calls took effect.
    const std::lock_guard lock(j.mutex());
    const std::uint64_t events = j.eventsSize();
    struct stat before {};
    // This must come before the open, which may create the name. The lock keeps another journaled
    // call from creating it in between.
    const bool existed = fstatat(dirfd, path, &before, 0) == 0;
    const int fd = openat(dirfd, path, flags, mode);
    if (fd < 0)
        return fd;
    struct stat after {};
    std::uint8_t out = 0;
    if (!existed)
        out |= proofs::journal::kCreated;
    if ((flags & O_TRUNC) != 0)
        out |= proofs::journal::kTruncated;
    // Asked of the open descriptor, since a folder can be opened without O_DIRECTORY. countJournal
    // uses the flag to tell folder syncs from file syncs.
    if (fstat(fd, &after) == 0 && S_ISDIR(after.st_mode))
        out |= proofs::journal::kDirectory;
    j.track(fd, true);
    j.record(head(Op::Open, fd, 0, out), events, *name, {}, {});
    return fd;
}

/// Journals a write of `n` bytes gathered from `iov` at `offset` (-1: where the file
/// position was, found after the call).
template <typename Call>
ssize_t journaledWrite(int fd, const iovec* iov, int count, off_t offset, Call call) {
    Journal& j = Journal::get();
    if (!j.tracked(fd))
        return call();
    const std::lock_guard lock(j.mutex());
    const std::uint64_t events = j.eventsSize();
    const ssize_t n = call();
    // A failed or empty write changed no bytes, so it leaves no record.
    if (n <= 0)
        return n;
    // The position after the call less the bytes written is where they went: 10 bytes that leave
    // the position at 110 started at 100. This also holds for O_APPEND, where the position before
    // the call would say nothing about the place.
    if (offset < 0)
        offset = lseek(fd, 0, SEEK_CUR) - n;
    std::string data;
    data.reserve(static_cast<std::size_t>(n));
    // Only the bytes that were really written are kept. With two buffers of 8 bytes and n = 10,
    // the first gives 8 and the second min(8, 10 - 8) = 2.
    for (int i = 0; i < count && data.size() < static_cast<std::size_t>(n); ++i) {
        const std::size_t take =
            std::min(iov[i].iov_len, static_cast<std::size_t>(n) - data.size());
        data.append(static_cast<const char*>(iov[i].iov_base), take);
    }
    j.record(head(Op::Write, fd, static_cast<std::uint64_t>(offset)), events, {}, {}, data);
    return n;
}

/// Journals a call on a tracked descriptor that succeeded (returned 0).
template <typename Call>
int journaledFdCall(int fd, RecordHead h, Call call) {
    Journal& j = Journal::get();
    // Shared by the truncate and sync wrappers. The caller prepares the head, and it is written
    // only if the call returns 0, so a Sync record stands for a sync that succeeded.
    if (!j.tracked(fd))
        return call();
    const std::lock_guard lock(j.mutex());
    const std::uint64_t events = j.eventsSize();
    const int rc = call();
    if (rc == 0)
        j.record(h, events, {}, {}, {});
    return rc;
}

/// Journals a change of names (rename, link): recorded when either name is inside.
template <typename Call>
int journaledNames(Op op, int fromDir, const char* from, int toDir, const char* to, Call call) {
    Journal& j = Journal::get();
    // Both names are worked out before the call, while a rename has not yet moved anything.
    const auto a = j.nameOf(fromDir, from);
    const auto b = j.nameOf(toDir, to);
    if (!a && !b)
        return call();
    const std::lock_guard lock(j.mutex());
    const std::uint64_t events = j.eventsSize();
    const int rc = call();
    if (rc != 0)
        return rc;
    // A link whose new name lies outside changes no name inside, so only a rename is recorded
    // here, as a removal.
    if (!b) {
        // Moved out of the folder: from inside, the name is gone.
        if (op == Op::Rename)
            j.record(head(Op::Unlink, -1), events, *a, {}, {});
    } else {
        // When only the target is inside, the source has no inner name. The path is then stored as
        // the program gave it, and kFromOutside tells the reader not to look for it in the folder.
        j.record(head(op, -1, 0, a ? 0 : proofs::journal::kFromOutside), events,
                 a ? *a : std::string(from), *b, {});
    }
    return rc;
}

int journaledUnlink(int dirfd, const char* path, int flags) {
    static const auto unlinkat = next<UnlinkAtFn>("unlinkat");
    Journal& j = Journal::get();
    const auto name = j.nameOf(dirfd, path);
    // With AT_REMOVEDIR the call removes a folder; that goes straight through and is not
    // journaled.
    if (!name || (flags & AT_REMOVEDIR) != 0)
        return unlinkat(dirfd, path, flags);
    const std::lock_guard lock(j.mutex());
    const std::uint64_t events = j.eventsSize();
    const int rc = unlinkat(dirfd, path, flags);
    if (rc == 0)
        j.record(head(Op::Unlink, -1), events, *name, {}, {});
    return rc;
}

int journaledTruncate(const char* path, off_t length) {
    static const auto truncate = next<TruncatePathFn>("truncate");
    Journal& j = Journal::get();
    const auto name = j.nameOf(AT_FDCWD, path);
    if (!name)
        return truncate(path, length);
    const std::lock_guard lock(j.mutex());
    const std::uint64_t events = j.eventsSize();
    const int rc = truncate(path, length);
    // No descriptor is involved, so the record carries -1 and the name, with the new length in
    // `offset`.
    if (rc == 0)
        j.record(head(Op::Truncate, -1, static_cast<std::uint64_t>(length)), events, *name, {}, {});
    return rc;
}

/// A copy of a descriptor onto `to` (-1 for the lowest free one).
template <typename Call>
int journaledDup(int from, int to, Call call) {
    Journal& j = Journal::get();
    // Either end matters: a tracked source gives the copy a name in the folder, and a tracked
    // target is closed by the call. For dup, `to` is -1 and never tracked.
    if (!j.tracked(from) && !j.tracked(to))
        return call();
    const std::lock_guard lock(j.mutex());
    const std::uint64_t events = j.eventsSize();
    const int fd = call();
    // A failed call leaves `to` as it was, and dup2 of a descriptor onto itself does nothing, so
    // neither is recorded.
    if (fd < 0 || fd == from)
        return fd;
    if (j.tracked(fd)) {
        // dup2 onto a journaled descriptor closes it first.
        j.track(fd, false);
        j.record(head(Op::Close, fd), events, {}, {}, {});
    }
    // With 5 and 7 both tracked, dup2(5, 7) writes Close 7 and then Dup 7 from 5. In the other
    // order a reader would take the new copy for closed.
    if (j.tracked(from)) {
        j.track(fd, true);
        j.record(head(Op::Dup, fd, 0, 0, from), events, {}, {}, {});
    }
    return fd;
}

mode_t modeArgument(std::va_list args) {
    return va_arg(args, mode_t);
}

/// Reads the settings while the process has one thread, before the program's code runs.
[[gnu::constructor]] void startJournal() {
    // Building the journal also removes its settings from the environment. If a library set up
    // earlier has already made a wrapped call, the journal exists and this changes nothing.
    Journal::get();
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    // The mode is read only when the flags call for it, because fetching a variable argument that
    // was not passed is undefined. The other open wrappers follow the same rule.
    if (needsMode(flags)) {
        std::va_list args;
        va_start(args, flags);
        mode = modeArgument(args);
        va_end(args);
    }
    return journaledOpen(AT_FDCWD, path, flags, mode);
}

// Programs built for large files call the names ending in 64, so these are exported too; otherwise
// their calls would miss the journal.
int open64(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (needsMode(flags)) {
        std::va_list args;
        va_start(args, flags);
        mode = modeArgument(args);
        va_end(args);
    }
    return journaledOpen(AT_FDCWD, path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
    mode_t mode = 0;
    if (needsMode(flags)) {
        std::va_list args;
        va_start(args, flags);
        mode = modeArgument(args);
        va_end(args);
    }
    return journaledOpen(dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
    mode_t mode = 0;
    if (needsMode(flags)) {
        std::va_list args;
        va_start(args, flags);
        mode = modeArgument(args);
        va_end(args);
    }
    return journaledOpen(dirfd, path, flags, mode);
}

int creat(const char* path, mode_t mode) {
    // creat is defined as an open with exactly these flags.
    return journaledOpen(AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC, mode);
}

int creat64(const char* path, mode_t mode) {
    return journaledOpen(AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC, mode);
}

ssize_t write(int fd, const void* buf, size_t n) {
    static const auto real = next<WriteFn>("write");
    // Wraps the single buffer as a one-element list so that plain and gathered writes share
    // journaledWrite. The const is cast away only because iovec has no const form.
    const iovec iov{const_cast<void*>(buf), n};
    return journaledWrite(fd, &iov, 1, -1, [&] { return real(fd, buf, n); });
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t offset) {
    static const auto real = next<PwriteFn>("pwrite");
    const iovec iov{const_cast<void*>(buf), n};
    return journaledWrite(fd, &iov, 1, offset, [&] { return real(fd, buf, n, offset); });
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off_t offset) {
    static const auto real = next<PwriteFn>("pwrite64");
    const iovec iov{const_cast<void*>(buf), n};
    return journaledWrite(fd, &iov, 1, offset, [&] { return real(fd, buf, n, offset); });
}

ssize_t writev(int fd, const iovec* iov, int count) {
    static const auto real = next<WritevFn>("writev");
    return journaledWrite(fd, iov, count, -1, [&] { return real(fd, iov, count); });
}

ssize_t pwritev(int fd, const iovec* iov, int count, off_t offset) {
    static const auto real = next<PwritevFn>("pwritev");
    return journaledWrite(fd, iov, count, offset, [&] { return real(fd, iov, count, offset); });
}

ssize_t pwritev64(int fd, const iovec* iov, int count, off_t offset) {
    static const auto real = next<PwritevFn>("pwritev64");
    return journaledWrite(fd, iov, count, offset, [&] { return real(fd, iov, count, offset); });
}

int ftruncate(int fd, off_t length) {
    static const auto real = next<TruncateFdFn>("ftruncate");
    // The head is built before the call, and its `offset` holds the new length.
    return journaledFdCall(fd, head(Op::Truncate, fd, static_cast<std::uint64_t>(length)),
                           [&] { return real(fd, length); });
}

int ftruncate64(int fd, off_t length) {
    static const auto real = next<TruncateFdFn>("ftruncate64");
    return journaledFdCall(fd, head(Op::Truncate, fd, static_cast<std::uint64_t>(length)),
                           [&] { return real(fd, length); });
}

int truncate(const char* path, off_t length) {
    return journaledTruncate(path, length);
}

int truncate64(const char* path, off_t length) {
    return journaledTruncate(path, length);
}

int fsync(int fd) {
    static const auto real = next<FdFn>("fsync");
    // fsync and fdatasync both become Sync, so the journal does not tell them apart.
    return journaledFdCall(fd, head(Op::Sync, fd), [&] { return real(fd); });
}

int fdatasync(int fd) {
    static const auto real = next<FdFn>("fdatasync");
    return journaledFdCall(fd, head(Op::Sync, fd), [&] { return real(fd); });
}

int close(int fd) {
    static const auto real = next<FdFn>("close");
    Journal& j = Journal::get();
    if (!j.tracked(fd))
        return real(fd);
    // The lock spans the real close and the clearing of the mark. Otherwise a journaled open in
    // another thread could be given the same number and then lose its fresh mark here.
    const std::lock_guard lock(j.mutex());
    const std::uint64_t events = j.eventsSize();
    // The descriptor is released whatever close answers.
    const int rc = real(fd);
    j.track(fd, false);
    // Written even when close reports an error, unlike the other calls, since the number is free
    // again either way.
    j.record(head(Op::Close, fd), events, {}, {}, {});
    return rc;
}

int dup(int fd) {
    static const auto real = next<FdFn>("dup");
    return journaledDup(fd, -1, [&] { return real(fd); });
}

int dup2(int from, int to) {
    static const auto real = next<Dup2Fn>("dup2");
    return journaledDup(from, to, [&] { return real(from, to); });
}

int dup3(int from, int to, int flags) {
    static const auto real = next<Dup3Fn>("dup3");
    return journaledDup(from, to, [&] { return real(from, to, flags); });
}

int rename(const char* from, const char* to) {
    // renameat2 with no flags behaves as rename, so all three rename wrappers share one real
    // function.
    static const auto real = next<RenameAt2Fn>("renameat2");
    return journaledNames(Op::Rename, AT_FDCWD, from, AT_FDCWD, to,
                          [&] { return real(AT_FDCWD, from, AT_FDCWD, to, 0); });
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    static const auto real = next<RenameAt2Fn>("renameat2");
    return journaledNames(Op::Rename, fromDir, from, toDir, to,
                          [&] { return real(fromDir, from, toDir, to, 0); });
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
    static const auto real = next<RenameAt2Fn>("renameat2");
    return journaledNames(Op::Rename, fromDir, from, toDir, to,
                          [&] { return real(fromDir, from, toDir, to, flags); });
}

int link(const char* from, const char* to) {
    // linkat with no flags does not follow a symbolic link in `from`, which is how link behaves on
    // Linux.
    static const auto real = next<LinkAtFn>("linkat");
    return journaledNames(Op::Link, AT_FDCWD, from, AT_FDCWD, to,
                          [&] { return real(AT_FDCWD, from, AT_FDCWD, to, 0); });
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    static const auto real = next<LinkAtFn>("linkat");
    return journaledNames(Op::Link, fromDir, from, toDir, to,
                          [&] { return real(fromDir, from, toDir, to, flags); });
}

int unlink(const char* path) {
    return journaledUnlink(AT_FDCWD, path, 0);
}

int unlinkat(int dirfd, const char* path, int flags) {
    return journaledUnlink(dirfd, path, flags);
}

void* mmap(void* addr, size_t length, int prot, int flags, int fd, off_t offset) {
    static const auto real = next<MmapFn>("mmap");
    // Only a mapping that is both writable and shared can change the file behind the journal's
    // back. Private and read-only ones need no record.
    const bool shared = (prot & PROT_WRITE) != 0 && (flags & MAP_SHARED) != 0;
    if (!shared || !Journal::get().tracked(fd))
        return real(addr, length, prot, flags, fd, offset);
    Journal& j = Journal::get();
    const std::lock_guard lock(j.mutex());
    const std::uint64_t events = j.eventsSize();
    void* mapped = real(addr, length, prot, flags, fd, offset);
    // The record marks the point from which the file's bytes may change with no Write to show for
    // it.
    if (mapped != MAP_FAILED)
        j.record(head(Op::MapShared, fd), events, {}, {}, {});
    return mapped;
}

void* mmap64(void* addr, size_t length, int prot, int flags, int fd, off_t offset) {
    // Goes through the wrapper above, so the mapping is recorded once.
    return mmap(addr, length, prot, flags, fd, offset);
}

}  // extern "C"

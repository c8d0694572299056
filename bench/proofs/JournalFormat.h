#pragma once

/// The write journal's records on disk: what the preloaded journal library writes and the
/// power-cut proof reads back, one fixed head followed by its names and bytes.

#include <cstdint>

namespace proofs::journal {

/// Marks the start of every record, so a journal cut in the middle of one is told.
constexpr std::uint32_t kMagic = 0x314a4b4c;  // "LKJ1"

/// What the program did, as the file system saw it.
enum class Op : std::uint8_t {
    Open = 1,   ///< `fd` now names `name` (flags: created, truncated, a folder)
    Write,      ///< `data` written at `offset` through `fd`
    Truncate,   ///< the file of `fd` (or `name` when `fd` is -1) cut or grown to `offset`
    Sync,       ///< fsync or fdatasync of `fd` returned
    Rename,     ///< `name` now called `name2`, replacing what was there
    Link,       ///< `name2` made a second name of `name`
    Unlink,     ///< `name` removed
    Close,      ///< `fd` closed
    Dup,        ///< `fd` made a copy of `fd2`
    MapShared,  ///< the file of `fd` mapped writable and shared: its bytes change unjournaled
};

/// Flags of an Open.
enum Flag : std::uint8_t {
    kCreated = 1,      ///< the name did not exist before
    kTruncated = 2,    ///< opened with O_TRUNC
    kDirectory = 4,    ///< the name is a folder (its sync makes names durable)
    kFromOutside = 8,  ///< Rename or Link from a name outside the journaled folder
};

/// The fixed part of a record; `nameSize`, `name2Size` and `dataSize` bytes follow, in that
/// order. Names are relative to the journaled folder ("" for the folder itself).
struct RecordHead {
    std::uint32_t magic = kMagic;
    Op op = Op::Open;
    std::uint8_t flags = 0;
    std::uint16_t reserved = 0;
    std::int32_t fd = -1;
    std::int32_t fd2 = -1;
    std::uint64_t offset = 0;
    /// The size of the program's event log just before the call: what it had reported by then.
    std::uint64_t eventsSize = 0;
    std::uint32_t nameSize = 0;
    std::uint32_t name2Size = 0;
    std::uint64_t dataSize = 0;
};
static_assert(sizeof(RecordHead) == 48, "the head is written as it lies in memory");

}  // namespace proofs::journal

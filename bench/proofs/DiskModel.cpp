/*
 * Replays file operations while keeping two views of the folder: the bytes and names the program
 * sees now, and those that syncs have made durable. A change goes into the current view at once
 * and onto a pending list, one list per file for contents and one shared list for names; a sync
 * moves pending changes into the durable view. A power cut is drawn by laying a random part of the
 * pending changes over the durable view, without altering the model, so many cuts can be drawn
 * from one point. Files are known by their index in `files_`, which only grows, so an index
 * outlives renames and removals.
 */
#include "bench/proofs/DiskModel.h"

#include <algorithm>

namespace proofs {

namespace {

// "a/b.db" gives "a"; a name without a slash gives an empty string.
std::string folderOf(const std::string& name) {
    const auto slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash);
}

bool chance(std::mt19937& rng, double p) {
    return std::uniform_real_distribution<double>(0, 1)(rng) < p;
}

}  // namespace

DiskModel::DiskModel(const FolderImage& base, bool ignoreSyncs) : ignoreSyncs_(ignoreSyncs) {
    for (const auto& [name, bytes] : base) {
        // Both name maps get the same index, and the file starts with equal durable and current
        // bytes and nothing pending.
        durableNames_[name] = nowNames_[name] = static_cast<int>(files_.size());
        files_.push_back({bytes, bytes, {}, false});
    }
}

// `length` says how many bytes of the data land and is ignored for a truncation. With 100 bytes
// present, a 50-byte write at 200 of which 10 land gives a size of 250: zeros from 100 to 199, ten
// new bytes, then zeros.
void DiskModel::applyChange(std::string& bytes, const Change& change, std::uint64_t length) {
    if (change.truncate) {
        bytes.resize(change.offset);
        return;
    }
    // The file grows to the whole write even when its end was torn off: the size is the
    // file system's, the bytes the device's.
    const std::uint64_t end = change.offset + change.data.size();
    if (bytes.size() < end)
        bytes.resize(end, '\0');
    std::copy_n(change.data.begin(), length, bytes.begin() + static_cast<long>(change.offset));
}

void DiskModel::bind(std::map<std::string, int>& names, const NameChange& change) {
    for (const auto& [name, file] : change.binds) {
        if (file < 0) {
            names.erase(name);
        } else {
            names[name] = file;
        }
    }
}

// The change must be applied before it is moved onto the pending list, since the move empties it.
void DiskModel::change(int file, Change c) {
    File& f = files_[static_cast<std::size_t>(file)];
    applyChange(f.now, c, c.data.size());
    f.unsynced.push_back(std::move(c));
}

void DiskModel::changeNames(NameChange c) {
    bind(nowNames_, c);
    unsyncedNames_.push_back(std::move(c));
}

void DiskModel::syncFolder(const std::string& folder) {
    // Name changes reach the disk in their order: making this folder's durable makes every
    // earlier one durable too.
    std::size_t last = 0;
    // Finds one past the last change that touches the folder. With pending changes in a, b, a, b,
    // syncing a makes the first three durable and leaves the fourth. A rename between two folders
    // counts for either.
    for (std::size_t i = 0; i < unsyncedNames_.size(); ++i) {
        for (const auto& bound : unsyncedNames_[i].binds) {
            if (folderOf(bound.first) == folder)
                last = i + 1;
        }
    }
    for (std::size_t i = 0; i < last; ++i)
        bind(durableNames_, unsyncedNames_[i]);
    unsyncedNames_.erase(unsyncedNames_.begin(), unsyncedNames_.begin() + static_cast<long>(last));
}

const DiskModel::Handle* DiskModel::handle(int fd, std::string& error) const {
    const auto it = handles_.find(fd);
    if (it == handles_.end()) {
        error = "descriptor " + std::to_string(fd) + " was never opened in the journal";
        return nullptr;
    }
    return &it->second;
}

// Records must come in journal order, as each is resolved against the names and descriptors left
// by those before it. A refused record changes nothing.
bool DiskModel::apply(const JournalRecord& r, std::string& error) {
    using journal::Op;
    switch (r.op) {
        case Op::Open: {
            if ((r.flags & journal::kDirectory) != 0) {
                // A folder has no file index; its name is kept because a sync on this descriptor
                // is a sync of that folder's names.
                handles_[r.fd] = {true, -1, r.name};
                return true;
            }
            const bool created = (r.flags & journal::kCreated) != 0;
            if (!created && !nowNames_.contains(r.name)) {
                error = "opened " + r.name + ", which the journal never saw made";
                return false;
            }
            if (created) {
                // The file must be added before its index is taken. Its name is pending until the
                // folder is synced, so a cut can lose the file even if its bytes were synced.
                files_.emplace_back();
                changeNames({{{r.name, static_cast<int>(files_.size()) - 1}}});
            }
            const int file = nowNames_.at(r.name);
            // Emptying a file on open is a pending change like any other, so its old bytes can
            // come back after a cut.
            if ((r.flags & journal::kTruncated) != 0)
                change(file, {true, 0, {}});
            handles_[r.fd] = {false, file, r.name};
            return true;
        }
        case Op::Write:
        case Op::Truncate:
        case Op::Sync:
        case Op::MapShared: {
            int file = -1;
            // A record without a descriptor is resolved by name. Otherwise the handle gives the
            // index, which still leads to the right file after a rename or removal.
            if (r.fd < 0 && nowNames_.contains(r.name)) {
                file = nowNames_.at(r.name);
            } else {
                const Handle* h = handle(r.fd, error);
                if (h == nullptr)
                    return false;
                if (h->folder) {
                    if (r.op != Op::Sync) {
                        error = "a write to the folder " + h->name;
                        return false;
                    }
                    if (!ignoreSyncs_)
                        syncFolder(h->name);
                    return true;
                }
                file = h->file;
            }
            if (file < 0) {
                error = "no file for a record on " + r.name;
                return false;
            }
            File& f = files_[static_cast<std::size_t>(file)];
            if (r.op == Op::Write || r.op == Op::Truncate) {
                change(file, {r.op == Op::Truncate, r.offset, r.data});
            } else if (r.op == Op::MapShared) {
                // Nothing resets this, not even a sync: the file is treated as unpredictable from
                // here on.
                f.mapped = true;
            } else if (!ignoreSyncs_) {
                // Makes the contents durable but not the name, which waits for a sync of its
                // folder.
                f.durable = f.now;
                f.unsynced.clear();
            }
            return true;
        }
        case Op::Rename:
        case Op::Link: {
            if ((r.flags & journal::kFromOutside) != 0 || !nowNames_.contains(r.name)) {
                error = r.name + " came into the folder from where the journal cannot see";
                return false;
            }
            // Renaming a file to its own name does nothing. Without this return the steps below
            // would bind the name and then erase it, losing the file.
            if (r.name == r.name2)
                return true;
            // Both halves of a rename go into one NameChange, so a cut lands both or neither. A
            // link adds the second name to the same index and keeps the first.
            NameChange c{{{r.name2, nowNames_.at(r.name)}}};
            if (r.op == Op::Rename)
                c.binds.emplace_back(r.name, -1);
            changeNames(std::move(c));
            return true;
        }
        case Op::Unlink:
            if (!nowNames_.contains(r.name)) {
                error = "removed " + r.name + ", which the journal never saw made";
                return false;
            }
            // Only the name goes; the file keeps its index for descriptors still open on it.
            changeNames({{{r.name, -1}}});
            return true;
        case Op::Close:
            handles_.erase(r.fd);
            return true;
        case Op::Dup: {
            const Handle* h = handle(r.fd2, error);
            if (h == nullptr)
                return false;
            // `fd2` is the source and `fd` the copy, replacing whatever `fd` meant before.
            // Inserting into a std::map leaves `h` valid.
            handles_[r.fd] = *h;
            return true;
        }
    }
    error = "an unknown record";
    return false;
}

FolderImage DiskModel::now() const {
    FolderImage image;
    for (const auto& [name, file] : nowNames_)
        image[name] = files_[static_cast<std::size_t>(file)].now;
    return image;
}

std::set<std::string> DiskModel::mappedFiles() const {
    std::set<std::string> names;
    for (const auto& [name, file] : nowNames_) {
        if (files_[static_cast<std::size_t>(file)].mapped)
            names.insert(name);
    }
    return names;
}

std::string DiskModel::fileAfterCut(const File& file, std::mt19937& rng, double keepChance,
                                    double tearChance, CutStats& stats) const {
    std::string bytes = file.durable;
    std::vector<const Change*> landed;
    // Each pending change is drawn on its own, so a later write may land while an earlier one is
    // lost. The shuffle below then lets overlapping writes land in either order.
    for (const Change& c : file.unsynced) {
        ++stats.unsyncedWrites;
        if (chance(rng, keepChance))
            landed.push_back(&c);
    }
    std::shuffle(landed.begin(), landed.end(), rng);
    for (const Change* c : landed) {
        ++stats.landedWrites;
        std::uint64_t length = c->data.size();
        if (!c->truncate && length > 0 && chance(rng, tearChance)) {
            // A prefix of the part of the write in its last sector, never all of it.
            const std::uint64_t end = c->offset + length;
            // A 600-byte write at 500 ends at 1100, so its last sector starts at 1024 and 524 to
            // 599 bytes land. A 50-byte write at 100 lies in one sector: the start is held at 100
            // and 0 to 49 bytes land.
            const std::uint64_t sector = std::max(c->offset, (end - 1) / kSectorSize * kSectorSize);
            length = sector - c->offset +
                     std::uniform_int_distribution<std::uint64_t>(0, end - sector - 1)(rng);
            ++stats.tornWrites;
        }
        applyChange(bytes, *c, length);
    }
    if (file.mapped) {
        // Pages of a shared map reach the disk whenever the kernel likes: anything at all.
        std::uniform_int_distribution<int> noise(0, 255);
        for (char& byte : bytes)
            byte = static_cast<char>(noise(rng));
        ++stats.garbledMaps;
    }
    return bytes;
}

FolderImage DiskModel::afterPowerCut(std::mt19937& rng, double tearChance, CutStats& stats) const {
    std::map<std::string, int> names = durableNames_;
    const auto landedNames =
        std::uniform_int_distribution<std::size_t>(0, unsyncedNames_.size())(rng);
    // Lands a prefix of the list, from none to all of it, so a later name change cannot survive
    // without the earlier ones.
    for (std::size_t i = 0; i < landedNames; ++i)
        bind(names, unsyncedNames_[i]);
    stats.unsyncedNameChanges += static_cast<int>(unsyncedNames_.size());
    stats.landedNameChanges += static_cast<int>(landedNames);
    // Some cuts lose nearly every unsynced write, some keep nearly all.
    const double keepChance = std::uniform_real_distribution<double>(0, 1)(rng);
    std::map<int, std::string> contents;  // once per file, though it may have two names
    FolderImage image;
    // Only files that a surviving name leads to are rebuilt, so pending writes to the others do
    // not enter the figures.
    for (const auto& [name, file] : names) {
        auto it = contents.find(file);
        if (it == contents.end()) {
            it = contents
                     .emplace(file, fileAfterCut(files_[static_cast<std::size_t>(file)], rng,
                                                 keepChance, tearChance, stats))
                     .first;
        }
        image[name] = it->second;
    }
    return image;
}

}  // namespace proofs

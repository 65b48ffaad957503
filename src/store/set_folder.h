#pragma once
// How a price set is written into a folder, by djidata and by the first run alike: a new set
// folder switched in by one rename of the link "current", while the folder's writers take
// turns under a lock.
#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "base/expected.h"

namespace dji {

// The lock file that writers of one folder take turns on. It stays in the folder: removing it
// would let a writer lock a file that a later one no longer finds.
inline constexpr const char* kSetWritersLockName = "writers.lock";

// Held while a set is written into `folder()`: no other writer of that folder, in this
// process or another, holds it meanwhile (an advisory lock, flock(2), on kSetWritersLockName).
// Released when it goes, also when the process ends however it ends.
class SetWritersLock {
public:
    // Creates `folder` where it is missing and takes its lock; when another writer holds it,
    // calls `waiting` once and waits for it. Or why the lock cannot be had.
    static Expected<SetWritersLock, std::string> take(const std::filesystem::path& folder,
                                                      const std::function<void()>& waiting);

    SetWritersLock(SetWritersLock&& other) noexcept;
    SetWritersLock& operator=(SetWritersLock&&) = delete;
    SetWritersLock(const SetWritersLock&) = delete;
    SetWritersLock& operator=(const SetWritersLock&) = delete;
    ~SetWritersLock();

    const std::filesystem::path& folder() const { return folder_; }

private:
    SetWritersLock(std::filesystem::path folder, int fd);

    std::filesystem::path folder_;
    int fd_;
};

// A file of a set: its name in the folder and its bytes.
struct SetFile {
    std::string name;
    std::string bytes;
};

// The calls that make the links of the layout: the system's, or a test's that plays a file
// system without links. `hardLink` follows a symbolic link it is given, as ln does.
struct LinkCalls {
    int (*symbolicLink)(const char* target, const char* path);
    int (*hardLink)(const char* existing, const char* path);
};
extern const LinkCalls kSystemLinks;

// Writes `files` as the set of the folder `lock` holds: into a new set folder, each file
// flushed to disk, and then one rename of the link "current" makes it the set that the names,
// links current/NAME, show. A folder of plain files is first turned into that layout, each
// step showing the same files. However the write ends (a failure, a kill, a crash) the names
// show either the set before or the new one; set folders and links that a killed write left
// are removed by the next. Refused before anything is written: a folder in the place of a
// name, and anything but a link named "current". A file system without links is said to be
// one that cannot hold a set.
Expected<void, std::string> writeSet(const SetWritersLock& lock, std::span<const SetFile> files,
                                     const LinkCalls& links = kSystemLinks);

}  // namespace dji

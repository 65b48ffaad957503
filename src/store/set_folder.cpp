#include "store/set_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

namespace dji {

namespace {

namespace fs = std::filesystem;

// The steps of a write end it at their first failure, however deep; writeSet gives the
// message back as its result. It never leaves this file.
struct WriteFailure {
    std::string message;
};

[[noreturn]] void fail(const fs::path& path, const std::string& what, int error) {
    throw WriteFailure{path.string() + ": " + what + ": " + std::strerror(error)};
}

// The errors of a link call on a file system that has no links (FAT, exFAT): not made
// there at all, or refused for every file.
bool meansNoLinks(int error) { return error == ENOSYS || error == EPERM || error == EOPNOTSUPP; }

// A link that could not be made: on a file system without links, the folder cannot hold a set.
[[noreturn]] void failLink(const fs::path& folder, const fs::path& path, const std::string& what,
                           int error) {
    if (!meansNoLinks(error)) fail(path, what, error);
    throw WriteFailure{folder.string() +
                       ": the file system of this folder cannot hold a price set, which needs "
                       "links (" +
                       std::strerror(error) + "); name a folder on another file system"};
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePointer = std::unique_ptr<std::FILE, FileCloser>;

void writeBytes(const fs::path& path, const std::string& bytes) {
    FilePointer file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        fail(path, "cannot create", errno);
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        fail(path, "cannot write", errno);
    }
    // On disk before a link makes it part of the set: otherwise a crash soon after could leave
    // the name on an empty or partial file, the old one gone.
    if (std::fflush(file.get()) != 0 || fsync(fileno(file.get())) != 0) {
        fail(path, "cannot write", errno);
    }
    // fclose reports the errors of the last buffered write, so it is checked too.
    if (std::fclose(file.release()) != 0) {
        fail(path, "cannot write", errno);
    }
}

// Closes a file descriptor at the end of its scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { ::close(fd_); }

private:
    int fd_;
};

// Renames and new names are lasting only once the folder itself is on disk.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) fail(folder, "cannot open the folder", errno);
    const FileDescriptor open(fd);
    // Some file systems cannot sync a folder and say so with EINVAL; nothing more can be done.
    if (fsync(fd) != 0 && errno != EINVAL) fail(folder, "cannot write the folder", errno);
}

// The layout of a written set: the names in the folder are links "current/NAME", and
// "current" is a link to a set folder that holds the files. A new set is written into a set
// folder of its own, and one rename of a link to "current" switches every name to it at
// once, so a reader never sees old and new files side by side, however a write ends.
constexpr const char* kCurrentLink = "current";
constexpr const char* kSetFolderPrefix = "djidata-set-";
constexpr const char* kTemporarySuffix = ".djidata-tmp";

fs::path temporaryName(const fs::path& folder, const std::string& name) {
    return folder / (name + kTemporarySuffix);
}

// Whether `name` in `folder` is already the link into the current set folder.
bool linksIntoCurrent(const fs::path& folder, const std::string& name) {
    std::error_code error;
    const fs::path target = fs::read_symlink(folder / name, error);
    return !error && target == fs::path(kCurrentLink) / name;
}

// Links made under a temporary name in `folder`, removed again unless they have been renamed
// into place.
class TemporaryLinks {
public:
    TemporaryLinks(const fs::path& folder, const LinkCalls& calls)
        : folder_(folder), calls_(calls) {}
    TemporaryLinks(const TemporaryLinks&) = delete;
    TemporaryLinks& operator=(const TemporaryLinks&) = delete;
    ~TemporaryLinks() {
        for (const fs::path& path : paths_) {
            std::error_code ignored;
            fs::remove(path, ignored);
        }
    }

    void make(const fs::path& path, const fs::path& target) {
        if (calls_.symbolicLink(target.c_str(), path.c_str()) != 0) {
            failLink(folder_, path, "cannot make the link", errno);
        }
        paths_.push_back(path);
    }
    void renameInPlace(const fs::path& path, const fs::path& place) {
        std::error_code error;
        fs::rename(path, place, error);
        if (error) fail(place, "cannot rename the link into place", error.value());
        std::erase(paths_, path);
    }

private:
    const fs::path& folder_;
    const LinkCalls& calls_;
    std::vector<fs::path> paths_;
};

// A new set folder in `folder`, removed again with what it holds unless it was kept.
class SetFolder {
public:
    explicit SetFolder(const fs::path& folder) {
        std::string pattern = (folder / kSetFolderPrefix).string() + "XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) fail(pattern, "cannot create", errno);
        path_ = pattern;
        // Readable as a folder made by mkdir is, not only by its owner as mkdtemp makes it.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (::chmod(pattern.c_str(), 0777 & ~mask) != 0) fail(pattern, "cannot create", errno);
    }
    SetFolder(const SetFolder&) = delete;
    SetFolder& operator=(const SetFolder&) = delete;
    ~SetFolder() {
        if (kept_) return;
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }

    const fs::path& path() const { return path_; }
    void keep() { kept_ = true; }

private:
    fs::path path_;
    bool kept_ = false;
};

// What a killed write leaves: temporary links and set folders that "current" does not point
// at. Only under the writers' lock: another writer's set folder, not yet switched in, looks
// the same. A leftover that cannot be removed is no harm, so it is left for the next write.
void removeLeftovers(const fs::path& folder) {
    std::error_code error;
    const fs::path current = fs::read_symlink(folder / kCurrentLink, error);
    std::vector<fs::path> leftovers;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        std::error_code unknown;  // a type that cannot be read counts as no folder
        const bool isFolder = fs::is_directory(entry->symlink_status(unknown));
        if ((name.ends_with(kTemporarySuffix) && !isFolder) ||
            (name.starts_with(kSetFolderPrefix) && isFolder && name != current)) {
            leftovers.push_back(entry->path());
        }
    }
    for (const fs::path& leftover : leftovers) fs::remove_all(leftover, error);
}

// Points "current" at `setFolder` with one rename of a new link over it.
void pointCurrentAt(const fs::path& folder, const fs::path& setFolder, TemporaryLinks& links) {
    const fs::path temporary = temporaryName(folder, kCurrentLink);
    links.make(temporary, setFolder.filename());
    links.renameInPlace(temporary, folder / kCurrentLink);
}

// Turns every name that is not yet a link into the current set folder into one, each step
// showing what the folder showed before: first a set folder of hard links to what each name
// shows, with "current" pointing at it, then each name replaced by its link. All links are
// made before the first rename, so a failure to make one changes nothing that is seen.
void linkNames(const fs::path& folder, const std::vector<std::string>& names,
               const LinkCalls& calls) {
    std::vector<std::string> unlinked;
    std::copy_if(names.begin(), names.end(), std::back_inserter(unlinked),
                 [&](const std::string& name) { return !linksIntoCurrent(folder, name); });
    if (unlinked.empty()) return;
    SetFolder shown(folder);
    for (const std::string& name : names) {
        std::error_code error;
        if (!fs::exists(folder / name, error)) continue;
        if (calls.hardLink((folder / name).c_str(), (shown.path() / name).c_str()) != 0) {
            failLink(folder, folder / name, "cannot link into a set folder", errno);
        }
    }
    syncFolder(shown.path());
    TemporaryLinks links(folder, calls);
    for (const std::string& name : unlinked) {
        links.make(temporaryName(folder, name), fs::path(kCurrentLink) / name);
    }
    pointCurrentAt(folder, shown.path(), links);
    shown.keep();
    for (const std::string& name : unlinked) {
        links.renameInPlace(temporaryName(folder, name), folder / name);
    }
    syncFolder(folder);
}

// Refuses what a link cannot be renamed over, before anything is written.
void refuseWhatIsInTheWay(const fs::path& folder, const std::vector<std::string>& names) {
    std::error_code error;
    for (const std::string& name : names) {
        if (fs::is_directory(fs::symlink_status(folder / name, error))) {
            throw WriteFailure{(folder / name).string() + ": is a folder, not a price file"};
        }
    }
    const fs::file_status current = fs::symlink_status(folder / kCurrentLink, error);
    if (fs::exists(current) && !fs::is_symlink(current)) {
        throw WriteFailure{(folder / kCurrentLink).string() +
                           ": is in the way of the link to the set folder"};
    }
}

int symbolicLink(const char* target, const char* path) { return ::symlink(target, path); }
int hardLinkFollowing(const char* existing, const char* path) {
    return ::linkat(AT_FDCWD, existing, AT_FDCWD, path, AT_SYMLINK_FOLLOW);
}

}  // namespace

const LinkCalls kSystemLinks{symbolicLink, hardLinkFollowing};

Expected<SetWritersLock, std::string> SetWritersLock::take(const fs::path& folder,
                                                           const std::function<void()>& waiting) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        return Unexpected(folder.string() + ": cannot create the folder: " + error.message());
    const fs::path path = folder / kSetWritersLockName;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return Unexpected(path.string() + ": cannot create: " + std::strerror(errno));
    SetWritersLock lock(folder, fd);
    // Where the platform has no locks (the browser's file system, where one page is the only
    // writer) flock succeeds at once.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return lock;
    if (errno != EWOULDBLOCK) {
        return Unexpected(path.string() + ": cannot lock: " + std::strerror(errno));
    }
    if (waiting) waiting();
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            return Unexpected(path.string() + ": cannot lock: " + std::strerror(errno));
        }
    }
    return lock;
}

SetWritersLock::SetWritersLock(fs::path folder, int fd) : folder_(std::move(folder)), fd_(fd) {}

SetWritersLock::SetWritersLock(SetWritersLock&& other) noexcept
    : folder_(std::move(other.folder_)), fd_(std::exchange(other.fd_, -1)) {}

// Closing the only descriptor of the lock file releases the lock.
SetWritersLock::~SetWritersLock() {
    if (fd_ >= 0) ::close(fd_);
}

Expected<void, std::string> writeSet(const SetWritersLock& lock, std::span<const SetFile> files,
                                     const LinkCalls& links) {
    const fs::path& folder = lock.folder();
    std::vector<std::string> names;
    for (const SetFile& file : files) names.push_back(file.name);
    try {
        refuseWhatIsInTheWay(folder, names);
        removeLeftovers(folder);
        SetFolder written(folder);
        for (const SetFile& file : files) writeBytes(written.path() / file.name, file.bytes);
        syncFolder(written.path());
        linkNames(folder, names, links);
        TemporaryLinks temporary(folder, links);
        pointCurrentAt(folder, written.path(), temporary);
        written.keep();
        syncFolder(folder);
        removeLeftovers(folder);
    } catch (const WriteFailure& failure) {
        return Unexpected(failure.message);
    }
    return {};
}

}  // namespace dji

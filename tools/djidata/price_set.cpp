#include "price_set.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <system_error>

#include "cli/whole_input.h"

namespace dji {

namespace {

namespace fs = std::filesystem;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePointer = std::unique_ptr<std::FILE, FileCloser>;

[[noreturn]] void fail(const fs::path& path, const std::string& what, int error) {
    throw FileError(path.string() + ": " + what + ": " + std::strerror(error));
}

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

// The layout of a written set: the seven names in the folder are links "current/NAME", and
// "current" is a link to a set folder that holds the seven files. A new set is written into a
// set folder of its own, and one rename of a link to "current" switches every name to it at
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

// Links made under a temporary name, removed again unless they have been renamed into place.
class TemporaryLinks {
public:
    TemporaryLinks() = default;
    TemporaryLinks(const TemporaryLinks&) = delete;
    TemporaryLinks& operator=(const TemporaryLinks&) = delete;
    ~TemporaryLinks() {
        for (const fs::path& path : paths_) {
            std::error_code ignored;
            fs::remove(path, ignored);
        }
    }

    void make(const fs::path& path, const fs::path& target) {
        std::error_code error;
        fs::create_symlink(target, path, error);
        if (error) fail(path, "cannot make the link", error.value());
        paths_.push_back(path);
    }
    void renameInPlace(const fs::path& path, const fs::path& place) {
        std::error_code error;
        fs::rename(path, place, error);
        if (error) fail(place, "cannot rename the link into place", error.value());
        std::erase(paths_, path);
    }

private:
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
// at. A leftover that cannot be removed is no harm, so it is left for the next write.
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
void linkNames(const fs::path& folder, const std::vector<std::string>& names) {
    std::vector<std::string> unlinked;
    std::copy_if(names.begin(), names.end(), std::back_inserter(unlinked),
                 [&](const std::string& name) { return !linksIntoCurrent(folder, name); });
    if (unlinked.empty()) return;
    SetFolder shown(folder);
    for (const std::string& name : names) {
        std::error_code error;
        if (!fs::exists(folder / name, error)) continue;
        if (::linkat(AT_FDCWD, (folder / name).c_str(), AT_FDCWD, (shown.path() / name).c_str(),
                     AT_SYMLINK_FOLLOW) != 0) {
            fail(folder / name, "cannot link into a set folder", errno);
        }
    }
    syncFolder(shown.path());
    TemporaryLinks links;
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

}  // namespace

std::string readFileText(const std::string& path) {
    // djidata reads every input whole, and only regular files: a price history of over the
    // bound is none it was meant for.
    Expected<std::string, cli::InputFault> input =
        cli::readWholeInput(path, cli::InputKinds::regularFiles);
    if (input) return std::move(*input);
    const cli::InputFault& fault = input.error();
    switch (fault.kind) {
    case cli::InputFault::Kind::cannotOpen:
        fail(path, "cannot open", fault.error);
    case cli::InputFault::Kind::cannotRead:
        fail(path, "cannot read", fault.error);
    case cli::InputFault::Kind::notAccepted:
        throw FileError(path + ": is " + cli::fileKind(fault.mode) + ", not a file to read");
    case cli::InputFault::Kind::tooLarge:
        break;
    }
    const std::string size = fault.size ? std::to_string(*fault.size) + " bytes, " : "";
    throw FileError(path + ": too large to read: " + size + "more than " +
                    std::string(cli::kMostInputText));
}

std::vector<uint8_t> readFileBytes(const std::string& path) {
    const std::string text = readFileText(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::string priceFileBytes(const std::vector<PriceRecord>& records, int recordLength) {
    std::string bytes;
    bytes.reserve(records.size() * static_cast<size_t>(recordLength));
    for (const PriceRecord& record : records) {
        bytes += formatRecord(record, recordLength);
    }
    return bytes;
}

std::vector<std::string> priceSetFileNames() {
    std::vector<std::string> names{kDailyFileName};
    for (int i = 0; i < kDerivedFileCount; ++i) {
        names.push_back(derivedFileName(i));
    }
    return names;
}

void writePriceSet(const std::string& dir, const std::vector<PriceRecord>& daily,
                   const DerivedFiles& derived) {
    const fs::path folder(dir);
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        fail(folder, "cannot create the folder", error.value());
    }
    const std::vector<std::string> names = priceSetFileNames();
    // A link cannot be renamed over a folder: found now, it leaves the set as it was.
    for (const std::string& name : names) {
        if (fs::is_directory(fs::symlink_status(folder / name, error))) {
            throw FileError((folder / name).string() + ": is a folder, not a price file");
        }
    }
    const fs::file_status current = fs::symlink_status(folder / kCurrentLink, error);
    if (fs::exists(current) && !fs::is_symlink(current)) {
        throw FileError((folder / kCurrentLink).string() +
                        ": is in the way of the link to the set folder");
    }
    removeLeftovers(folder);
    SetFolder written(folder);
    for (size_t i = 0; i < names.size(); ++i) {
        const std::vector<PriceRecord>& records = i == 0 ? daily : derived[i - 1];
        writeBytes(written.path() / names[i], priceFileBytes(records, recordLengthFor(names[i])));
    }
    syncFolder(written.path());
    linkNames(folder, names);
    TemporaryLinks links;
    pointCurrentAt(folder, written.path(), links);
    written.keep();
    syncFolder(folder);
    removeLeftovers(folder);
}

std::vector<PriceRecord> parseRecords(const std::vector<uint8_t>& bytes, int recordLength) {
    const size_t length = static_cast<size_t>(recordLength);
    std::vector<PriceRecord> records;
    records.reserve(bytes.size() / length);
    for (size_t at = 0; at + length <= bytes.size(); at += length) {
        records.push_back(parseRecord(bytes.data() + at, recordLength));
    }
    return records;
}

std::string recordCount(size_t count) {
    return std::to_string(count) + (count == 1 ? " record" : " records");
}

std::string describePriceSet(const std::vector<PriceRecord>& daily, const DerivedFiles& derived) {
    std::string text = std::string(kDailyFileName) + ' ' + recordCount(daily.size());
    for (int i = 0; i < kDerivedFileCount; ++i) {
        text += ", " + derivedFileName(i) + ' ' + recordCount(derived[i].size());
    }
    return text;
}

}  // namespace dji

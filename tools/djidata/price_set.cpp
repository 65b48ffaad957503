#include "price_set.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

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
    // On disk before the rename makes it the file: otherwise a crash soon after could leave
    // the name on an empty or partial file, the old one gone.
    if (std::fflush(file.get()) != 0 || fsync(fileno(file.get())) != 0) {
        fail(path, "cannot write", errno);
    }
    // fclose reports the errors of the last buffered write, so it is checked too.
    if (std::fclose(file.release()) != 0) {
        fail(path, "cannot write", errno);
    }
}

std::string fileBytes(const std::vector<PriceRecord>& records, int recordLength) {
    std::string bytes;
    bytes.reserve(records.size() * static_cast<size_t>(recordLength));
    for (const PriceRecord& record : records) {
        bytes += formatRecord(record, recordLength);
    }
    return bytes;
}

// Temporary files that are removed again unless they have been renamed into place.
class TemporaryFiles {
public:
    TemporaryFiles() = default;
    TemporaryFiles(const TemporaryFiles&) = delete;
    TemporaryFiles& operator=(const TemporaryFiles&) = delete;
    ~TemporaryFiles() {
        for (const fs::path& path : paths_) {
            std::error_code ignored;
            fs::remove(path, ignored);
        }
    }

    void add(const fs::path& path) { paths_.push_back(path); }
    void keep(const fs::path& path) { std::erase(paths_, path); }

private:
    std::vector<fs::path> paths_;
};

// Holds back the signals that ask a process to end (Ctrl-C, a closed terminal, kill) while
// the files are renamed, so that they cannot leave a set half old and half new; they take
// effect when it is released.
class EndSignalsHeld {
public:
    EndSignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, signal);
        pthread_sigmask(SIG_BLOCK, &held, &previous_);
    }
    EndSignalsHeld(const EndSignalsHeld&) = delete;
    EndSignalsHeld& operator=(const EndSignalsHeld&) = delete;
    ~EndSignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

private:
    sigset_t previous_{};
};

// The renames are lasting only once the folder itself is on disk.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) fail(folder, "cannot open the folder", errno);
    const int result = fsync(fd);
    const int error = errno;
    ::close(fd);
    // Some file systems cannot sync a folder and say so with EINVAL; nothing more can be done.
    if (result != 0 && error != EINVAL) fail(folder, "cannot write the folder", error);
}

std::string joinedNames(const std::vector<std::string>& names, size_t count) {
    std::string joined;
    for (size_t i = 0; i < count; ++i) joined += (i == 0 ? "" : ", ") + names[i];
    return joined;
}

}  // namespace

std::vector<uint8_t> readFileBytes(const std::string& path) {
    FilePointer file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        fail(path, "cannot open", errno);
    }
    std::vector<uint8_t> bytes;
    std::array<uint8_t, 65536> block{};
    size_t count = 0;
    while ((count = std::fread(block.data(), 1, block.size(), file.get())) > 0) {
        bytes.insert(bytes.end(), block.begin(), block.begin() + static_cast<ptrdiff_t>(count));
    }
    if (std::ferror(file.get())) {
        fail(path, "cannot read", errno);
    }
    return bytes;
}

std::string readFileText(const std::string& path) {
    const std::vector<uint8_t> bytes = readFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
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
    // A rename cannot replace a folder: found now, it leaves the set as it was.
    for (const std::string& name : names) {
        if (fs::is_directory(fs::symlink_status(folder / name, error))) {
            throw FileError((folder / name).string() + ": is a folder, not a price file");
        }
    }
    TemporaryFiles temporaries;
    std::vector<fs::path> written;
    for (size_t i = 0; i < names.size(); ++i) {
        const fs::path path = folder / (names[i] + ".djidata-tmp");
        temporaries.add(path);
        const std::vector<PriceRecord>& records = i == 0 ? daily : derived[i - 1];
        writeBytes(path, fileBytes(records, recordLengthFor(names[i])));
        written.push_back(path);
    }
    {
        const EndSignalsHeld held;
        for (size_t i = 0; i < names.size(); ++i) {
            fs::rename(written[i], folder / names[i], error);
            if (error) {
                const std::string replaced = i == 0 ? ""
                                                    : "; " + joinedNames(names, i) +
                                                          " already replaced, so write "
                                                          "the set again";
                throw FileError((folder / names[i]).string() +
                                ": cannot rename into place: " + error.message() + replaced);
            }
            temporaries.keep(written[i]);
        }
    }
    syncFolder(folder);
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

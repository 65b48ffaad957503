#include "price_set.h"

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
    TemporaryFiles temporaries;
    std::vector<fs::path> written;
    for (size_t i = 0; i < names.size(); ++i) {
        const fs::path path = folder / (names[i] + ".djidata-tmp");
        temporaries.add(path);
        const std::vector<PriceRecord>& records = i == 0 ? daily : derived[i - 1];
        writeBytes(path, fileBytes(records, recordLengthFor(names[i])));
        written.push_back(path);
    }
    for (size_t i = 0; i < names.size(); ++i) {
        fs::rename(written[i], folder / names[i], error);
        if (error) {
            fail(folder / names[i], "cannot rename into place", error.value());
        }
        temporaries.keep(written[i]);
    }
}

}  // namespace dji

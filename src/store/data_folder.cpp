#include "store/data_folder.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "store/price_record.h"

namespace dji {

namespace fs = std::filesystem;

namespace {

bool named(const char* value) { return value != nullptr && *value != '\0'; }

struct CloseFile {
    void operator()(std::FILE* file) const { (void)std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, CloseFile>;

// Copies the bytes of `from` into `to` (written over), or says why it could not, by the errno
// of the call that failed: fs::copy_file says "Input/output error" for a full disk. What it
// wrote of `to` is removed on failure.
Expected<void, std::string> copyBytes(const fs::path& from, const fs::path& to) {
    const File in(std::fopen(from.c_str(), "rb"));
    if (!in) return Unexpected(std::string(std::strerror(errno)));
    File out(std::fopen(to.c_str(), "wb"));
    if (!out) return Unexpected(std::string(std::strerror(errno)));
    const auto failed = [&](int error) {
        out.reset();
        // The failure told is the copy's; a part left behind goes with the next copy.
        (void)std::remove(to.c_str());
        return Unexpected(std::string(std::strerror(error)));
    };
    std::array<char, 65536> block{};
    for (;;) {
        const size_t got = std::fread(block.data(), 1, block.size(), in.get());
        if (got == 0) {
            if (std::ferror(in.get())) return failed(errno);
            break;
        }
        if (std::fwrite(block.data(), 1, got, out.get()) != got) return failed(errno);
    }
    // fclose reports the errors of the last buffered write.
    if (std::fclose(out.release()) != 0) return failed(errno);
    return {};
}

// The regular files of `sample`, the daily file last, copied into `folder` each under a
// temporary name renamed into place: a folder that shows the daily file has the whole set,
// however a copy was interrupted before.
Expected<void, std::string> copySet(const fs::path& sample, const fs::path& folder) {
    std::error_code error;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(sample, error)) {
        if (entry.is_regular_file(error)) files.push_back(entry.path());
    }
    if (error) return Unexpected(sample.string() + ": " + error.message());
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        const bool aDaily = a.filename() == kDailyFileName;
        const bool bDaily = b.filename() == kDailyFileName;
        return aDaily != bDaily ? bDaily : a < b;
    });
    fs::create_directories(folder, error);
    if (error)
        return Unexpected(folder.string() + ": cannot create the folder: " + error.message());
    for (const fs::path& file : files) {
        const fs::path target = folder / file.filename();
        fs::path temporary = target;
        temporary += ".djichart-tmp";
        if (Expected<void, std::string> copied = copyBytes(file, temporary); !copied) {
            return Unexpected(target.string() + ": " + copied.error());
        }
        fs::rename(temporary, target, error);
        if (error) return Unexpected(target.string() + ": " + error.message());
    }
    return {};
}

}  // namespace

std::optional<fs::path> userDataFolder(const char* xdgDataHome, const char* home) {
    if (named(xdgDataHome) && fs::path(xdgDataHome).is_absolute()) {
        return fs::path(xdgDataHome) / "djichart";
    }
    if (!named(home)) return std::nullopt;
    return fs::path(home) / ".local" / "share" / "djichart";
}

bool holdsPriceSet(const fs::path& folder) {
    std::error_code error;
    return fs::is_regular_file(folder / kDailyFileName, error);
}

std::optional<fs::path> defaultDataFolder(const fs::path& programFolder, const char* xdgDataHome,
                                          const char* home) {
    if (holdsPriceSet(programFolder)) return programFolder;
    return userDataFolder(xdgDataHome, home);
}

Expected<PriceFolder, std::string> preparePriceFolder(const fs::path& programFolder,
                                                      std::span<const fs::path> samples,
                                                      const char* xdgDataHome, const char* home) {
    const std::optional<fs::path> folder = defaultDataFolder(programFolder, xdgDataHome, home);
    if (!folder) return Unexpected("there is no folder for the price files: HOME is not set");
    if (holdsPriceSet(*folder)) return PriceFolder{*folder, std::nullopt};
    const auto sample = std::find_if(samples.begin(), samples.end(), holdsPriceSet);
    if (sample == samples.end()) {
        return Unexpected("there are no price files in " + folder->string() +
                          " and no sample set to write there");
    }
    if (Expected<void, std::string> copied = copySet(*sample, *folder); !copied) {
        return Unexpected(std::move(copied).error());
    }
    return PriceFolder{*folder, *sample};
}

}  // namespace dji

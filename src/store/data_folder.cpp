#include "store/data_folder.h"

#include <algorithm>
#include <system_error>
#include <utility>
#include <vector>

#include "store/price_record.h"

namespace dji {

namespace fs = std::filesystem;

namespace {

bool named(const char* value) { return value != nullptr && *value != '\0'; }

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
        fs::copy_file(file, temporary, fs::copy_options::overwrite_existing, error);
        if (!error) fs::rename(temporary, target, error);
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

#include "store/data_folder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

#include "store/price_record.h"
#include "store/set_folder.h"

namespace dji {

namespace fs = std::filesystem;

namespace {

bool named(const char* value) { return value != nullptr && *value != '\0'; }

// The regular files of `sample` (links followed), read whole.
Expected<std::vector<SetFile>, std::string> sampleFiles(const fs::path& sample) {
    std::error_code error;
    std::vector<SetFile> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(sample, error)) {
        if (!entry.is_regular_file(error)) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!in.is_open() || in.bad()) return Unexpected(entry.path().string() + ": cannot read");
        files.push_back({entry.path().filename().string(), std::move(bytes)});
    }
    if (error) return Unexpected(sample.string() + ": " + error.message());
    return files;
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

Expected<PriceFolder, std::string> preparePriceFolder(
    const fs::path& programFolder, std::span<const fs::path> samples, const char* xdgDataHome,
    const char* home, const std::function<void(const fs::path&)>& waiting) {
    const std::optional<fs::path> folder = defaultDataFolder(programFolder, xdgDataHome, home);
    if (!folder) return Unexpected("there is no folder for the price files: HOME is not set");
    if (holdsPriceSet(*folder)) return PriceFolder{*folder, std::nullopt};
    const auto sample = std::find_if(samples.begin(), samples.end(), holdsPriceSet);
    if (sample == samples.end()) {
        return Unexpected("there are no price files in " + folder->string() +
                          " and no sample set to write there");
    }
    Expected<std::vector<SetFile>, std::string> files = sampleFiles(*sample);
    if (!files) return Unexpected(std::move(files).error());
    // Written the way djidata writes a set, and under the lock of the folder's writers, which
    // a djidata import or another first run may be: the first to hold it writes its set, and
    // a first run that comes after one finds a set there and leaves it.
    Expected<SetWritersLock, std::string> lock = SetWritersLock::take(*folder, [&] {
        if (waiting) waiting(*folder);
    });
    if (!lock) return Unexpected(std::move(lock).error());
    if (holdsPriceSet(*folder)) return PriceFolder{*folder, std::nullopt};
    if (Expected<void, std::string> written = writeSet(*lock, *files); !written) {
        return Unexpected(std::move(written).error());
    }
    return PriceFolder{*folder, *sample};
}

}  // namespace dji

#pragma once
// Where the price files live on this host when no folder is named: the program's own folder
// where it holds a set (a build tree, a portable copy), else the user's data folder.
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "base/expected.h"

namespace dji {

// $XDG_DATA_HOME/djichart, or $HOME/.local/share/djichart where XDG_DATA_HOME is unset, empty
// or relative (the XDG base directory rules); nothing when HOME is needed and unset or empty
// too. Either argument may be null, as getenv gives it.
[[nodiscard]] std::optional<std::filesystem::path> userDataFolder(const char* xdgDataHome,
                                                                  const char* home);

// True when `folder` holds a price set: its daily file.
bool holdsPriceSet(const std::filesystem::path& folder);

// The folder of the price files when none is named: `programFolder` where it holds a set,
// else the user's data folder (nothing without one).
[[nodiscard]] std::optional<std::filesystem::path> defaultDataFolder(
    const std::filesystem::path& programFolder, const char* xdgDataHome, const char* home);

// What a run that names no folder reads: the default folder, given on the first run the
// sample set from the first of the sample folders that holds one, written as djidata writes a
// set (src/store/set_folder.h) under the lock of the folder's writers (`waiting` is told the
// folder when another writer holds it, before the wait); or why there is no folder to read.
struct PriceFolder {
    std::filesystem::path folder;
    std::optional<std::filesystem::path> sampleCopiedFrom;  // set when the sample was written
};
Expected<PriceFolder, std::string> preparePriceFolder(
    const std::filesystem::path& programFolder, std::span<const std::filesystem::path> samples,
    const char* xdgDataHome, const char* home,
    const std::function<void(const std::filesystem::path&)>& waiting);

}  // namespace dji

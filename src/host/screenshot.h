#pragma once
#include <ctime>
#include <filesystem>
#include <string>

#include "pc/machine.h"

namespace dji {

// The name of a screenshot taken at the local time `local`: djichart-YYYYMMDD-HHMMSS.png, and
// for the `number`-th of the same second from the second on, -N before the .png.
std::string screenshotName(const std::tm& local, int number = 1);

// Saves what the machine shows (the text screen or the graphics page, as the indexed PNG of
// the snapshots) in `folder` (empty: the working directory) under the name of the local time
// of `when`, numbered on when that name is taken. Gives the path written; throws SnapshotError.
std::filesystem::path saveScreenshot(const Machine& machine, const std::filesystem::path& folder,
                                     std::time_t when);

}  // namespace dji

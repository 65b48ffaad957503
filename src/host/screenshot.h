#pragma once
#include <ctime>
#include <filesystem>
#include <string>

#include "host/picture.h"

namespace dji {

// The name of a screenshot taken at the local time `local`: djichart-YYYYMMDD-HHMMSS.png, and
// for the `number`-th of the same second from the second on, -N before the .png.
std::string screenshotName(const std::tm& local, int number = 1);

// Saves `picture` (what the screen shows, the text screen or a graphics page, as the indexed
// PNG of the snapshots) in `folder` (empty: the working directory) under the name of the local
// time of `when`, numbered on when that name is taken. Gives the path written; throws
// SnapshotError.
std::filesystem::path saveScreenshot(const IndexedImage& picture,
                                     const std::filesystem::path& folder, std::time_t when);

// F12 of the window and the terminal: saves `picture` in the working directory and gives the
// words that tell the user so, with the whole path ("screenshot saved as
// /home/ann/djichart-20240102-030405.png"), or why it was not ("no screenshot: ...").
std::string takeScreenshot(const IndexedImage& picture, std::time_t when);

}  // namespace dji

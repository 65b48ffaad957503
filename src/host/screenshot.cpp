#include "host/screenshot.h"

#include <system_error>

#include "host/snapshot.h"

namespace dji {

std::string screenshotName(const std::tm& local, int number) {
    char stamp[32];
    const size_t length = std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string name = "djichart-" + std::string(stamp, length);
    if (number > 1) {
        name += "-" + std::to_string(number);
    }
    return name + ".png";
}

std::filesystem::path saveScreenshot(const IndexedImage& picture,
                                     const std::filesystem::path& folder, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    std::filesystem::path path = folder / screenshotName(local);
    // Two in one second: the first is kept. A name that cannot be looked at is tried, and the
    // write says why it fails.
    std::error_code unknown;
    for (int number = 2; std::filesystem::exists(path, unknown); ++number) {
        path = folder / screenshotName(local, number);
    }
    writeIndexedPng(path, picture);
    return path;
}

std::string takeScreenshot(const IndexedImage& picture, std::time_t when) {
    try {
        const std::filesystem::path saved = saveScreenshot(picture, {}, when);
        // The name alone leaves the user to guess the folder the program was started in.
        // Where the working directory's path cannot be read, the name is all there is.
        std::error_code unknown;
        const std::filesystem::path whole = std::filesystem::absolute(saved, unknown);
        return "screenshot saved as " + (unknown ? saved : whole).string();
    } catch (const SnapshotError& e) {
        return std::string("no screenshot: ") + e.what();
    }
}

}  // namespace dji

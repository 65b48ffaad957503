#pragma once
// Paths that are there but hold no regular file, and a guard that keeps a test of them from
// waiting for ever.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace dji::test {

enum class SpecialFile { fifo, folder, device };
inline constexpr SpecialFile kSpecialFiles[] = {SpecialFile::fifo, SpecialFile::folder,
                                                SpecialFile::device};

inline const char* nameOf(SpecialFile kind) {
    switch (kind) {
    case SpecialFile::fifo:
        return "a FIFO";
    case SpecialFile::folder:
        return "a folder";
    default:
        return "a device";
    }
}

// Makes `path` a FIFO without a writer, a folder, or a link to the device /dev/null.
inline void makeSpecialFile(const std::string& path, SpecialFile kind) {
    switch (kind) {
    case SpecialFile::fifo:
        if (mkfifo(path.c_str(), 0644) != 0) ADD_FAILURE() << "mkfifo failed for " << path;
        return;
    case SpecialFile::folder:
        std::filesystem::create_directory(path);
        return;
    case SpecialFile::device:
        std::filesystem::create_symlink("/dev/null", path);
        return;
    }
}

// Ends the test program by SIGALRM when the scope it guards lasts longer than `seconds`: a
// test of a call that could wait for ever (an open of a FIFO that nobody writes) fails instead
// of hanging.
class HangGuard {
public:
    explicit HangGuard(unsigned seconds = 30) { alarm(seconds); }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
    ~HangGuard() { alarm(0); }
};

}  // namespace dji::test

#include "cli/standard_streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/temp_dir.h"

namespace dji::cli {
namespace {

// Opens `path` for writing; closed at the end of the scope.
class WriteDescriptor {
public:
    explicit WriteDescriptor(const std::string& path)
        : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)) {
        EXPECT_GE(fd_, 0) << path;
    }
    WriteDescriptor(const WriteDescriptor&) = delete;
    WriteDescriptor& operator=(const WriteDescriptor&) = delete;
    ~WriteDescriptor() { ::close(fd_); }
    int fd() const { return fd_; }

private:
    int fd_;
};

// More than the stream holds at once arrives whole and in order.
TEST(CheckedOutput, WritesEverythingItIsGiven) {
    test::TempDir dir;
    const std::string path = dir.path() + "out.csv";
    std::string text;
    for (int n = 0; n < 20000; ++n) text += std::to_string(n) + ",line\n";
    {
        const WriteDescriptor file(path);
        CheckedOutput out(file.fd());
        out << text.substr(0, 7);
        for (char c : text.substr(7)) out.put(c);
        EXPECT_EQ(out.finish(), std::nullopt);
    }
    EXPECT_EQ(test::readFile(path), text);
}

// A write that fails is remembered with its reason, and the stream fails from then on.
TEST(CheckedOutput, KeepsTheReasonOfAFailedWrite) {
    const WriteDescriptor full("/dev/full");
    CheckedOutput out(full.fd());
    out << std::string(100000, 'x');
    EXPECT_FALSE(out.good());
    EXPECT_EQ(out.finish(), "No space left on device");
}

}  // namespace
}  // namespace dji::cli

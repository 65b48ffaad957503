#pragma once
// The standard descriptors of the three programs: open before the program opens anything,
// and standard output checked at the end, so that a program whose output was cut off (a full
// disk under `djidata dump > backup.csv`) says so instead of ending with status 0.
#include <array>
#include <functional>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "base/expected.h"

namespace dji::cli {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed. A program started with
// one closed would give its number to the next file it opens, and what it then wrote to
// standard output (or to --lpt1=/dev/stdout) would land in that file, a price file say.
// Called first in each main; the reason when /dev/null cannot be opened.
[[nodiscard]] Expected<void, std::string> openStandardDescriptors();

// An output stream on a descriptor (standard output in the mains) that keeps the reason of
// the first write that failed: by the end of a program the errno of a failed write inside
// the C library's stdout would be gone, and only that something failed would be known.
// After a failure nothing more is written.
class CheckedOutput : public std::ostream {
public:
    explicit CheckedOutput(int fd);

    // Writes what is held; the reason the descriptor did not take everything ("No space
    // left on device"), nothing when it took it all.
    [[nodiscard]] std::optional<std::string> finish();

private:
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(int fd);
        Buffer(const Buffer&) = delete;
        Buffer& operator=(const Buffer&) = delete;
        // What is held is written when the stream goes, too (a main that ended by an
        // exception); nobody is left to be told of a failure then.
        ~Buffer() override { (void)sync(); }
        const std::optional<std::string>& failure() const { return failure_; }

    protected:
        int_type overflow(int_type c) override;
        int sync() override;

    private:
        bool writeHeld();

        int fd_;
        std::array<char, 65536> held_{};
        std::optional<std::string> failure_;
    };

    Buffer buffer_;
};

// A program's arguments (after its name) and its standard output; gives the exit status.
using MainBody = std::function<int(const std::vector<std::string>& args, std::ostream& out)>;

// The main of the program `name`: the standard descriptors opened, then `body` run with a
// CheckedOutput on standard output. When that lost some of what it was given, standard error
// says "NAME: standard output: REASON" and the status is the failure status (a usage status
// stays).
int runMain(std::string_view name, int argc, char** argv, const MainBody& body);

}  // namespace dji::cli

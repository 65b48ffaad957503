#include "cli/whole_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace dji::cli {

namespace {

// Closes a descriptor it opened at the end of its scope; standard input stays open.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ > 0) ::close(fd_);
    }
    int fd() const { return fd_; }

private:
    int fd_;
};

Unexpected<InputFault> fault(InputFault::Kind kind, int error = 0, mode_t mode = 0,
                             std::optional<uintmax_t> size = std::nullopt) {
    return Unexpected(InputFault{kind, error, mode, size});
}

}  // namespace

Expected<std::string, InputFault> readWholeInput(const std::string& path, InputKinds kinds) {
    // Without O_NONBLOCK a FIFO would hold the open up until a writer came; it is refused
    // below, and a regular file reads alike with it.
    const int flags =
        O_RDONLY | O_CLOEXEC | (kinds == InputKinds::regularFiles ? O_NONBLOCK | O_NOCTTY : 0);
    const Descriptor input(path == "-" ? 0 : ::open(path.c_str(), flags));
    if (input.fd() < 0) return fault(InputFault::Kind::cannotOpen, errno);
    struct stat status {};
    if (::fstat(input.fd(), &status) != 0) return fault(InputFault::Kind::cannotRead, errno);
    const bool regular = S_ISREG(status.st_mode);
    if (S_ISDIR(status.st_mode) || (kinds == InputKinds::regularFiles && !regular)) {
        return fault(InputFault::Kind::notAccepted, 0, status.st_mode);
    }
    if (regular && static_cast<uintmax_t>(status.st_size) > kMostInputBytes) {
        return fault(InputFault::Kind::tooLarge, 0, 0, static_cast<uintmax_t>(status.st_size));
    }
    // A regular file is read straight into room for its size and one byte more, which shows
    // its end without growing the text; a pipe, or a file that grows while it is read, gets
    // more room a block at a time and is held to the bound all the same.
    constexpr size_t kBlock = 65536;
    std::string bytes(regular ? static_cast<size_t>(status.st_size) + 1 : kBlock, '\0');
    size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) bytes.resize(std::min(filled + kBlock, kMostInputBytes + 1));
        const ssize_t got = ::read(input.fd(), bytes.data() + filled, bytes.size() - filled);
        if (got == 0) {
            bytes.resize(filled);
            return bytes;
        }
        if (got < 0) {
            if (errno == EINTR) continue;
            return fault(InputFault::Kind::cannotRead, errno);
        }
        filled += static_cast<size_t>(got);
        if (filled > kMostInputBytes) return fault(InputFault::Kind::tooLarge);
    }
}

const char* fileKind(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "a special file";
}

}  // namespace dji::cli

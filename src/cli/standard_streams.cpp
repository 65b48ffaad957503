/*
 * Guards a program's standard streams from start to end. runMain first fills closed descriptors,
 * then runs the body on a CheckedOutput, whose buffer collects text and hands it to write when
 * full or flushed. The first failed write is kept in the buffer and turned into a message and exit
 * status once the body has returned.
 */
#include "cli/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "cli/options.h"

namespace dji::cli {

Expected<void, std::string> openStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        // EBADF means the descriptor is closed; one that is open is left as it is.
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // An open takes the lowest free number: `fd` itself, as those below it are open.
        if (::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY) < 0) {
            return Unexpected(std::string("/dev/null: ") + std::strerror(errno));
        }
    }
    return {};
}

CheckedOutput::Buffer::Buffer(int fd) : fd_(fd) { setp(held_.data(), held_.data() + held_.size()); }

bool CheckedOutput::Buffer::writeHeld() {
    const char* next = pbase();
    const char* const end = pptr();
    // write may take only part of what is held, so the loop goes on from where it stopped.
    while (!failure_ && next < end) {
        const ssize_t wrote = ::write(fd_, next, static_cast<size_t>(end - next));
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            failure_ = wrote < 0 ? std::strerror(errno) : "nothing was written";
            break;
        }
        next += wrote;
    }
    // Held text is dropped even after a failure, and failure_ makes later calls write nothing.
    setp(held_.data(), held_.data() + held_.size());
    return !failure_;
}

CheckedOutput::Buffer::int_type CheckedOutput::Buffer::overflow(int_type c) {
    if (!writeHeld()) return traits_type::eof();
    // writeHeld has emptied the buffer, so there is room for c.
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int CheckedOutput::Buffer::sync() { return writeHeld() ? 0 : -1; }

CheckedOutput::CheckedOutput(int fd) : std::ostream(&buffer_), buffer_(fd) {}

std::optional<std::string> CheckedOutput::finish() {
    flush();
    return buffer_.failure();
}

int runMain(std::string_view name, int argc, char** argv, const MainBody& body) {
    if (const Expected<void, std::string> opened = openStandardDescriptors(); !opened) {
        std::cerr << name << ": " << opened.error() << '\n';
        return kExitFailure;
    }
    CheckedOutput out(STDOUT_FILENO);
    const int status = body(std::vector<std::string>(argv + 1, argv + argc), out);
    const std::optional<std::string> failure = out.finish();
    if (!failure) return status;
    std::cerr << name << ": standard output: " << *failure << '\n';
    return status == kExitSuccess ? kExitFailure : status;
}

}  // namespace dji::cli

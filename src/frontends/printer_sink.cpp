/*
 * Collects printer bytes and passes them on to a file or a shell command. PrinterSink holds the
 * buffer and the first error, and decides when the derived class's writeOut() runs, which opens
 * the output on first use. finish() flushes, calls end() and returns the kept error. The derived
 * destructors call finish() themselves, because in the base destructor their writeOut() and end()
 * could no longer be reached.
 */
#include "frontends/printer_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

namespace dji {

namespace {

// Writes every byte of `bytes` to `fd`: 0, or the errno of the failure.
int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        // Interrupted before any byte went out, so the same bytes are tried again. After a partial
        // write the loop sends the rest.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return n < 0 ? errno : EIO;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

}  // namespace

void PrinterSink::write(std::string_view bytes) {
    if (failed()) {
        return;
    }
    held_.append(bytes);
    // A form feed anywhere in the bytes sends the whole buffer, including what follows the form
    // feed.
    if (held_.size() > kHeldBackLimit || bytes.find('\f') != std::string_view::npos) {
        flush();
    }
}

void PrinterSink::flush() {
    if (!held_.empty() && !failed()) {
        writeOut(held_);
    }
    held_.clear();
}

// A second call is harmless: it finds nothing held and the output closed, and returns the same
// error. So a destructor may follow an explicit call.
std::string PrinterSink::finish() {
    flush();
    end();
    return error_;
}

void PrinterSink::fail(std::string error) {
    if (error_.empty()) {
        error_ = std::move(error);
    }
}

FileSink::~FileSink() { finish(); }

std::string FileSink::checkWritable(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            return path + " is a directory";
        }
        return ::access(path.c_str(), W_OK) == 0 ? "" : path + ": " + std::strerror(errno);
    }
    if (errno != ENOENT) {
        return path + ": " + std::strerror(errno);
    }
    // A bare name such as "out.prn" has an empty parent path, which means the current directory.
    // Creating a file needs both write and search permission there.
    std::string parent = std::filesystem::path(path).parent_path().string();
    if (parent.empty()) {
        parent = ".";
    }
    if (::access(parent.c_str(), W_OK | X_OK) != 0) {
        return "cannot create " + path + ": " + parent + ": " + std::strerror(errno);
    }
    return "";
}

void FileSink::writeOut(std::string_view bytes) {
    if (fd_ < 0) {
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
        if (fd_ < 0) {
            fail("cannot open " + path_ + ": " + std::strerror(errno));
            return;
        }
    }
    if (const int error = writeAll(fd_, bytes); error != 0) {
        fail("cannot write to " + path_ + ": " + std::strerror(error));
    }
}

void FileSink::end() {
    if (fd_ >= 0 && ::close(fd_) != 0) {
        fail("cannot write to " + path_ + ": " + std::strerror(errno));
    }
    // Reset even if close() failed, so that a later end() cannot close a number that may by then
    // belong to another file.
    fd_ = -1;
}

PipeSink::~PipeSink() { finish(); }

void PipeSink::writeOut(std::string_view bytes) {
    if (pipe_ == nullptr) {
        // A command that ends early must show up as a write error, not kill the program.
        std::signal(SIGPIPE, SIG_IGN);
        // The "e" in the mode sets close-on-exec, so programs started later do not inherit the
        // pipe and keep it open.
        pipe_ = ::popen(command_.c_str(), "we");
        if (pipe_ == nullptr) {
            fail("cannot start the printer command '" + command_ + "': " + std::strerror(errno));
            return;
        }
    }
    // Past the stream's buffer: the bytes come held back already, and go out whole.
    if (const int error = writeAll(::fileno(pipe_), bytes); error != 0) {
        fail("cannot write to the printer command '" + command_ + "': " + std::strerror(error));
    }
}

void PipeSink::end() {
    if (pipe_ == nullptr) {
        return;
    }
    const int status = ::pclose(pipe_);
    pipe_ = nullptr;
    const std::string command = "the printer command '" + command_ + "'";
    // The status is collected after a failed write too, but fail() then keeps the earlier message.
    if (status == -1) {
        fail("cannot wait for " + command + ": " + std::strerror(errno));
    } else if (WIFSIGNALED(status)) {
        fail(command + " was ended by signal " + std::to_string(WTERMSIG(status)));
    } else if (WEXITSTATUS(status) != 0) {
        fail(command + " failed with exit status " + std::to_string(WEXITSTATUS(status)));
    }
}

std::unique_ptr<PrinterSink> makePrinterSink(const std::string& spec) {
    if (spec.starts_with('|')) {
        const std::string command = spec.substr(1);
        if (command.find_first_not_of(" \t") == std::string::npos) {
            throw PrinterSinkError("no printer command after '|'");
        }
        return std::make_unique<PipeSink>(command);
    }
    if (spec.empty()) {
        throw PrinterSinkError("no printer file named");
    }
    // Checked now so that a bad path is reported before printing starts, although the file is
    // opened only when the first bytes go out.
    const std::string problem = FileSink::checkWritable(spec);
    if (!problem.empty()) {
        throw PrinterSinkError(problem);
    }
    return std::make_unique<FileSink>(spec);
}

}  // namespace dji

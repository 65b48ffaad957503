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

FileSink::~FileSink() { close(); }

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
    std::string parent = std::filesystem::path(path).parent_path().string();
    if (parent.empty()) {
        parent = ".";
    }
    if (::access(parent.c_str(), W_OK | X_OK) != 0) {
        return "cannot create " + path + ": " + parent + ": " + std::strerror(errno);
    }
    return "";
}

void FileSink::write(std::string_view bytes) {
    if (!error_.empty() || bytes.empty()) {
        return;
    }
    if (fd_ < 0) {
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
        if (fd_ < 0) {
            error_ = "cannot open " + path_ + ": " + std::strerror(errno);
            return;
        }
    }
    // Unbuffered, so a printer device gets each page as it is printed.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            error_ = "cannot write to " + path_ + ": " + std::strerror(n < 0 ? errno : EIO);
            return;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

void FileSink::close() {
    if (fd_ >= 0 && ::close(fd_) != 0 && error_.empty()) {
        error_ = "cannot write to " + path_ + ": " + std::strerror(errno);
    }
    fd_ = -1;
}

std::string FileSink::finish() {
    close();
    return error_;
}

PipeSink::~PipeSink() { finish(); }

void PipeSink::write(std::string_view bytes) {
    if (!error_.empty() || bytes.empty()) {
        return;
    }
    if (pipe_ == nullptr) {
        // A command that ends early must show up as a write error, not kill the program.
        std::signal(SIGPIPE, SIG_IGN);
        pipe_ = ::popen(command_.c_str(), "we");
        if (pipe_ == nullptr) {
            error_ = "cannot start the printer command '" + command_ + "': " + std::strerror(errno);
            return;
        }
    }
    // Flushed at once, so a command feeding a printer gets each page as it is printed.
    if (std::fwrite(bytes.data(), 1, bytes.size(), pipe_) != bytes.size() ||
        std::fflush(pipe_) != 0) {
        error_ = "cannot write to the printer command '" + command_ + "': " + std::strerror(errno);
    }
}

std::string PipeSink::finish() {
    if (pipe_ == nullptr) {
        return error_;
    }
    const int status = ::pclose(pipe_);
    pipe_ = nullptr;
    if (!error_.empty()) {
        return error_;
    }
    const std::string command = "the printer command '" + command_ + "'";
    if (status == -1) {
        error_ = "cannot wait for " + command + ": " + std::strerror(errno);
    } else if (WIFSIGNALED(status)) {
        error_ = command + " was ended by signal " + std::to_string(WTERMSIG(status));
    } else if (WEXITSTATUS(status) != 0) {
        error_ = command + " failed with exit status " + std::to_string(WEXITSTATUS(status));
    }
    return error_;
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
    const std::string problem = FileSink::checkWritable(spec);
    if (!problem.empty()) {
        throw PrinterSinkError(problem);
    }
    return std::make_unique<FileSink>(spec);
}

}  // namespace dji

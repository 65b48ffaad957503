#include "host/printer_sink.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace dji {

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// How often a wait for the output looks again (the writer at a full output, finish() at a
// printer that takes nothing or a command that has not ended).
constexpr milliseconds kWriterStep{50};
constexpr milliseconds kFinishStep{100};
// How long a command has to end after SIGTERM before it is killed, in real time whatever
// clock times finish(): it is the time a process takes to go.
constexpr milliseconds kTermGrace{1000};

// Writes every byte of `bytes` to `fd`: 0, or the errno of the failure.
int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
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

// Whether a wait that began at `since` is over, by `now`: after `patience`, or after a step
// once `stopped` says so.
bool waitedEnough(steady_clock::time_point since, const std::function<bool()>& stopped,
                  milliseconds patience, const PrinterSink::Now& now) {
    const bool stop = stopped && stopped();
    return now() - since >= (stop ? kFinishStep : patience);
}

}  // namespace

// Hands the pieces to the output's descriptor. A regular file takes them at once, in the
// program's thread. Anything else may stop taking bytes, so a writer thread of its own writes
// them to the descriptor, which does not block: it can be told to stop at any time.
class PrinterSink::Feed {
public:
    // Takes `fd`, which it closes; `target` names the output in a message.
    Feed(int fd, std::string target);
    ~Feed();
    Feed(const Feed&) = delete;
    Feed& operator=(const Feed&) = delete;

    // Takes the bytes of `piece`, which it leaves empty. A regular file writes them from it,
    // so the caller's buffer keeps its room for the next piece.
    void send(std::string& piece);
    // The end of a chart. A file holds each chart whole: the writes of one go to it under an
    // advisory lock (flock) taken at its first and released at its end, so the chart of
    // another program appending to the same file goes before or after it. While another
    // program holds the lock the pieces wait here (the program is not held up), and they go
    // out at the first piece or chart end that finds the lock free. For a regular file.
    void endChart();
    // The end of the output: the writer closes the descriptor once what was sent is written,
    // so the reader sees the end of its input. For an output with a writer (not a file).
    void endInput();
    // Asked after every printed line: read without the lock, and nothing copied while
    // nothing failed. A regular file has no backlog.
    bool backedUp() const {
        return !regular_ && !failed_.load(std::memory_order_acquire) &&
               pending_.load(std::memory_order_relaxed) > kBacklogLimit;
    }
    bool awaitTaken(milliseconds limit);
    bool failed() const { return failed_.load(std::memory_order_acquire); }
    std::optional<std::string> failure() const {
        if (!failed()) return std::nullopt;
        const std::lock_guard lock(mutex_);
        return error_;
    }
    // Waits while the output takes what is pending (see PrinterSink::finish), then stops the
    // writer and closes the descriptor. Gives the bytes left unsent.
    size_t finish(const std::function<bool()>& stopped, milliseconds patience, const Now& now);

private:
    // The writer thread: the pieces in order, until told to quit or a write fails.
    void run();
    // Writes `piece` out as the output takes it: 0, -1 when told to quit, else the errno.
    int writeOut(std::string_view piece);
    // A regular file's: takes the lock of the chart unless it is held (true), or cannot be had
    // on this file system (true: written as it comes), or another program holds it (false).
    bool lockChart();
    void writeFile(std::string_view bytes);
    // Writes the waiting pieces of a regular file once its lock is had.
    void writeWaiting();
    void stop();
    // Keeps the first failure, with mutex_ held.
    void fail(int error) {
        if (!error_.empty()) return;
        error_ = "cannot write to " + target_ + ": " + std::strerror(error);
        failed_.store(true, std::memory_order_release);
    }

    int fd_;
    const std::string target_;
    const bool regular_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;  // a piece came, bytes were taken, quit_ or error_ set
    std::deque<std::string> pieces_;
    std::atomic<size_t> pending_ = 0;  // bytes handed on and not yet taken; changed under mutex_
    uint64_t taken_ = 0;
    uint64_t seenTaken_ = 0;  // taken_ at the end of the last awaitTaken
    bool quit_ = false;
    bool ending_ = false;  // endInput() was called
    std::string error_;
    std::atomic<bool> failed_ = false;  // error_ is set
    // A regular file's: the lock of its chart is held (or cannot be had on this file system,
    // where the file is written as it comes), and the pieces that wait for it.
    bool locked_ = false;
    std::string waiting_;
    std::thread writer_;
};

namespace {

bool isRegularFile(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// Blocks every signal in the calling thread while it lives: a thread started meanwhile keeps
// them blocked, so stop signals reach the program's thread, and a write to a pipe whose
// reader went away fails with EPIPE instead of raising SIGPIPE (the signal, left pending on
// the writer, goes when it ends).
class SignalsBlocked {
public:
    SignalsBlocked() {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &before_);
    }
    ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

private:
    sigset_t before_{};
};

}  // namespace

PrinterSink::Feed::Feed(int fd, std::string target)
    : fd_(fd), target_(std::move(target)), regular_(isRegularFile(fd)) {
    if (!regular_) {
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
        const SignalsBlocked blocked;
        writer_ = std::thread([this] { run(); });
    }
}

PrinterSink::Feed::~Feed() {
    stop();
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void PrinterSink::Feed::stop() {
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
    }
    changed_.notify_all();
    if (writer_.joinable()) {
        writer_.join();
    }
}

void PrinterSink::Feed::send(std::string& piece) {
    if (regular_) {
        if (waiting_.empty() && lockChart()) {
            writeFile(piece);
        } else {
            waiting_ += piece;
            writeWaiting();
        }
        piece.clear();
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        if (!error_.empty()) {
            return;
        }
        pending_ += piece.size();
        pieces_.push_back(std::move(piece));
    }
    changed_.notify_all();
}

bool PrinterSink::Feed::lockChart() {
    if (!locked_) locked_ = ::flock(fd_, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
    return locked_;
}

void PrinterSink::Feed::writeFile(std::string_view bytes) {
    if (const int error = writeAll(fd_, bytes); error != 0) {
        const std::lock_guard lock(mutex_);
        fail(error);
    }
}

void PrinterSink::Feed::writeWaiting() {
    if (waiting_.empty() || !lockChart()) return;
    writeFile(waiting_);
    waiting_.clear();
}

void PrinterSink::Feed::endChart() {
    if (!regular_) return;
    writeWaiting();
    // A chart whose end still waits keeps the lock it gets until a later end.
    if (locked_ && waiting_.empty()) {
        ::flock(fd_, LOCK_UN);
        locked_ = false;
    }
}

void PrinterSink::Feed::endInput() {
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
}

bool PrinterSink::Feed::awaitTaken(milliseconds limit) {
    std::unique_lock lock(mutex_);
    const bool taken = changed_.wait_for(
        lock, limit, [this] { return taken_ != seenTaken_ || pending_ == 0 || !error_.empty(); });
    seenTaken_ = taken_;
    return taken;
}

size_t PrinterSink::Feed::finish(const std::function<bool()>& stopped, milliseconds patience,
                                 const Now& now) {
    // Another program's chart in the file ends in its time, however long that takes; only a
    // stop signal gives up on it.
    writeWaiting();
    while (!waiting_.empty() && !(stopped && stopped())) {
        std::this_thread::sleep_for(kFinishStep);
        writeWaiting();
    }
    size_t unsent = waiting_.size();
    {
        std::unique_lock lock(mutex_);
        uint64_t taken = taken_;
        auto lastTaken = now();
        while (pending_ > 0 && error_.empty()) {
            changed_.wait_for(lock, kFinishStep);
            if (taken_ != taken) {
                taken = taken_;
                lastTaken = now();
            } else if (waitedEnough(lastTaken, stopped, patience, now)) {
                break;
            }
        }
        unsent = error_.empty() ? unsent + pending_ : 0;
    }
    stop();
    // The writer has closed the descriptor after the last piece once the input ended.
    if (fd_ >= 0) {
        const int closed = ::close(std::exchange(fd_, -1));
        const int error = errno;
        const std::lock_guard lock(mutex_);
        if (closed != 0) fail(error);
    }
    return unsent;
}

void PrinterSink::Feed::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return quit_ || ending_ || !pieces_.empty(); });
        if (quit_) {
            return;
        }
        if (pieces_.empty()) {
            // Every piece is written and the input ended: the reader sees its end now.
            if (::close(std::exchange(fd_, -1)) != 0) fail(errno);
            changed_.notify_all();
            return;
        }
        const std::string piece = std::move(pieces_.front());
        pieces_.pop_front();
        lock.unlock();
        const int error = writeOut(piece);
        lock.lock();
        if (error != 0) {
            if (error > 0) {
                fail(error);
                changed_.notify_all();
            }
            return;
        }
    }
}

int PrinterSink::Feed::writeOut(std::string_view piece) {
    while (!piece.empty()) {
        const ssize_t n = ::write(fd_, piece.data(), piece.size());
        if (n > 0) {
            piece.remove_prefix(static_cast<size_t>(n));
            {
                const std::lock_guard lock(mutex_);
                pending_ -= static_cast<size_t>(n);
                taken_ += static_cast<uint64_t>(n);
            }
            changed_.notify_all();
        } else if (n < 0 && errno == EAGAIN) {
            // The output is full: wait for room, looking at quit_ every step.
            pollfd room{fd_, POLLOUT, 0};
            ::poll(&room, 1, static_cast<int>(kWriterStep.count()));
            const std::lock_guard lock(mutex_);
            if (quit_) {
                return -1;
            }
        } else if (n == 0 || errno != EINTR) {
            return n == 0 ? EIO : errno;
        }
    }
    return 0;
}

// What a command writes to its standard error, read by a thread of its own while the command
// runs (so it never waits on a full pipe) and kept: its first kKept bytes, enough for the
// first line, which is what the user is told.
class PrinterSink::Said {
public:
    static constexpr size_t kKept = 300;

    // Takes `fd`, which it closes.
    explicit Said(int fd) : fd_(fd) {
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
        const SignalsBlocked blocked;
        reader_ = std::thread([this] { run(); });
    }
    ~Said() {
        stop();
        ::close(fd_);
    }
    Said(const Said&) = delete;
    Said& operator=(const Said&) = delete;

    // Once the command has ended: the first line it wrote, control characters made spaces (it
    // goes into a title), or empty. The reader stops after what is left in the pipe: a process
    // the command left running may hold it open.
    std::string firstLine() {
        stop();
        std::string line = text_.substr(0, text_.find('\n'));
        for (char& c : line) {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
        }
        const size_t end = line.find_last_not_of(' ');
        line.erase(end == std::string::npos ? 0 : end + 1);
        return line.substr(std::min(line.find_first_not_of(' '), line.size()));
    }

private:
    void stop() {
        quit_ = true;
        if (reader_.joinable()) reader_.join();
    }
    void run() {
        for (;;) {
            const bool last = quit_;
            char buffer[4096];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n > 0) {
                text_.append(buffer, std::min(static_cast<size_t>(n),
                                              kKept - std::min(kKept, text_.size())));
                continue;
            }
            if (n == 0 || errno != EAGAIN || last) return;
            pollfd readable{fd_, POLLIN, 0};
            ::poll(&readable, 1, static_cast<int>(kWriterStep.count()));
        }
    }

    int fd_;
    std::atomic<bool> quit_ = false;
    std::string text_;  // the reader's until it is joined
    std::thread reader_;
};

PrinterSink::Job::Job() = default;
PrinterSink::Job::Job(std::unique_ptr<Feed> fed, const Output& output, std::string named)
    : feed(std::move(fed)),
      process(output.process),
      said(output.said >= 0 ? std::make_unique<Said>(output.said) : nullptr),
      target(std::move(named)) {}
PrinterSink::Job::Job(Job&&) noexcept = default;
PrinterSink::Job& PrinterSink::Job::operator=(Job&&) noexcept = default;
PrinterSink::Job::~Job() = default;

PrinterSink::PrinterSink() = default;

// A sink that goes away unfinished has no one left to tell of a failure.
PrinterSink::~PrinterSink() { (void)finish(); }

void PrinterSink::write(std::string_view bytes) {
    if (bytes.empty() || failed()) {
        return;
    }
    if (!current_.feed) {
        // One job at a time, as a printer takes them: the one before ends first.
        if (ended_) {
            endOutput(*ended_, {}, kPatience, std::chrono::steady_clock::now);
            ended_.reset();
            if (failed()) return;
        }
        const Output output = open(++jobs_);
        if (output.fd < 0) {
            return;
        }
        current_ = Job(std::make_unique<Feed>(output.fd, target()), output, target());
    }
    held_.append(bytes);
    if (held_.size() > kHeldBackLimit || bytes.find('\f') != std::string_view::npos) {
        flush();
    }
}

void PrinterSink::flush() {
    if (!held_.empty() && current_.feed && !failed()) {
        current_.feed->send(held_);
    }
    held_.clear();
}

void PrinterSink::endJob() {
    flush();
    if (!current_.feed) return;
    if (!outputPerJob()) {
        current_.feed->endChart();
        return;
    }
    current_.feed->endInput();
    ended_ = std::move(current_);
    current_ = Job();
}

bool PrinterSink::backedUp() const { return current_.feed && current_.feed->backedUp(); }

bool PrinterSink::awaitTaken(milliseconds limit) {
    return !current_.feed || current_.feed->awaitTaken(limit);
}

bool PrinterSink::failed() const {
    const auto jobFailed = [](const Job& job) { return job.feed && job.feed->failed(); };
    return error_ || jobFailed(current_) || (ended_ && jobFailed(*ended_));
}

std::optional<std::string> PrinterSink::failure() const {
    if (!failed()) return std::nullopt;
    if (error_) return error_;
    for (const Job* job : {&current_, ended_ ? &*ended_ : nullptr}) {
        if (job != nullptr && job->feed) {
            if (std::optional<std::string> fed = job->feed->failure()) return fed;
        }
    }
    return std::nullopt;
}

Expected<void, std::string> PrinterSink::finish(const std::function<bool()>& stopped,
                                                milliseconds patience, const Now& now) {
    flush();
    if (ended_) {
        endOutput(*ended_, stopped, patience, now);
        ended_.reset();
    }
    endOutput(current_, stopped, patience, now);
    current_ = Job();
    if (error_) return Unexpected(*error_);
    return {};
}

void PrinterSink::endOutput(Job& job, const std::function<bool()>& stopped, milliseconds patience,
                            const Now& now) {
    if (!job.feed) return;
    const size_t unsent = job.feed->finish(stopped, patience, now);
    if (std::optional<std::string> fed = job.feed->failure()) {
        fail(std::move(*fed));
    }
    if (unsent > 0) {
        fail("the printer is not taking data, " + std::to_string(unsent) + " bytes not sent");
    }
    job.feed.reset();
    endProcess(job, unsent > 0, stopped, patience, now);
}

void PrinterSink::fail(std::string error) {
    if (!error_) {
        error_ = std::move(error);
    }
}

namespace {

// Opens `path` for appending without waiting for anything (a FIFO that nobody reads refuses
// at once): its descriptor, or -1 with errno set.
int openForAppending(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0666);
}

// Why openForAppending failed with `error`.
std::string openError(const std::string& path, int error) {
    struct stat st {};
    if (error == ENXIO && ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) {
        return "nothing is reading the FIFO " + path;
    }
    return "cannot open " + path + ": " + std::strerror(error);
}

// `path` from the root, as the user may look for it; `path` itself where that cannot be told.
std::string wholePathOf(const std::string& path) {
    std::error_code error;
    const std::filesystem::path whole = std::filesystem::absolute(path, error);
    return error ? path : whole.lexically_normal().string();
}

}  // namespace

FileSink::FileSink(std::string path, int opened)
    : path_(std::move(path)), wholePath_(wholePathOf(path_)), opened_(opened) {}

FileSink::~FileSink() {
    if (opened_ >= 0) {
        ::close(opened_);
    }
}

Expected<void, std::string> FileSink::checkWritable(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            return Unexpected(path + " is a directory");
        }
        if (::access(path.c_str(), W_OK) != 0) {
            return Unexpected(path + ": " + std::strerror(errno));
        }
        return {};
    }
    if (errno != ENOENT) {
        return Unexpected(path + ": " + std::strerror(errno));
    }
    std::string parent = std::filesystem::path(path).parent_path().string();
    if (parent.empty()) {
        parent = ".";
    }
    if (::access(parent.c_str(), W_OK | X_OK) != 0) {
        return Unexpected("cannot create " + path + ": " + parent + ": " + std::strerror(errno));
    }
    return {};
}

PrinterSink::Output FileSink::open(int /*job*/) {
    if (opened_ >= 0) {
        return {std::exchange(opened_, -1), -1};
    }
    const int fd = openForAppending(path_);
    if (fd < 0) {
        fail(openError(path_, errno));
    }
    return {fd, -1};
}

namespace {

// The environment a print command runs in: this process's, with `job`'s number as
// DJICHART_CHART and `programFolder` at the end of PATH where it is not on it (after the
// shell's own search path where PATH is unset).
std::vector<std::string> commandEnvironment(int job, const std::filesystem::path& programFolder) {
    constexpr std::string_view kChart = "DJICHART_CHART=";
    constexpr std::string_view kPath = "PATH=";
    std::vector<std::string> variables;
    std::optional<std::string> path;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view text = *variable;
        if (text.starts_with(kChart)) continue;
        if (text.starts_with(kPath)) {
            // The first, as getenv finds it.
            if (!path) path = text.substr(kPath.size());
        } else {
            variables.emplace_back(text);
        }
    }
    variables.push_back(std::string(kChart) + std::to_string(job));
    const std::string folder = programFolder.string();
    if (!folder.empty() && !path) path = "/usr/local/bin:/usr/bin:/bin";
    if (!folder.empty() && (":" + *path + ":").find(":" + folder + ":") == std::string::npos) {
        *path += ":" + folder;
    }
    if (path) variables.push_back(std::string(kPath) + *path);
    return variables;
}

}  // namespace

PipeSink::PipeSink(std::string command, std::filesystem::path programFolder)
    : command_(std::move(command)),
      programFolder_(std::move(programFolder)),
      workingFolder_(std::filesystem::current_path().string()) {}

std::string PipeSink::jobDestination() const {
    return target() + " as job " + std::to_string(jobs()) + " in " + workingFolder_;
}

PrinterSink::Output PipeSink::open(int job) {
    int fds[2] = {-1, -1};
    int said[2] = {-1, -1};
    if (::pipe2(fds, O_CLOEXEC) != 0 || ::pipe2(said, O_CLOEXEC) != 0) {
        const int error = errno;
        for (const int fd : fds) {
            if (fd >= 0) ::close(fd);
        }
        fail("cannot start " + target() + ": " + std::strerror(error));
        return {};
    }
    std::vector<std::string> environment = commandEnvironment(job, programFolder_);
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, said[1], STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    std::string shell = "sh";
    std::string option = "-c";
    char* argv[] = {shell.data(), option.data(), command_.data(), nullptr};
    pid_t pid = -1;
    const int error = posix_spawn(&pid, "/bin/sh", &actions, &attributes, argv, envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    ::close(said[1]);
    if (error != 0) {
        ::close(fds[1]);
        ::close(said[0]);
        fail("cannot start " + target() + ": " + std::strerror(error));
        return {};
    }
    return {fds[1], pid, said[0]};
}

namespace {

// Waits for `pid` to end, until `waitedEnough` says so: its wait status, or nullopt while it
// runs; -1 when it cannot be waited for (errno says why).
std::optional<int> waitForEnd(pid_t pid, const std::function<bool()>& stopped,
                              milliseconds patience, const PrinterSink::Now& now) {
    const auto since = now();
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid) {
            return status;
        }
        if (ended < 0 && errno != EINTR) {
            return -1;
        }
        if (waitedEnough(since, stopped, patience, now)) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(milliseconds(10));
    }
}

}  // namespace

void PrinterSink::endProcess(Job& job, bool gaveUp, const std::function<bool()>& stopped,
                             milliseconds patience, const Now& now) {
    if (job.process < 0) {
        return;
    }
    const pid_t pid = std::exchange(job.process, -1);
    // A print command ends once it has handed its input on. One that stopped reading would
    // not end at the end of its input either, and one still running `patience` after it is
    // as stuck: it is ended, with the whole pipeline in its process group, rather than left
    // running after the program, holding whatever it was given.
    std::optional<int> status = gaveUp ? std::nullopt : waitForEnd(pid, stopped, patience, now);
    if (!status) {
        ::kill(-pid, SIGTERM);
        if (!waitForEnd(pid, {}, kTermGrace, steady_clock::now)) {
            ::kill(-pid, SIGKILL);
            while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
    }
    const int waitError = errno;
    // What the command said is its own reason, after the program's words for what happened.
    const std::string said = job.said ? job.said->firstLine() : std::string();
    job.said.reset();
    const std::string saying = said.empty() ? std::string() : ": " + said;
    if (!status) {
        fail(job.target + " did not end when its input did: ended it by SIGTERM" + saying);
    } else if (*status == -1) {
        fail("cannot wait for " + job.target + ": " + std::strerror(waitError));
    } else if (WIFSIGNALED(*status)) {
        fail(job.target + " was ended by signal " + std::to_string(WTERMSIG(*status)) + saying);
    } else if (WEXITSTATUS(*status) != 0) {
        fail(job.target + " failed with exit status " + std::to_string(WEXITSTATUS(*status)) +
             saying);
    } else if (!said.empty() && !note_) {
        note_ = job.target + " said: " + said;
    }
}

std::unique_ptr<PrinterSink> makePrinterSink(const std::string& spec,
                                             const std::filesystem::path& programFolder) {
    if (spec.starts_with('|')) {
        const std::string command = spec.substr(1);
        if (command.find_first_not_of(" \t") == std::string::npos) {
            throw PrinterSinkError("no printer command after '|'");
        }
        return std::make_unique<PipeSink>(command, programFolder);
    }
    if (spec.empty()) {
        throw PrinterSinkError("no printer file named");
    }
    // Opened now: a FIFO says whether anything reads it only when it is opened, and its
    // reader would see the end of the output if it were closed again.
    struct stat st {};
    if (::stat(spec.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) {
        const int fd = openForAppending(spec);
        if (fd < 0) {
            throw PrinterSinkError(openError(spec, errno));
        }
        return std::make_unique<FileSink>(spec, fd);
    }
    if (const Expected<void, std::string> writable = FileSink::checkWritable(spec); !writable) {
        throw PrinterSinkError(writable.error());
    }
    return std::make_unique<FileSink>(spec);
}

}  // namespace dji

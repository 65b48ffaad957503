#include "frontends/terminal/terminal_rescue.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

namespace dji {
namespace {

constexpr const char* kRestore = "\x1b[?1049l\x1b[?1l\x1b>";

// A program that had set a handler of its own, as a sanitizer does: it says so and ends.
extern "C" void sayAndEnd(int) {
    const char said[] = "handled";
    [[maybe_unused]] const ssize_t ignored = write(STDOUT_FILENO, said, sizeof said - 1);
    _exit(7);
}

void dieOfAFault() {
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile char*>(page) = 1;
}

void dieOfTheTimer() {
    // SIGALRM from the kernel, which is no fault: it does not come again by itself.
    const itimerval soon{{0, 0}, {0, 1000}};
    setitimer(ITIMER_REAL, &soon, nullptr);
    for (;;) {
        pause();
    }
}

void dieOfASignalSent() { kill(getpid(), SIGTRAP); }

void dieInAHandlerFromBefore() { raise(SIGUSR1); }

// How a child on a pseudo-terminal ended, and what its terminal got.
struct Death {
    int status = -1;
    std::string written;
    bool echoes = false;  // the terminal's modes are those from before the program changed them
};

// Runs `die` in a child whose standard output is a pseudo-terminal (with a rescue, if
// `rescued`) after it turned the terminal's echo off, as curses does.
Death death(void (*die)(), bool rescued) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        ADD_FAILURE() << "no pseudo-terminal";
        return {};
    }
    const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(terminal, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);  // a sanitizer's report
        std::signal(SIGUSR1, sayAndEnd);
        std::optional<TerminalRescue> rescue;
        if (rescued) {
            rescue.emplace(STDOUT_FILENO, kRestore);
        }
        termios modes{};
        tcgetattr(STDOUT_FILENO, &modes);
        modes.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDOUT_FILENO, TCSANOW, &modes);
        die();
        _exit(0);
    }
    close(terminal);
    Death seen;
    // Once the child has gone, the terminal ends after what it wrote; a child that has not
    // gone by then has survived what should have ended it.
    for (pollfd wait{master, POLLIN, 0};;) {
        if (poll(&wait, 1, 20'000) != 1) {
            ADD_FAILURE() << "the child lives on";
            kill(child, SIGKILL);
            break;
        }
        char buffer[256];
        const ssize_t got = read(master, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        seen.written.append(buffer, static_cast<size_t>(got));
    }
    waitpid(child, &seen.status, 0);
    termios modes{};
    seen.echoes = tcgetattr(master, &modes) == 0 && (modes.c_lflag & ECHO) != 0;
    close(master);
    return seen;
}

TEST(TerminalRescue, TheProgramEndsAsWithoutItButGivesTheTerminalBackFirst) {
    struct Case {
        const char* name;
        void (*die)();
    };
    const Case cases[] = {
        {"abort", [] { std::abort(); }},
        {"a fault", dieOfAFault},
        {"the timer", dieOfTheTimer},
        {"a signal sent", dieOfASignalSent},
        {"a handler from before", dieInAHandlerFromBefore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Death bare = death(c.die, false);
        const Death rescued = death(c.die, true);
        // The same end: the signal, or what the handler from before made of it (a sanitizer
        // reports a fault and exits).
        EXPECT_EQ(rescued.status, bare.status);
        EXPECT_TRUE(WIFSIGNALED(bare.status) ||
                    (WIFEXITED(bare.status) && WEXITSTATUS(bare.status) != 0))
            << bare.status;
        EXPECT_EQ(rescued.written, kRestore + bare.written);
        EXPECT_TRUE(rescued.echoes);
        EXPECT_FALSE(bare.echoes);
    }
}

TEST(TerminalRescue, IgnoredSignalsStayIgnoredAndThePreviousActionsComeBack) {
    std::signal(SIGUSR2, SIG_IGN);
    std::signal(SIGUSR1, sayAndEnd);
    const int null = open("/dev/null", O_WRONLY);
    {
        TerminalRescue rescue(null, "");
        EXPECT_EQ(std::signal(SIGUSR2, SIG_IGN), SIG_IGN);
        EXPECT_THROW(TerminalRescue(null, ""), std::logic_error);
    }
    close(null);
    EXPECT_EQ(std::signal(SIGUSR1, SIG_DFL), sayAndEnd);
    std::signal(SIGUSR2, SIG_DFL);
}

}  // namespace
}  // namespace dji

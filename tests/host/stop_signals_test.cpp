/*
 * Raises real signals in the test process and checks what a live StopSignals reports: caught()
 * keeps the first request to stop, continued() counts SIGCONT, and wakeFd() turns readable on a
 * stop. Signal actions belong to the whole process, so an object lives only as long as its scope,
 * and a test that sets an action with std::signal puts the default back before it ends.
 */
#include "host/stop_signals.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <csignal>
#include <stdexcept>

namespace dji {
namespace {

// A volatile sig_atomic_t may be written in a handler and read by the test afterwards.
volatile std::sig_atomic_t testHandlerCalls = 0;
extern "C" void countingHandler(int) { testHandlerCalls = testHandlerCalls + 1; }

bool readable(int fd) {
    pollfd wait{fd, POLLIN, 0};
    // The timeout of 0 makes poll return at once, so a quiet descriptor gives false instead of
    // hanging the test.
    return poll(&wait, 1, 0) == 1 && (wait.revents & POLLIN) != 0;
}

TEST(StopSignals, TheFirstSignalIsKeptAndWakesAWait) {
    StopSignals signals;
    EXPECT_EQ(signals.caught(), 0);
    EXPECT_FALSE(readable(signals.wakeFd()));
    std::raise(SIGTERM);
    EXPECT_EQ(signals.caught(), SIGTERM);
    EXPECT_TRUE(readable(signals.wakeFd()));
    std::raise(SIGINT);
    EXPECT_EQ(signals.caught(), SIGTERM);
}

TEST(StopSignals, EachRequestToEndIsCaught) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        // A new object for each signal, since the first one caught is kept: a shared object would
        // still say SIGINT on the second pass.
        StopSignals signals;
        std::raise(signal);
        EXPECT_EQ(signals.caught(), signal);
    }
}

TEST(StopSignals, ThePreviousActionsComeBack) {
    testHandlerCalls = 0;
    std::signal(SIGTERM, countingHandler);
    {
        StopSignals signals;
        std::raise(SIGTERM);
        EXPECT_EQ(testHandlerCalls, 0);
        EXPECT_EQ(signals.caught(), SIGTERM);
    }
    std::raise(SIGTERM);
    EXPECT_EQ(testHandlerCalls, 1);
    std::signal(SIGTERM, SIG_DFL);
}

TEST(StopSignals, AnIgnoredSignalStaysIgnored) {
    std::signal(SIGHUP, SIG_IGN);
    {
        StopSignals signals;
        std::raise(SIGHUP);
        EXPECT_EQ(signals.caught(), 0);
        EXPECT_FALSE(readable(signals.wakeFd()));
    }
    // std::signal returns the action it replaces, so this one call checks that SIG_IGN came back
    // and also clears it.
    EXPECT_EQ(std::signal(SIGHUP, SIG_DFL), SIG_IGN);
}

// A continue after a stop is counted, and neither ends the program nor wakes a wait; the
// action from before comes back.
TEST(StopSignals, ContinuesAreCountedAndEndNothing) {
    testHandlerCalls = 0;
    std::signal(SIGCONT, countingHandler);
    {
        StopSignals signals;
        EXPECT_EQ(signals.continued(), 0);
        std::raise(SIGCONT);
        std::raise(SIGCONT);
        EXPECT_EQ(signals.continued(), 2);
        EXPECT_EQ(signals.caught(), 0);
        EXPECT_FALSE(readable(signals.wakeFd()));
        EXPECT_EQ(testHandlerCalls, 0);
    }
    std::raise(SIGCONT);
    EXPECT_EQ(testHandlerCalls, 1);
    std::signal(SIGCONT, SIG_DFL);
}

TEST(StopSignals, OnlyOneAtATime) {
    StopSignals signals;
    EXPECT_THROW(StopSignals{}, std::logic_error);
    std::raise(SIGINT);
    EXPECT_EQ(signals.caught(), SIGINT);  // the first one still works
}

}  // namespace
}  // namespace dji

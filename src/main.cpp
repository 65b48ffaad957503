// djichart: host options -> machine + frontend -> program.
#include <csignal>
#include <exception>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "cli/standard_streams.h"
#include "launch/command_line.h"
#include "launch/launch.h"

namespace launch = dji::launch;

namespace {

// Writes what djichart says when it ends before the program runs; gives the exit status.
int endWith(const launch::Ending& ending, std::ostream& out) {
    out << ending.out;
    std::cerr << ending.err;
    return ending.status;
}

// Runs djichart on `args`; gives the exit status.
int runDjichart(const std::vector<std::string>& args, std::ostream& out) {
    // What no step of the run answers (memory running out among the options, a host call
    // that fails in a way nothing foresaw) is a message and status 1, not an abort.
    try {
        const auto plan = launch::planOf(args);
        if (!plan) return endWith(plan.error(), out);
        const launch::HostEnvironment host = launch::processEnvironment();
        auto ready = launch::prepare(*plan, host, std::cerr);
        if (!ready) return endWith(ready.error(), out);
        const launch::RunOutcome outcome = launch::run(std::move(*ready), host, std::cerr);
        // A stop signal ended the program as Exit does; now that the display is given back,
        // the printer output is finished and the signal's action is the one from before (the
        // default one), end the way that signal ends a program, so the parent sees it (a
        // shell reports 128 + the signal).
        if (outcome.stopSignal != 0) {
            std::raise(outcome.stopSignal);
            return 128 + outcome.stopSignal;
        }
        return outcome.status;
    } catch (const std::exception& e) {
        return endWith(launch::cannotRun(launch::messageOf(e)), out);
    }
}

}  // namespace

int main(int argc, char** argv) { return dji::cli::runMain("djichart", argc, argv, runDjichart); }

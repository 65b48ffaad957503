#pragma once
// From a plan to a run of the program: the key script read, the screens folder made, the
// printer sink opened and the folder of the price files found; then the frontend started and
// the program run on it until it ends.
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "base/expected.h"
#include "host/key_script.h"
#include "host/printer_sink.h"
#include "launch/command_line.h"
#include "pc/machine.h"

namespace dji::launch {

// What djichart takes from the host's environment; main gives the process's, a test its own.
struct HostEnvironment {
    std::optional<std::string> xdgDataHome;  // XDG_DATA_HOME
    std::optional<std::string> home;         // HOME
    bool displayNamed = false;               // DISPLAY or WAYLAND_DISPLAY names a display
    std::filesystem::path program;           // the running program's file (/proc/self/exe)
    std::error_code programUnknown;          // why `program` is empty
};

// This process's.
HostEnvironment processEnvironment();

// The folders of the sample set a first run writes into the user's data folder, in the order
// they are looked in: from the program's own folder first, so that an unpacked or moved
// installation finds its own, then where the set is installed.
std::vector<std::filesystem::path> sampleFolders(const std::filesystem::path& programFolder);

// A run ready to start: all that the plan names is there and usable.
struct Launch {
    Frontend frontend = Frontend::automatic;
    std::vector<ScriptKey> keys;                   // a key script's or a batch chart's
    std::optional<std::filesystem::path> screens;  // the folder, made
    std::unique_ptr<PrinterSink> printer;
    MachineConfig config;  // the program's path in the folder of the price files, VGA or not
    bool batch = false;    // a chart from the command line: pages turned, a refusal reported
    std::string notice;    // for standard error before the run: the sample set was written
};

// Reads, makes and opens what `plan` names, in the order of the options' help, and finds the
// folder of the price files; or how djichart ends when one of them cannot serve: a named path
// or sink that cannot (status 2, a faulty key script named with its line and column), no
// folder of the price files or a daily file that cannot give a batch chart its dates
// (status 1). A first run that waits for another writer of the data folder says so on
// `notices` at once.
Expected<Launch, Ending> prepare(const Plan& plan, const HostEnvironment& host,
                                 std::ostream& notices);

// How a run ended.
struct RunOutcome {
    int status = 0;      // 0 after Exit, the end of the key script or a batch chart that ran
    int stopSignal = 0;  // the stop signal that ended an interactive run, 0 for none
};

// Writes the launch's notice on `err`, starts the frontend and runs the program on it to its
// end, then finishes the printer's output. A program that cannot start or run, a batch chart
// not made and printer output that was lost are said on `err` once the frontend is gone, with
// status 1; a headless run writes the machine's notices there. A stop signal ends an
// interactive run as Exit does; the handlers are gone by the return, so that the caller can
// end by that signal.
[[nodiscard]] RunOutcome run(Launch launch, const HostEnvironment& host, std::ostream& err);

// What went wrong, in words; an allocation that failed says what it means.
std::string messageOf(const std::exception& e);

}  // namespace dji::launch

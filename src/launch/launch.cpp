#include "launch/launch.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "base/expected.h"
#include "cli/options.h"
#include "cli/whole_input.h"
#include "frontends/headless/headless_host.h"
#include "frontends/terminal/terminal_frontend.h"
#include "frontends/window/window_frontend.h"
#include "frontends/window/window_output.h"
#include "host/frontend_unavailable.h"
#include "host/snapshot.h"
#include "host/stop_signals.h"
#include "shell/program.h"
#include "shell/startup.h"
#include "store/data_folder.h"

namespace dji::launch {
namespace {

// The text of the key script `file` ("-": standard input), at most cli::kMostInputBytes. A
// folder is no key script; a device is read as a pipe is (/dev/null is an empty script, a
// terminal is typed on, /dev/zero is cut off at the bound).
Expected<std::string, Ending> keyScriptText(const std::string& file) {
    Expected<std::string, cli::InputFault> script =
        cli::readWholeInput(file, cli::InputKinds::anyButFolder);
    if (script) return std::move(*script);
    const cli::InputFault& fault = script.error();
    const std::string name = file == "-" ? "on standard input" : file;
    switch (fault.kind) {
    case cli::InputFault::Kind::cannotOpen:
    case cli::InputFault::Kind::cannotRead:
        return Unexpected(badCommandLine("cannot read the key script " + name + ": " +
                                         std::strerror(fault.error)));
    case cli::InputFault::Kind::notAccepted:
        return Unexpected(badCommandLine("the key script " + name + " is a folder, not a file"));
    case cli::InputFault::Kind::tooLarge:
        break;
    }
    const std::string size = fault.size ? std::to_string(*fault.size) + " bytes, " : "";
    return Unexpected(badCommandLine("the key script " + name + " is too long: " + size +
                                     "more than " + std::string(cli::kMostInputText)));
}

// The keystrokes of the key script `file`; a faulty one is named with its line and column.
Expected<std::vector<ScriptKey>, Ending> keyScript(const std::string& file) {
    Expected<std::string, Ending> text = keyScriptText(file);
    if (!text) return Unexpected(std::move(text).error());
    try {
        return parseKeyScript(*text);
    } catch (const KeyScriptError& e) {
        return Unexpected(Ending{.status = cli::kExitUsage,
                                 .out = {},
                                 .err = (file == "-" ? "<stdin>" : file) + ':' + e.what() + '\n'});
    }
}

// Makes the screens folder `dir`, to write in, holding no snapshot of an earlier run, which the
// new run's would mix with; else how djichart ends.
Expected<void, Ending> makeScreensFolder(const std::string& dir) {
    std::error_code created;
    std::filesystem::create_directories(dir, created);
    // A folder that cannot even be looked at (a link loop, no search permission) says why.
    std::error_code looked;
    if (!std::filesystem::is_directory(dir, looked)) {
        const std::error_code& why = created ? created : looked;
        return Unexpected(badCommandLine("--screens=" + dir + ": cannot create the directory" +
                                         (why ? ": " + why.message() : "")));
    }
    if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        return Unexpected(badCommandLine("--screens=" + dir + ": " + std::strerror(errno)));
    }
    if (const std::vector<std::filesystem::path> earlier = snapshotsIn(dir); !earlier.empty()) {
        return Unexpected(badCommandLine(
            "--screens=" + dir + ": holds the snapshots of an earlier run (" +
            earlier.front().filename().string() + (earlier.size() > 1 ? " and more" : "") +
            "); remove them or name another folder"));
    }
    return {};
}

// The sink that --lpt1 names, else the default one: a file in the working directory, named
// as on the old PC. A printer command finds the programs beside djichart's own file.
Expected<std::unique_ptr<PrinterSink>, Ending> printerSink(const std::optional<std::string>& lpt1,
                                                           const HostEnvironment& host) {
    if (!lpt1) return std::make_unique<FileSink>("LPT1.PRN");
    try {
        return makePrinterSink(*lpt1, host.program.parent_path());
    } catch (const PrinterSinkError& e) {
        return Unexpected(badCommandLine("--lpt1=" + *lpt1 + ": " + e.what()));
    }
}

// The path the machine reports as the running program's: its directory holds the price files.
struct ProgramPath {
    std::string path;
    std::string notice;  // the sample set was written: where
};

// The folder of the price files when none is named; the first run writes the sample set into
// the user's data folder and says so, and says on `notices` when it waits for another writer
// of that folder.
Expected<ProgramPath, Ending> unnamedDataFolder(const HostEnvironment& host,
                                                std::ostream& notices) {
    if (host.programUnknown) {
        return Unexpected(cannotRun("cannot find the program's own path (" +
                                    host.programUnknown.message() +
                                    "); name the data directory with --data-dir=DIR"));
    }
    const std::filesystem::path programFolder = host.program.parent_path();
    const std::vector<std::filesystem::path> samples = sampleFolders(programFolder);
    const Expected<PriceFolder, std::string> prepared = preparePriceFolder(
        programFolder, samples, host.xdgDataHome ? host.xdgDataHome->c_str() : nullptr,
        host.home ? host.home->c_str() : nullptr, [&](const std::filesystem::path& folder) {
            notices << "djichart: waiting for another writer of " << folder.string() << '\n'
                    << std::flush;
        });
    if (!prepared) {
        return Unexpected(cannotRun(prepared.error() +
                                    "; name the folder of the price files with --data-dir=DIR"));
    }
    ProgramPath program{.path = (prepared->folder / "djichart").string(), .notice = {}};
    if (prepared->sampleCopiedFrom) {
        program.notice =
            "djichart: wrote the synthetic sample price history (invented prices, not the real "
            "index) to " +
            prepared->folder.string() + '\n';
    }
    return program;
}

// The program's path in the folder --data-dir names, else in the one the host has.
Expected<ProgramPath, Ending> programPath(const std::optional<std::string>& dataDir,
                                          const HostEnvironment& host, std::ostream& notices) {
    if (!dataDir) return unnamedDataFolder(host, notices);
    std::string dir = *dataDir;
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error)) {
        return Unexpected(badCommandLine("--data-dir=" + dir + ": not a directory" +
                                         (error ? ": " + error.message() : "")));
    }
    while (dir.size() > 1 && dir.back() == '/') {
        dir.pop_back();
    }
    return ProgramPath{.path = (dir.back() == '/' ? dir : dir + "/") + "djichart", .notice = {}};
}

// The host for the launch's frontend. An interactive one is given the stop signals; without a
// frontend named, the window is tried where there is a display, then the terminal, and a
// refused window module is said to `notices` first. A headless run writes the machine's
// notices there. Throws FrontendUnavailable.
std::unique_ptr<Host> openHost(Launch& launch, bool displayNamed,
                               const std::optional<StopSignals>& signals, std::ostream& notices) {
    switch (launch.frontend) {
    case Frontend::headless:
        return std::make_unique<HeadlessHost>(
            std::move(launch.keys), std::move(launch.screens),
            launch.batch ? PageWaits::turned : PageWaits::scripted, &notices);
    case Frontend::window:
        return openWindowHost(*signals);
    case Frontend::terminal:
        return openTerminalHost(*signals);
    case Frontend::automatic:
        break;
    }
    std::string noWindow = "no display";
    if (displayNamed) {
        try {
            return openWindowHost(*signals);
        } catch (const WindowModuleRefused& e) {
            // A fault of the installation is said though the terminal may run instead.
            notices << "djichart: " << e.what() << "; trying the terminal\n";
            noWindow = e.what();
        } catch (const FrontendUnavailable& e) {
            noWindow = e.what();
        }
    }
    try {
        return openTerminalHost(*signals);
    } catch (const FrontendUnavailable& e) {
        throw FrontendUnavailable("no frontend can run here (window: " + noWindow +
                                  "; terminal: " + e.what() + "); run headless with --keys=FILE");
    }
}

// Runs the program to its end: nothing after Exit or the end of the key script (for a batch
// chart, once the chart ran), else the reason it could not run or made no chart.
[[nodiscard]] std::optional<std::string> runOn(Host& host, ByteSink& printer, MachineConfig config,
                                               bool batch, Calibrates calibrates) {
    auto machine = std::make_unique<Machine>(host, printer, Clock(), std::move(config));
    auto program = std::make_unique<Program>(*machine, calibrates);
    try {
        runProgram(*program);
    } catch (const ProgramExit&) {
        // Exit, or the key script is used up: the normal end.
    } catch (const std::exception& e) {
        return messageOf(e);
    }
    return batch ? batchRefusal(*program) : std::nullopt;
}

}  // namespace

HostEnvironment processEnvironment() {
    const auto variable = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const DisplayNames displays = environmentDisplayNames();
    HostEnvironment host{.xdgDataHome = variable("XDG_DATA_HOME"),
                         .home = variable("HOME"),
                         .displayNamed = !displays.x11.empty() || !displays.wayland.empty(),
                         .program = {},
                         .programUnknown = {}};
    host.program = std::filesystem::read_symlink("/proc/self/exe", host.programUnknown);
    return host;
}

std::vector<std::filesystem::path> sampleFolders(const std::filesystem::path& programFolder) {
    return {programFolder / DJICHART_SAMPLE_FROM_PROGRAM, DJICHART_SAMPLE_DIR};
}

Expected<Launch, Ending> prepare(const Plan& plan, const HostEnvironment& host,
                                 std::ostream& notices) {
    Launch launch;
    launch.frontend = plan.frontend;
    launch.batch = plan.batch.has_value();
    if (plan.keyScript) {
        Expected<std::vector<ScriptKey>, Ending> keys = keyScript(*plan.keyScript);
        if (!keys) return Unexpected(std::move(keys).error());
        launch.keys = std::move(*keys);
    }
    if (plan.screens) {
        Expected<void, Ending> made = makeScreensFolder(*plan.screens);
        if (!made) return Unexpected(std::move(made).error());
        launch.screens = *plan.screens;
    }
    // The default sink is opened at the first printed byte, as a given one is, without a check
    // before: a folder it cannot be made in stops no chart on the screen, and a printed chart
    // says why it cannot print.
    Expected<std::unique_ptr<PrinterSink>, Ending> printer = printerSink(plan.lpt1, host);
    if (!printer) return Unexpected(std::move(printer).error());
    launch.printer = std::move(*printer);
    launch.config.vga = plan.vga;
    Expected<ProgramPath, Ending> program = programPath(plan.dataDir, host, notices);
    if (!program) return Unexpected(std::move(program).error());
    launch.config.programPath = std::move(program->path);
    launch.notice = std::move(program->notice);
    if (plan.batch) {
        try {
            launch.keys = parseKeyScript(
                batchKeys(*plan.batch, launch.config.programPath, launch.config.vga));
        } catch (const StartupError& e) {
            Ending ending = cannotRun(e.what());
            ending.err.insert(0, launch.notice);
            return Unexpected(std::move(ending));
        }
    }
    return launch;
}

RunOutcome run(Launch launch, const HostEnvironment& host, std::ostream& err) {
    err << launch.notice;
    std::optional<std::string> failure;
    std::optional<StopSignals> signals;
    try {
        if (launch.frontend != Frontend::headless) {
            signals.emplace();
        }
        std::unique_ptr<Host> machineHost = openHost(launch, host.displayNamed, signals, err);
        // No one waits at a headless run's menus.
        const Calibrates calibrates =
            launch.frontend == Frontend::headless ? Calibrates::whenPaced : Calibrates::fromStartUp;
        failure = runOn(*machineHost, *launch.printer, std::move(launch.config), launch.batch,
                        calibrates);
    } catch (const std::exception& e) {
        failure = messageOf(e);  // no frontend for this host, or no memory for one
    }
    // Reported once the frontend is gone, so a restored terminal shows the messages.
    RunOutcome outcome;
    if (failure) {
        err << "djichart: " << *failure << '\n';
        outcome.status = cli::kExitFailure;
    }
    // A printer that stopped taking data is given up on after a while, at once after a stop
    // signal: the end of the program never hangs on it.
    const Expected<void, std::string> finished =
        launch.printer->finish([&signals] { return signals && signals->caught() != 0; });
    if (!finished) {
        err << "djichart: printer output was lost: " << finished.error() << '\n';
        outcome.status = cli::kExitFailure;
    }
    if (const std::optional<std::string>& note = launch.printer->note()) {
        err << "djichart: " << *note << '\n';
    }
    outcome.stopSignal = signals ? signals->caught() : 0;
    return outcome;
}

std::string messageOf(const std::exception& e) {
    return dynamic_cast<const std::bad_alloc*>(&e) != nullptr ? "out of memory" : e.what();
}

}  // namespace dji::launch

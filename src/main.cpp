// djichart: host options -> machine + frontend -> program.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "cli/whole_input.h"
#include "frontends/headless/headless_host.h"
#include "frontends/terminal/terminal_frontend.h"
#include "frontends/window/window_frontend.h"
#include "frontends/window/window_output.h"
#include "host/frontend_unavailable.h"
#include "host/key_script.h"
#include "host/printer_sink.h"
#include "host/stop_signals.h"
#include "pc/machine.h"
#include "shell/batch.h"
#include "shell/program.h"
#include "shell/startup.h"
#include "store/data_folder.h"

namespace dji {
namespace {

constexpr std::string_view kUsage =
    "Usage: djichart [OPTION]...\n"
    "Charts the history of the DJI from its price files: those of the program's directory where\n"
    "it holds them, else those of ~/.local/share/djichart (see --data-dir).\n"
    "\n"
    "  --frontend=KIND  window, terminal or headless (default: window, else terminal)\n"
    "  --keys=FILE      keystrokes from a key script, - for standard input; implies headless\n"
    "  --screens=DIR    save the screen into DIR at each wait for a key when it changed\n"
    "  --lpt1=SINK      printer bytes: a file or device to append to, or |command\n"
    "                   (default: LPT1.PRN in the working directory)\n"
    "  --data-dir=DIR   the directory that stands in for the program's own\n"
    "  --no-vga         a machine without VGA\n"
    "  --help           show this help and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "One chart in batch: --chart fills the chart options with the keys a user would type,\n"
    "runs headless, turns every page and exits after the chart; --screens=DIR keeps the pages,\n"
    "--lpt1=SINK takes the printed bytes.\n"
    "  --chart=KIND     D, W, M, Q or Y: bars of a day, week, month, quarter or year;\n"
    "                   P: point and figure\n"
    "  --from=YYYYMMDD  the begin date (default: the daily file's first date)\n"
    "  --to=YYYYMMDD    the end date (default: the daily file's last date)\n"
    "  --basis=PRICES   hlc (default), hl or close\n"
    "  --reversal=R     the reversal in percent for --chart=P, as 3 or 2.5\n"
    "  --lpi=N          lines per inch: 6, 8, 12, 18, 24 or 30 (default)\n"
    "  --printer=KIND   epson24, epson9, ibm or hp (default)\n"
    "  --target=WHERE   screen (default), printer or both\n"
    "  --speed=SPEED    fast (default), medium or slow\n"
    "\n"
    "Exit status: 0 after Exit, at the end of a key script or after a batch chart, 1 when the\n"
    "program cannot run on this host or a batch chart is not made (its entries refused, or no\n"
    "column in its range; the reason on standard error), 2 for bad options.\n";

enum class Frontend { Automatic, Window, Terminal, Headless };

struct Options {
    std::optional<std::string> frontend;
    std::optional<std::string> keys;
    std::optional<std::string> screens;
    std::optional<std::string> lpt1;
    std::optional<std::string> dataDir;
    bool noVga = false;
    bool help = false;
    bool version = false;
    std::map<std::string, std::string, std::less<>> batch;  // by name, as given
};

struct FlagOption {
    std::string_view name;
    bool Options::*slot;
};

struct ValueOption {
    std::string_view name;
    std::optional<std::string> Options::*slot;
};

constexpr FlagOption kFlagOptions[] = {
    {"help", &Options::help},
    {"version", &Options::version},
    {"no-vga", &Options::noVga},
};

constexpr ValueOption kValueOptions[] = {
    {"frontend", &Options::frontend}, {"keys", &Options::keys},
    {"screens", &Options::screens},   {"lpt1", &Options::lpt1},
    {"data-dir", &Options::dataDir},
};

// A bad option or option value; main answers it with status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The host cannot run the program (no frontend, no program path); main answers with status 1.
struct HostError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Options parseOptions(int argc, char** argv) {
    std::vector<cli::OptionSpec> specs;
    for (const FlagOption& flag : kFlagOptions) specs.push_back({flag.name, cli::Takes::flag});
    for (const ValueOption& valued : kValueOptions) {
        specs.push_back({valued.name, cli::Takes::value});
    }
    for (const std::string_view name : kBatchOptions) specs.push_back({name, cli::Takes::value});
    const std::vector<std::string> args(argv + 1, argv + argc);
    const Expected<cli::Parsed, std::string> parsed =
        cli::parseArguments(args, specs, cli::Operands::none);
    if (!parsed) throw UsageError(parsed.error());
    Options options;
    for (const FlagOption& flag : kFlagOptions) {
        options.*flag.slot = parsed->options.contains(flag.name);
    }
    for (const ValueOption& valued : kValueOptions) {
        options.*valued.slot = parsed->value(valued.name);
    }
    for (const std::string_view name : kBatchOptions) {
        if (const std::optional<std::string> value = parsed->value(name)) {
            options.batch.emplace(name, *value);
        }
    }
    return options;
}

// The chart the batch options ask for; it makes its own keystrokes and runs headless.
BatchChart batchChart(const Options& options, Frontend frontend) {
    if (options.keys) throw UsageError("--chart types its own keys: leave out --keys");
    if (frontend != Frontend::Automatic && frontend != Frontend::Headless) {
        throw UsageError("--chart runs headless, not with --frontend=" + *options.frontend);
    }
    try {
        return BatchChart(options.batch);
    } catch (const BatchOptionError& e) {
        throw UsageError(e.what());
    }
}

// The frontend asked for; --keys implies headless unless --frontend says otherwise.
Frontend chosenFrontend(const Options& options) {
    if (!options.frontend) {
        return options.keys ? Frontend::Headless : Frontend::Automatic;
    }
    if (*options.frontend == "window") {
        return Frontend::Window;
    }
    if (*options.frontend == "terminal") {
        return Frontend::Terminal;
    }
    if (*options.frontend == "headless") {
        return Frontend::Headless;
    }
    throw UsageError("unknown frontend '" + *options.frontend + "' (window, terminal or headless)");
}

// The text of the key script `file` ("-": standard input), at most cli::kMostInputBytes. A
// folder is no key script; a device is read as a pipe is (/dev/null is an empty script, a
// terminal is typed on, /dev/zero is cut off at the bound).
std::string readKeyScriptText(const std::string& file) {
    Expected<std::string, cli::InputFault> script =
        cli::readWholeInput(file, cli::InputKinds::anyButFolder);
    if (script) return std::move(*script);
    const cli::InputFault& fault = script.error();
    const std::string name = file == "-" ? "on standard input" : file;
    switch (fault.kind) {
    case cli::InputFault::Kind::cannotOpen:
    case cli::InputFault::Kind::cannotRead:
        throw UsageError("cannot read the key script " + name + ": " + std::strerror(fault.error));
    case cli::InputFault::Kind::notAccepted:
        throw UsageError("the key script " + name + " is a folder, not a file");
    case cli::InputFault::Kind::tooLarge:
        break;
    }
    const std::string size = fault.size ? std::to_string(*fault.size) + " bytes, " : "";
    throw UsageError("the key script " + name + " is too long: " + size + "more than " +
                     std::string(cli::kMostInputText));
}

std::filesystem::path screensFolder(const std::string& dir) {
    std::error_code created;
    std::filesystem::create_directories(dir, created);
    // A folder that cannot even be looked at (a link loop, no search permission) says why.
    std::error_code looked;
    if (!std::filesystem::is_directory(dir, looked)) {
        const std::error_code& why = created ? created : looked;
        throw UsageError("--screens=" + dir + ": cannot create the directory" +
                         (why ? ": " + why.message() : ""));
    }
    if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        throw UsageError("--screens=" + dir + ": " + std::strerror(errno));
    }
    return dir;
}

// The folder of the price files when none is named; the first run writes the sample set into
// the user's data folder and says so. The sample is looked for from the program's own folder
// first, so an unpacked or moved installation finds its own.
std::filesystem::path unnamedDataFolder(const std::filesystem::path& self) {
    const std::filesystem::path samples[] = {self.parent_path() / DJICHART_SAMPLE_FROM_PROGRAM,
                                             DJICHART_SAMPLE_DIR};
    const Expected<PriceFolder, std::string> prepared = preparePriceFolder(
        self.parent_path(), samples, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (!prepared) {
        throw HostError(prepared.error() +
                        "; name the folder of the price files with --data-dir=DIR");
    }
    if (prepared->sampleCopiedFrom) {
        std::cerr << "djichart: wrote the synthetic sample price history (invented prices, not "
                     "the real index) to "
                  << prepared->folder.string() << '\n';
    }
    return prepared->folder;
}

// The path the machine reports as the running program's; its directory holds the price files.
std::string programPath(const std::optional<std::string>& dataDir) {
    if (dataDir) {
        std::string dir = *dataDir;
        std::error_code error;
        if (!std::filesystem::is_directory(dir, error)) {
            throw UsageError("--data-dir=" + dir + ": not a directory" +
                             (error ? ": " + error.message() : ""));
        }
        while (dir.size() > 1 && dir.back() == '/') {
            dir.pop_back();
        }
        return (dir.back() == '/' ? dir : dir + "/") + "djichart";
    }
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        throw HostError("cannot find the program's own path (" + error.message() +
                        "); name the data directory with --data-dir=DIR");
    }
    return (unnamedDataFolder(self) / "djichart").string();
}

// True when the environment names a display that a window could open on.
bool displayNamed() {
    const DisplayNames names = environmentDisplayNames();
    return !names.x11.empty() || !names.wayland.empty();
}

// The host for the chosen frontend. An interactive one is given the stop signals; without a
// frontend named, the window is tried where there is a display, then the terminal. A
// headless run writes the machine's notices to standard error.
std::unique_ptr<Host> makeHost(Frontend frontend, std::vector<ScriptKey> keys,
                               std::optional<std::filesystem::path> screens, bool batch,
                               const std::optional<StopSignals>& signals) {
    switch (frontend) {
    case Frontend::Headless:
        return std::make_unique<HeadlessHost>(std::move(keys), std::move(screens),
                                              batch ? PageWaits::turned : PageWaits::scripted,
                                              &std::cerr);
    case Frontend::Window:
        return openWindowHost(*signals);
    case Frontend::Terminal:
        return openTerminalHost(*signals);
    case Frontend::Automatic:
        break;
    }
    std::string noWindow = "no display";
    if (displayNamed()) {
        try {
            return openWindowHost(*signals);
        } catch (const FrontendUnavailable& e) {
            noWindow = e.what();
        }
    }
    try {
        return openTerminalHost(*signals);
    } catch (const FrontendUnavailable& e) {
        throw HostError("no frontend can run here (window: " + noWindow +
                        "; terminal: " + e.what() + "); run headless with --keys=FILE");
    }
}

// What went wrong, in words; an allocation that failed says what it means.
std::string messageOf(const std::exception& e) {
    return dynamic_cast<const std::bad_alloc*>(&e) != nullptr ? "out of memory" : e.what();
}

// Runs the program to its end: nothing after Exit or the end of the key script (for a batch
// chart, once the chart ran), else the reason it could not run or made no chart.
std::optional<std::string> runOn(Host& host, ByteSink& printer, MachineConfig config, bool batch) {
    auto machine = std::make_unique<Machine>(host, printer, Clock(), std::move(config));
    auto program = std::make_unique<Program>(*machine);
    try {
        runProgram(*program);
    } catch (const ProgramExit&) {
        // Exit, or the key script is used up: the normal end.
    } catch (const std::exception& e) {
        return messageOf(e);
    }
    return batch ? batchRefusal(*program) : std::nullopt;
}

int run(int argc, char** argv) {
    Options options;
    Frontend frontend = Frontend::Automatic;
    std::vector<ScriptKey> keys;
    std::optional<std::filesystem::path> screens;
    std::unique_ptr<PrinterSink> printer;
    MachineConfig config;
    std::optional<BatchChart> batch;
    try {
        options = parseOptions(argc, argv);
        frontend = chosenFrontend(options);
        if (!options.batch.empty()) {
            batch = batchChart(options, frontend);
            frontend = Frontend::Headless;
        }
        if (options.help) {
            std::cout << kUsage;
            return cli::kExitSuccess;
        }
        if (options.version) {
            std::cout << "djichart " DJICHART_VERSION "\n";
            return cli::kExitSuccess;
        }
        if (options.keys) {
            keys = parseKeyScript(readKeyScriptText(*options.keys));
        }
        if (options.screens) {
            screens = screensFolder(*options.screens);
        }
        // The default sink is a file in the working directory, named as on the old PC. It is
        // opened at the first printed byte, as a given one is, without a check before: a
        // folder it cannot be made in stops no chart on the screen, and a printed chart says
        // why it cannot print.
        config.printerName = options.lpt1.value_or("LPT1.PRN");
        if (options.lpt1) {
            try {
                printer = makePrinterSink(*options.lpt1);
            } catch (const PrinterSinkError& e) {
                throw UsageError("--lpt1=" + *options.lpt1 + ": " + e.what());
            }
        } else {
            printer = std::make_unique<FileSink>(config.printerName);
        }
        config.vga = !options.noVga;
        config.programPath = programPath(options.dataDir);
        if (batch) {
            try {
                keys = parseKeyScript(batchKeys(*batch, config.programPath, config.vga));
            } catch (const StartupError& e) {
                throw HostError(e.what());
            }
        }
    } catch (const KeyScriptError& e) {
        // Only a script named by --keys can be faulty; a batch chart's is made right.
        const std::string script = options.keys.value_or("-");
        std::cerr << (script == "-" ? "<stdin>" : script) << ':' << e.what() << '\n';
        return cli::kExitUsage;
    } catch (const UsageError& e) {
        std::cerr << "djichart: " << e.what() << "\nTry 'djichart --help' for the options.\n";
        return cli::kExitUsage;
    } catch (const HostError& e) {
        std::cerr << "djichart: " << e.what() << '\n';
        return cli::kExitFailure;
    }

    std::optional<std::string> failure;
    std::optional<StopSignals> signals;
    try {
        if (frontend != Frontend::Headless) {
            signals.emplace();
        }
        std::unique_ptr<Host> host =
            makeHost(frontend, std::move(keys), std::move(screens), batch.has_value(), signals);
        failure = runOn(*host, *printer, std::move(config), batch.has_value());
    } catch (const std::exception& e) {
        failure = messageOf(e);  // no frontend for this host, or no memory for one
    }
    // Reported once the frontend is gone, so a restored terminal shows the messages.
    int status = cli::kExitSuccess;
    if (failure) {
        std::cerr << "djichart: " << *failure << '\n';
        status = cli::kExitFailure;
    }
    // A printer that stopped taking data is given up on after a while, at once after a stop
    // signal: the end of the program never hangs on it.
    const Expected<void, std::string> finished =
        printer->finish([&signals] { return signals && signals->caught() != 0; });
    if (!finished) {
        std::cerr << "djichart: printer output was lost: " << finished.error() << '\n';
        status = cli::kExitFailure;
    }
    // A stop signal ended the program as Exit does; now that the display is given back and
    // the printer output is finished, end the way that signal ends a program, so the parent
    // sees it (a shell reports 128 + the signal).
    if (const int caught = signals ? signals->caught() : 0; caught != 0) {
        signals.reset();  // the action from before, which was the default one
        std::raise(caught);
        return 128 + caught;
    }
    return status;
}

}  // namespace
}  // namespace dji

int main(int argc, char** argv) {
    // What no step of the run answers (memory running out among the options, a host call
    // that fails in a way nothing foresaw) is a message and status 1, not an abort.
    try {
        return dji::run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "djichart: " << dji::messageOf(e) << '\n';
        return dji::cli::kExitFailure;
    }
}

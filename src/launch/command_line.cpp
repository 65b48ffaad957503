/*
 * Turns the program's arguments into a Plan, or into the Ending that says why there is none.
 * planOf drives it: parseOptions sorts the arguments into Options by way of tables, chosenFrontend
 * settles the frontend, and batchChart builds the chart when batch options are given. Errors
 * travel up as plain strings, and planOf wraps them with badCommandLine. Nothing is opened or
 * started here.
 */
#include "launch/command_line.h"

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "base/expected.h"
#include "cli/options.h"

namespace dji::launch {
namespace {

// Not derived from the option tables below, so a change there needs one here as well.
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

// The options as parsed, not yet checked against each other. An empty optional means that the
// option was not given, which the checks below rely on.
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

// Ties an option's name to the member it fills, so that one table serves both to tell the parser
// about the option and to store its result.
struct FlagOption {
    std::string_view name;
    bool Options::*slot;
};

struct ValueOption {
    std::string_view name;
    std::optional<std::string> Options::*slot;
};

// A new flag needs an entry here and a member in Options; parseOptions picks it up from the table.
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

// The options given, or what is wrong with the command line in the shared parser's words.
Expected<Options, std::string> parseOptions(std::span<const std::string> args) {
    // The parser has to know every name beforehand, so the specs are collected from all three
    // tables first and the results fetched by the same names afterwards.
    std::vector<cli::OptionSpec> specs;
    for (const FlagOption& flag : kFlagOptions) specs.push_back({flag.name, cli::Takes::flag});
    for (const ValueOption& valued : kValueOptions) {
        specs.push_back({valued.name, cli::Takes::value});
    }
    for (const std::string_view name : kBatchOptions) specs.push_back({name, cli::Takes::value});
    const Expected<cli::Parsed, std::string> parsed =
        cli::parseArguments(args, specs, cli::Operands::none);
    if (!parsed) return Unexpected(parsed.error());
    Options options;
    for (const FlagOption& flag : kFlagOptions) {
        options.*flag.slot = parsed->options.contains(flag.name);
    }
    for (const ValueOption& valued : kValueOptions) {
        options.*valued.slot = parsed->value(valued.name);
    }
    // Only options that were given enter the map: planOf takes an empty map to mean that no batch
    // chart is wanted.
    for (const std::string_view name : kBatchOptions) {
        if (const std::optional<std::string> value = parsed->value(name)) {
            options.batch.emplace(name, *value);
        }
    }
    return options;
}

// The frontend asked for; --keys implies headless unless --frontend says otherwise. Nothing
// for a frontend of no known name.
[[nodiscard]] std::optional<Frontend> chosenFrontend(const Options& options) {
    // An explicit --frontend is looked at first below and wins over --keys; only without one does
    // a key script decide.
    if (!options.frontend) {
        return options.keys ? Frontend::headless : Frontend::automatic;
    }
    if (*options.frontend == "window") {
        return Frontend::window;
    }
    if (*options.frontend == "terminal") {
        return Frontend::terminal;
    }
    if (*options.frontend == "headless") {
        return Frontend::headless;
    }
    return std::nullopt;
}

// The chart the batch options ask for; it makes its own keystrokes and runs headless. Else
// what keeps it from being made.
Expected<BatchChart, std::string> batchChart(const Options& options, Frontend frontend) {
    if (options.keys) return Unexpected("--chart types its own keys: leave out --keys");
    // Naming headless outright is allowed, as it changes nothing. A frontend that gets past this
    // test can only come from --frontend, so options.frontend holds a value in the message.
    if (frontend != Frontend::automatic && frontend != Frontend::headless) {
        return Unexpected("--chart runs headless, not with --frontend=" + *options.frontend);
    }
    // BatchChart reports bad options by throwing; the exception is turned into a string here, so
    // the caller has one way to handle both kinds of refusal.
    try {
        return BatchChart(options.batch);
    } catch (const BatchOptionError& e) {
        return Unexpected(std::string(e.what()));
    }
}

}  // namespace

Ending badCommandLine(std::string_view message) {
    return {
        .status = cli::kExitUsage,
        .out = {},
        .err = "djichart: " + std::string(message) + "\nTry 'djichart --help' for the options.\n"};
}

Ending cannotRun(std::string_view message) {
    return {
        .status = cli::kExitFailure, .out = {}, .err = "djichart: " + std::string(message) + '\n'};
}

// The order of the steps sets which answer wins. Syntax, frontend and batch options are checked
// before --help and --version, so --help with --frontend=foo ends with the usage status and not
// with the help text.
Expected<Plan, Ending> planOf(std::span<const std::string> args) {
    Expected<Options, std::string> parsed = parseOptions(args);
    if (!parsed) return Unexpected(badCommandLine(parsed.error()));
    // A reference into parsed, whose strings are moved into the plan at the end; nothing may read
    // them after that.
    Options& options = *parsed;
    const std::optional<Frontend> frontend = chosenFrontend(options);
    if (!frontend) {
        return Unexpected(badCommandLine("unknown frontend '" + *options.frontend +
                                         "' (window, terminal or headless)"));
    }
    std::optional<BatchChart> batch;
    // One batch option is enough to get here, even without --chart; whether the set makes a chart
    // is left to BatchChart.
    if (!options.batch.empty()) {
        Expected<BatchChart, std::string> chart = batchChart(options, *frontend);
        if (!chart) return Unexpected(badCommandLine(chart.error()));
        batch = std::move(*chart);
    }
    // Tested before --version, so the help is what appears when both are given.
    if (options.help) {
        return Unexpected(
            Ending{.status = cli::kExitSuccess, .out = std::string(kUsage), .err = {}});
    }
    if (options.version) {
        // The literals are joined at compile time, so DJICHART_VERSION must itself be a string
        // literal.
        return Unexpected(Ending{
            .status = cli::kExitSuccess, .out = "djichart " DJICHART_VERSION "\n", .err = {}});
    }
    // With a batch chart the frontend may still be automatic at this point, so it is set to
    // headless here. keyScript is then empty, because batchChart refuses --keys.
    return Plan{.frontend = batch ? Frontend::headless : *frontend,
                .keyScript = std::move(options.keys),
                .screens = std::move(options.screens),
                .lpt1 = std::move(options.lpt1),
                .dataDir = std::move(options.dataDir),
                .vga = !options.noVga,
                .batch = std::move(batch)};
}

}  // namespace dji::launch

#include "shell/batch.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <sstream>
#include <vector>

#include "shell/startup.h"

namespace dji {

namespace {

using Options = std::map<std::string, std::string, std::less<>>;

// The menu's buttons from its first stop, Exit.
constexpr std::string_view kBarButton = "{Tab}{Enter}";
constexpr std::string_view kPointFigureButton = "{Tab}{Tab}{Enter}";

// A group of option buttons as a batch option chooses from it: the words of its options in
// the form's order, which Down steps through, and the one the form selects at first.
struct Group {
    std::string_view option;
    std::span<const std::string_view> words;
    size_t designed;
    std::string_view choices;  // for the message
};

constexpr std::string_view kTargets[] = {"screen", "printer", "both"};
constexpr std::string_view kSpeeds[] = {"fast", "medium", "slow"};
constexpr std::string_view kPrinters[] = {"epson24", "epson9", "ibm", "hp"};
// Close, H L and H L C are shown; High and Low lie hidden under them and take no key.
constexpr std::string_view kBases[] = {"close", "hl", "hlc"};
constexpr std::string_view kBarPeriods[] = {"D", "W", "M", "Q", "Y"};
constexpr std::string_view kDensities[] = {"6", "8", "12", "18", "24", "30"};

constexpr Group kTarget{"target", kTargets, 0, "the target is screen, printer or both"};
constexpr Group kSpeed{"speed", kSpeeds, 0, "the speed is fast, medium or slow"};
constexpr Group kPrinter{"printer", kPrinters, 3, "the printer is epson24, epson9, ibm or hp"};
constexpr Group kBasis{"basis", kBases, 2, "the prices are hlc, hl or close"};
constexpr Group kBarPeriod{"chart", kBarPeriods, 0,
                           "the chart is D, W, M, Q or Y (bars of a day, week, month, quarter "
                           "or year) or P (point and figure)"};
constexpr Group kDensity{"lpi", kDensities, 5, "the lines per inch are 6, 8, 12, 18, 24 or 30"};

std::optional<std::string> valueOf(const Options& options, std::string_view name) {
    const auto found = options.find(name);
    if (found == options.end()) return std::nullopt;
    return found->second;
}

BatchOptionError badValue(std::string_view option, std::string_view value, std::string_view why) {
    return BatchOptionError("--" + std::string(option) + "=" + std::string(value) + ": " +
                            std::string(why));
}

// The Downs that select the group's option named by its batch option (the designed one when
// it is not given), then the Tab to the next stop.
std::string choose(const Group& group, const Options& options) {
    size_t chosen = group.designed;
    if (const std::optional<std::string> value = valueOf(options, group.option)) {
        const auto found = std::find(group.words.begin(), group.words.end(), *value);
        if (found == group.words.end()) throw badValue(group.option, *value, group.choices);
        chosen = static_cast<size_t>(found - group.words.begin());
    }
    std::string keys;
    const size_t size = group.words.size();
    for (size_t down = (chosen + size - group.designed) % size; down > 0; --down) keys += "{Down}";
    return keys + "{Tab}";
}

bool allDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::string> dateOf(const Options& options, std::string_view option) {
    std::optional<std::string> date = valueOf(options, option);
    if (date && (date->size() != 8 || !allDigits(*date))) {
        throw badValue(option, *date, "a date is YYYYMMDD");
    }
    return date;
}

// Digits with at most one decimal point among them, as "3", "2.5" or ".03".
bool plainDecimal(std::string_view text) {
    const size_t point = text.find('.');
    if (point == std::string_view::npos) return !text.empty() && allDigits(text);
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = text.substr(point + 1);
    return whole.size() + fraction.size() > 0 && allDigits(whole) && allDigits(fraction);
}

// The message on the text screen: its lines without the blanks around them, a line that
// ran into the last column joined to the next, as it wrapped.
std::vector<std::string> messageLines(const TextScreen& text) {
    std::vector<std::string> lines;
    std::istringstream rows(text.dumpText());
    std::string line;
    for (std::string row; std::getline(rows, row);) {
        line += row;
        if (!row.ends_with(' ')) continue;
        line.erase(line.find_last_not_of(' ') + 1);
        line.erase(0, line.find_first_not_of(' '));
        if (!line.empty()) lines.push_back(line);
        line.clear();
    }
    return lines;
}

}  // namespace

BatchChart::BatchChart(const Options& options) {
    const std::optional<std::string> chart = valueOf(options, "chart");
    if (!chart) {
        throw BatchOptionError("--" + options.begin()->first +
                               " is for a chart from the command line: give --chart=KIND too");
    }
    pointFigure_ = *chart == "P";
    // The point-and-figure form shows only PF in its chart type group.
    lastGroups_ = (pointFigure_ ? "{Tab}" : choose(kBarPeriod, options)) +
                  choose(kDensity, options) + "{Enter}";
    groups_ = choose(kTarget, options) + choose(kSpeed, options) + choose(kPrinter, options) +
              choose(kBasis, options);

    const std::optional<std::string> reversal = valueOf(options, "reversal");
    if (pointFigure_ && !reversal) throw BatchOptionError("--chart=P needs --reversal=R");
    if (!pointFigure_ && reversal) {
        throw BatchOptionError("--reversal is for point-and-figure charts (--chart=P)");
    }
    if (reversal && !plainDecimal(*reversal)) {
        throw badValue("reversal", *reversal, "a reversal is a percent, as 3 or 2.5");
    }
    reversal_ = reversal.value_or("");

    from_ = dateOf(options, "from");
    to_ = dateOf(options, "to");
    // Both are eight digits: the text orders them as their numbers do.
    if (from_ && to_ && *to_ < *from_) {
        throw BatchOptionError("--to=" + *to_ + " is before --from=" + *from_);
    }
}

std::string BatchChart::keys(std::string_view firstDate, std::string_view lastDate,
                             bool vga) const {
    std::string keys = vga ? "" : "{Space}";
    keys += pointFigure_ ? kPointFigureButton : kBarButton;
    keys += groups_;
    if (pointFigure_) keys += reversal_ + "{Tab}";
    keys += from_.value_or(std::string(firstDate)) + "{Tab}";
    keys += to_.value_or(std::string(lastDate)) + "{Tab}";
    return keys + lastGroups_;
}

std::string batchKeys(const BatchChart& chart, const std::string& programPath, bool vga) {
    StartupValues startup;
    startup.programDir = programDirOf(programPath);
    FileEnd fileEnd;
    readDailyFile(startup, fileEnd);
    return chart.keys(startup.firstDate, startup.lastDate, vga);
}

std::optional<std::string> batchRefusal(const Program& program) {
    // A chart without a column made no page and no sheet, which a caller must not take for
    // the chart it asked for; why was told as the machine's notice when it came.
    if (program.chartsWithoutColumn > 0) return "no chart was made";
    if (program.chartsRun > 0) return std::nullopt;
    std::vector<std::string> lines = program.dialogs.correctionGuidance();
    std::string text = "the chart options were refused:";
    if (lines.empty()) {
        lines = messageLines(program.machine.text);
        text = "no chart was made:";
    }
    for (const std::string& line : lines) text += "\n  " + line;
    return text;
}

}  // namespace dji

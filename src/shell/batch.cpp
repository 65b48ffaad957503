#include "shell/batch.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <sstream>
#include <utility>
#include <vector>

#include "dialogs/check_date.h"
#include "dialogs/dialog_keys.h"
#include "format/number_format.h"
#include "shell/startup.h"

namespace dji {

namespace {

using Options = std::map<std::string, std::string, std::less<>>;

// A batch option's word and the option button of the options form it selects.
struct Choice {
    std::string_view word;
    std::string_view option;
};

// A group of option buttons as a batch option chooses from it.
struct Group {
    std::string_view batchOption;
    std::span<const Choice> choices;
    std::string_view choicesText;  // for the message
};

constexpr Choice kTargets[] = {
    {"screen", "optScreen"}, {"printer", "optPrinter"}, {"both", "optBoth"}};
constexpr Choice kSpeeds[] = {
    {"fast", "optLpersec1000"}, {"medium", "optLpersec100"}, {"slow", "optLpersec10"}};
constexpr Choice kPrinters[] = {
    {"epson24", "optEpson24"}, {"epson9", "optEpson9"}, {"ibm", "optIBM"}, {"hp", "optHP"}};
// High and Low lie hidden under Close and H L and are offered by no word.
constexpr Choice kBases[] = {{"close", "optClose"}, {"hl", "optHL"}, {"hlc", "optHLC"}};
// P is the point-and-figure form's only chart type.
constexpr Choice kChartKinds[] = {{"D", "optBARday"}, {"W", "optBARweek"}, {"M", "optBARmonth"},
                                  {"Q", "optBARqtr"}, {"Y", "optBARyear"}, {"P", "optPF"}};
constexpr Choice kDensities[] = {{"6", "optLperinch6"},   {"8", "optLperinch8"},
                                 {"12", "optLperinch12"}, {"18", "optLperinch18"},
                                 {"24", "optLperinch24"}, {"30", "optLperinch30"}};

constexpr Group kTarget{"target", kTargets, "the target is screen, printer or both"};
constexpr Group kSpeed{"speed", kSpeeds, "the speed is fast, medium or slow"};
constexpr Group kPrinter{"printer", kPrinters, "the printer is epson24, epson9, ibm or hp"};
constexpr Group kBasis{"basis", kBases, "the prices are hlc, hl or close"};
constexpr Group kChartKind{"chart", kChartKinds,
                           "the chart is D, W, M, Q or Y (bars of a day, week, month, quarter "
                           "or year) or P (point and figure)"};
constexpr Group kDensity{"lpi", kDensities, "the lines per inch are 6, 8, 12, 18, 24 or 30"};

std::optional<std::string> valueOf(const Options& options, std::string_view name) {
    const auto found = options.find(name);
    if (found == options.end()) return std::nullopt;
    return found->second;
}

BatchOptionError badValue(std::string_view option, std::string_view value, std::string_view why) {
    return BatchOptionError("--" + std::string(option) + "=" + std::string(value) + ": " +
                            std::string(why));
}

// The option button that the group's batch option names; none when it is not given, which
// leaves the form's own choice.
std::optional<std::string_view> chosen(const Group& group, const Options& options) {
    const std::optional<std::string> value = valueOf(options, group.batchOption);
    if (!value) return std::nullopt;
    const auto found = std::find_if(group.choices.begin(), group.choices.end(),
                                    [&](const Choice& choice) { return choice.word == *value; });
    if (found == group.choices.end()) throw badValue(group.batchOption, *value, group.choicesText);
    return found->option;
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
    chartKind_ = *chosen(kChartKind, options);
    const bool pointFigure = *chart == "P";
    menuChoice_ = pointFigure ? MenuChoice::pointFigure : MenuChoice::bar;
    density_ = chosen(kDensity, options);
    const std::optional<std::string_view> target = chosen(kTarget, options);
    prints_ = target && *target != "optScreen";
    if (target) firstChoices_.push_back(*target);
    for (const Group* group : {&kSpeed, &kPrinter, &kBasis}) {
        if (const std::optional<std::string_view> option = chosen(*group, options)) {
            firstChoices_.push_back(*option);
        }
    }

    const std::optional<std::string> reversal = valueOf(options, "reversal");
    if (pointFigure && !reversal) throw BatchOptionError("--chart=P needs --reversal=R");
    if (!pointFigure && reversal) {
        throw BatchOptionError("--reversal is for point-and-figure charts (--chart=P)");
    }
    if (reversal && !plainDecimal(*reversal)) {
        throw badValue("reversal", *reversal, "a reversal is a percent, as 3 or 2.5");
    }
    reversal_ = reversal;

    from_ = dateOf(options, "from");
    to_ = dateOf(options, "to");
    // Both are eight digits: the text orders them as their numbers do.
    if (from_ && to_ && *to_ < *from_) {
        throw BatchOptionError("--to=" + *to_ + " is before --from=" + *from_);
    }
}

std::string BatchChart::keys(std::string_view firstDate, std::string_view lastDate,
                             bool vga) const {
    FormKeys options = optionsFormKeys(menuChoice_);
    for (const std::string_view option : firstChoices_) options.choose(option);
    if (reversal_) options.focus("txtREVERSE").type(*reversal_);
    options.focus("txtBEGINDATE").type(from_.value_or(std::string(firstDate)));
    options.focus("txtENDDATE").type(to_.value_or(std::string(lastDate)));
    options.choose(chartKind_);
    if (density_) options.choose(*density_);
    options.press("cmdOK");
    return (vga ? "" : "{Space}") + menuKeys(menuChoice_) + options.keys();
}

std::string batchKeys(const BatchChart& chart, const std::string& programPath, bool vga) {
    StartupValues startup;
    startup.programDir = programDirOf(programPath);
    FileEnd fileEnd;
    readDailyFile(startup, fileEnd);
    // The file's bytes become keystrokes: only a date may, as the forms' own check takes it.
    for (const auto& [date, record] :
         {std::pair{startup.firstDate, 2}, std::pair{startup.lastDate, fileEnd.lastRecord}}) {
        bool bad = date.size() != 8 || !allDigits(date);
        if (!bad) checkDate(std::stoi(date), bad);
        if (bad) {
            throw StartupError("the daily price file " + startup.programDir + kDailyFileName +
                               " holds no date in its " + (record == 2 ? "first dated" : "last") +
                               " record (" + std::to_string(record) + ")");
        }
    }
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

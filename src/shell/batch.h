#pragma once
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "shell/program.h"

namespace dji {

// A batch option whose value the forms offer no choice for, or options that do not go
// together; main answers with status 2.
struct BatchOptionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The options of one chart from the command line, named without their "--".
inline constexpr std::string_view kBatchOptions[] = {
    "chart", "from", "to", "basis", "reversal", "lpi", "printer", "target", "speed",
};

// One chart from the command line (djichart --chart=M --from=19290104 ...): the choices a user
// makes on the main menu and the options form, each checked against what the forms offer,
// and made by the keystrokes a user would type. What only the program checks (a date of the
// calendar and inside the daily file, a reversal above 0) is left to its forms.
class BatchChart {
public:
    // The batch options given, by name; throws BatchOptionError.
    explicit BatchChart(const std::map<std::string, std::string, std::less<>>& options);

    // A key script from the program's start to OK on the options form: a key for the
    // start-up's message on a machine without VGA, the menu's button, then on the options
    // form the option buttons and the boxes the options name, by control name
    // (dialogs/dialog_keys.h), and OK. An option left out leaves the form's own choice; a date
    // not given is typed as the daily file's first or last date that the form shows.
    std::string keys(std::string_view firstDate, std::string_view lastDate, bool vga) const;

private:
    MenuChoice menuChoice_ = MenuChoice::bar;
    std::vector<std::string_view> firstChoices_;  // the target, speed, printer and data given
    std::optional<std::string> reversal_;         // point and figure only
    std::optional<std::string> from_;
    std::optional<std::string> to_;
    std::string_view chartKind_;               // the chart type option
    std::optional<std::string_view> density_;  // the lines-per-inch option, when given
};

// The keys of `chart` for the daily file of the program at `programPath`; throws StartupError
// when that file cannot give its dates.
std::string batchKeys(const BatchChart& chart, const std::string& programPath, bool vga);

// Once the program has ended: why the batch chart was not made, the guidance of the
// correction form that refused the entries, the message on the text screen or the notice of
// a chart without a column, as lines after a heading; nothing when the chart ran.
std::optional<std::string> batchRefusal(const Program& program);

}  // namespace dji

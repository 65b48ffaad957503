// djikeys FORM STEP... [FORM STEP...]...: the key script that a user types on the program's
// forms for the steps given by control name, as dialogs/dialog_keys.h finds it from the forms'
// own layout tables and code, for a script to hand to djichart --keys. A form word starts the
// keys of one form as the program shows it:
//   bar, pf          the main menu's button for a bar or a point-and-figure chart, then the
//                    options form as that button opens it
//   H1DJIM2, H1DJIM3, H1DJIM4, H1DJIM6
//                    that form as it is first shown
// and each step is one of
//   focus NAME       Tab or BackTab to the control, whichever is fewer
//   tab NAME         Tab alone; backtab NAME: BackTab alone
//   choose NAME      Down to the option button; choose-up NAME: Up
//   type TEXT        the text typed into the text box with the focus
//   press NAME       focus to the command button and Enter; enter: Enter where the focus is
// For example `djikeys bar press cmdOK H1DJIM4 type 1995` prints
// {Tab}{Enter}{BackTab}{BackTab}{BackTab}{Enter}1995: OK on the bar chart's options with the
// dates empty, and a year typed into the dates form that this opens.
#include <algorithm>
#include <exception>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/dialog_keys.h"

namespace {

using dji::FormKeys;

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A step that names a control or a text.
struct Step {
    std::string_view word;
    FormKeys& (FormKeys::*take)(std::string_view);
};

constexpr Step kSteps[] = {
    {"focus", &FormKeys::focus},        {"tab", &FormKeys::tabTo},
    {"backtab", &FormKeys::backTabTo},  {"choose", &FormKeys::choose},
    {"choose-up", &FormKeys::chooseUp}, {"type", &FormKeys::type},
    {"press", &FormKeys::press},
};

// The form a word starts, as the program shows it, after the keys that bring it up; nullopt
// for a word that names no form.
std::optional<FormKeys> formOf(std::string_view word, std::string& keys) {
    if (word == "bar" || word == "pf") {
        const dji::MenuChoice choice =
            word == "bar" ? dji::MenuChoice::bar : dji::MenuChoice::pointFigure;
        keys += dji::menuKeys(choice);
        return dji::optionsFormKeys(choice);
    }
    for (const dji::FormDesign* design :
         {&dji::H1DJIM2, &dji::H1DJIM3, &dji::H1DJIM4, &dji::H1DJIM6}) {
        if (word == design->name) return FormKeys(*design);
    }
    return std::nullopt;
}

std::string keysOf(const std::vector<std::string_view>& words) {
    std::string keys;
    std::optional<FormKeys> form;
    for (size_t at = 0; at < words.size(); ++at) {
        const std::string_view word = words[at];
        if (form) keys += form->takeKeys();
        if (std::optional<FormKeys> next = formOf(word, keys)) {
            form.emplace(std::move(*next));
        } else if (!form) {
            throw UsageError("the keys start with a form (bar, pf, H1DJIM2, ...), not " +
                             std::string(word));
        } else if (word == "enter") {
            form->enter();
        } else {
            const auto step = std::ranges::find(kSteps, word, &Step::word);
            if (step == std::end(kSteps)) throw UsageError("no step " + std::string(word));
            if (at + 1 == words.size()) {
                throw UsageError(std::string(word) + " needs its control or text");
            }
            (*form.*step->take)(words[++at]);
        }
    }
    return form ? keys + form->keys() : keys;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> words(argv + 1, argv + argc);
    if (words.empty() || words.front() == "--help") {
        std::cout << "usage: djikeys FORM STEP... [FORM STEP...]...\n"
                     "  FORM: bar, pf (from the main menu), H1DJIM2, H1DJIM3, H1DJIM4, H1DJIM6\n"
                     "  STEP: focus, tab, backtab, choose, choose-up, press NAME; type TEXT;"
                     " enter\n";
        return words.empty() ? 2 : 0;
    }
    try {
        std::cout << keysOf(words) << '\n';
    } catch (const std::exception& e) {
        // A word out of place, or a control the form lacks or no key reaches.
        std::cerr << "djikeys: " << e.what() << '\n';
        return 2;
    }
    return 0;
}

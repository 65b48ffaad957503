#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/dialog_forms.h"
#include "dialogs/dialogs.h"
#include "host/key_script.h"
#include "support/form_keys.h"
#include "support/test_machine.h"

namespace dji::test {

// The dates of the daily file the forms are tested against.
inline constexpr const char* kFirstDate = "19900102";
inline constexpr const char* kLastDate = "19951231";

// The name of the form on the screen, "" for none.
inline std::string_view nameOnScreen(const FormScreen& screen) {
    const Form* form = screen.onScreen();
    return form == nullptr ? std::string_view() : form->name();
}

// The control with the focus on the form on the screen, "" for none.
inline std::string_view focusOnScreen(const FormScreen& screen) {
    const Form* form = screen.onScreen();
    return form == nullptr || form->state()->focus < 0
               ? std::string_view()
               : form->layout()[static_cast<size_t>(form->state()->focus)].name;
}

// A control of a form that must be loaded.
inline const ControlState& loadedControl(const Form& form, std::string_view name) {
    if (!form.loaded()) {
        ADD_FAILURE() << form.name() << " is not loaded";
        static const ControlState kNone;
        return kNone;
    }
    return form.at(form.control(name));
}

// The dialogs past start-up on a VGA machine: the daily file's dates are known and written
// into the bound labels; the forms run on the key script.
struct DialogMachine : TestMachine {
    explicit DialogMachine(std::string_view keys)
        : TestMachine(keys), dialogs(machine, settings), scriptLength(parseKeyScript(keys).size()) {
        dialogs.setDailyFileDates(kFirstDate, kLastDate);
    }

    // What the shell's main loop does with the dialogs, a chart being only counted: until
    // the script is used up or an Exit button ends the program.
    void run() {
        const auto mainLoop = [this] {
            for (;;) {
                choices.push_back(dialogs.showMainMenu());
                while (dialogs.showChartOptions() == OptionsEnd::accepted) ++accepted;
            }
        };
        EXPECT_THROW(mainLoop(), ProgramExit);
    }
    bool scriptUsedUp() const { return host.keysTaken() == scriptLength; }

    // The form on the screen, by name ("" for none).
    std::string_view formOnScreen() const { return nameOnScreen(dialogs.screen()); }
    std::string_view focus() const { return focusOnScreen(dialogs.screen()); }
    bool loaded(const FormDesign& form) const { return dialogs.form(form).loaded(); }
    // A control of a form that must be loaded.
    const ControlState& of(const FormDesign& design, std::string_view name) const {
        return loadedControl(dialogs.form(design), name);
    }
    const std::string& text(const FormDesign& form, std::string_view name) const {
        return of(form, name).caption;
    }

    ChartSettings settings;
    Dialogs dialogs;
    size_t scriptLength;
    std::vector<MenuChoice> choices;  // made on the main menu, in order
    int accepted = 0;                 // displays of the options form whose entries passed
};

// The whole text screen: its characters, the background and the text colour of every cell
// as hex digits, and the cursor.
inline std::string screenWithColours(const TextScreen& screen) {
    std::string out = screen.dumpText();
    for (const int shift : {4, 0}) {
        out += '\n';
        for (int row = 0; row < TextScreen::kRows; ++row) {
            for (int col = 0; col < TextScreen::kCols; ++col) {
                out += "0123456789ABCDEF"[(screen.at(row, col).attr >> shift) & 15];
            }
            out += '\n';
        }
    }
    char cursor[32];
    std::snprintf(cursor, sizeof cursor, "\ncursor %d %d\n", screen.cursorRow(),
                  screen.cursorCol());
    return out + cursor;
}

}  // namespace dji::test

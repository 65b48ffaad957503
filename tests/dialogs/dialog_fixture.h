#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "dialogs/dialog_forms.h"
#include "dialogs/forms.h"
#include "dialogs/main_loop.h"
#include "frontends/key_script.h"
#include "support/form_keys.h"
#include "support/program_machine.h"

namespace dji::test {

// The dates of the daily file the forms are tested against.
inline constexpr const char* kFirstDate = "19900102";
inline constexpr const char* kLastDate = "19951231";

// A program past start-up on a VGA machine: the daily file's dates are known and written
// into the bound labels; the forms run on the key script.
struct DialogMachine : ProgramMachine {
    explicit DialogMachine(std::string_view keys, MachineConfig config = {})
        : ProgramMachine(keys, std::move(config)), scriptLength(parseKeyScript(keys).size()) {
        program.startup.firstDate = kFirstDate;
        program.startup.lastDate = kLastDate;
        program.startup.vgaOk = machine.vga.present() ? 1 : 0;
        writeBoundDateLabels(program);
    }

    // The main loop, until the script is used up or an Exit button ends the program.
    void run() { EXPECT_THROW(runMainLoop(program), ProgramExit); }
    bool scriptUsedUp() const { return host.keysTaken() == scriptLength; }

    // The form on the screen, by name ("" for none).
    std::string_view formOnScreen() const {
        const Form* form = program.dialogs.forms.onScreen;
        return form == nullptr ? std::string_view() : form->definition->name;
    }
    std::string_view focus() const {
        const Form* form = program.dialogs.forms.onScreen;
        return form == nullptr || form->focus < 0 ? std::string_view()
                                                  : form->controls[form->focus].design->name;
    }
    bool loaded(const FormDefinition& form) { return findLoadedForm(program, form) != nullptr; }
    // A control of a form that must be loaded.
    const Control& of(const FormDefinition& form, std::string_view name) {
        const Form* loadedForm = findLoadedForm(program, form);
        if (loadedForm == nullptr) {
            ADD_FAILURE() << form.name << " is not loaded";
            return control(program, form, name);
        }
        return *loadedForm->find(name);
    }
    const std::string& text(const FormDefinition& form, std::string_view name) {
        return of(form, name).caption;
    }

    size_t scriptLength;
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

#pragma once
#include <cstdint>

#include "forms/form.h"

namespace dji {

class Machine;
struct Program;

// The forms and the values the dialogs share.
struct DialogState {
    explicit DialogState(Machine& machine);

    // The form made from `design`, one of the five below.
    Form& form(const FormDesign& design);

    int16_t menuChoice = 0;    // 1 bar chart, 2 point and figure: the options form's mode
    int16_t leaveOptions = 0;  // 1 after Back: the options form hands back to the main menu
    FormScreen screen;
    Form mainMenu;          // H1DJIM6
    Form options;           // H1DJIM1
    Form reversalAndDates;  // H1DJIM2
    Form reversal;          // H1DJIM3
    Form dates;             // H1DJIM4
};

// Attaches the event procedures of the five forms; the program's constructor calls it.
void attachDialogEvents(Program& program);

}  // namespace dji

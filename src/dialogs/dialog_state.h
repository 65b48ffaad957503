#pragma once
#include <cstdint>

#include "dialogs/correction_forms.h"
#include "dialogs/dialog_forms.h"
#include "forms/form.h"

namespace dji {

class Machine;

// The forms and the values the dialogs share.
struct DialogState {
    DialogState(Machine& machine, ChartSettings& settings);
    DialogState(const DialogState&) = delete;
    DialogState& operator=(const DialogState&) = delete;

    // The form made from `design`, one of the five below.
    const Form& form(const FormDesign& design) const;

    int16_t menuChoice = 0;  // 1 bar chart, 2 point and figure: the options form's mode
    FormScreen screen;
    MainMenu mainMenu;                // H1DJIM6
    OptionsForm options;              // H1DJIM1
    CorrectionForm reversalAndDates;  // H1DJIM2
    CorrectionForm reversal;          // H1DJIM3
    CorrectionForm dates;             // H1DJIM4
};

}  // namespace dji

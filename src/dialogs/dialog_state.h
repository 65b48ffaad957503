#pragma once
#include <cstdint>

#include "dialogs/forms.h"

namespace dji {

// The forms and the values the dialogs share.
struct DialogState {
    int16_t menuChoice = 0;    // 1 bar chart, 2 point and figure: the options form's mode
    int16_t leaveOptions = 0;  // 1 after Back: the options form hands back to the main menu
    int32_t dateBad = 0;       // 1 once checkDate found an impossible date
    FormSet forms;
};

}  // namespace dji

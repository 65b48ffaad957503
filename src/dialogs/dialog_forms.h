#pragma once
#include "dialogs/forms.h"

namespace dji {

// The forms of the program, each defined in its own unit with its layout and events.
extern const FormDefinition H1DJIM6;  // main menu
extern const FormDefinition H1DJIM1;  // chart options
extern const FormDefinition H1DJIM2;  // reversal percent and dates
extern const FormDefinition H1DJIM3;  // reversal percent
extern const FormDefinition H1DJIM4;  // dates

}  // namespace dji

#pragma once
// The keys a user types on the program's forms, by control name (forms/form_keys.h), each form
// followed as the program shows it: for the batch chart and the tests, so that no count of
// Tabs is written down anywhere else.
#include <string>

#include "dialogs/dialog_forms.h"
#include "forms/form_keys.h"

namespace dji {

// The main menu's keys that open the options form for `choice`: Tab from Exit, where the
// menu's focus starts, down to the chart kind's button, and Enter.
std::string menuKeys(MenuChoice choice);
// H1DJIM1 as the menu opens it for `choice`, with the controls that Load shows for the
// chart kind.
FormKeys optionsFormKeys(MenuChoice choice);
// What OK does to H1DJIM1 whatever its entries, and so where the keys go on from when the
// form comes back after the chart or from a correction form: the focus on the selected DATA
// TO BE USED option.
void afterOptionsOk(FormKeys& options);

// The main menu (H1DJIM6) and the correction forms (H1DJIM2, H1DJIM3, H1DJIM4) are shown as
// designed: FormKeys(design) follows them.

}  // namespace dji

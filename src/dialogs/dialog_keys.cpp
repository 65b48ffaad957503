/*
 * Replays the dialogs' focus moves on a FormKeys by running the same OptionsCode as the live form,
 * so the keys follow whatever that code shows, selects and focuses.
 */
#include "dialogs/dialog_keys.h"

namespace dji {

std::string menuKeys(MenuChoice choice) {
    FormKeys menu(H1DJIM6);
    menu.tabTo(choice == MenuChoice::bar ? "cmdGENERATECHARTBAR" : "cmdGENERATECHARTPF");
    return menu.enter().keys();
}

FormKeys optionsFormKeys(MenuChoice choice) {
    FormKeys options(H1DJIM1);
    OptionsCode(options.layout()).showControlsFor(options, choice);
    return options;
}

void afterOptionsOk(FormKeys& options) {
    OptionsCode(options.layout()).focusSelectedDataOption(options);
}

}  // namespace dji

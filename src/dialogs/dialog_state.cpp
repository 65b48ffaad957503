/*
 * Builds the five dialog forms on one shared screen and finds a form by its design.
 */
#include "dialogs/dialog_state.h"

#include <stdexcept>
#include <string>

namespace dji {

DialogState::DialogState(Machine& machine, ChartSettings& settings)
    : screen(machine),
      mainMenu(screen),
      options(screen, settings),
      reversalAndDates(screen, H1DJIM2, kCorrectionNames[kReversalAndDatesForm]),
      reversal(screen, H1DJIM3, kCorrectionNames[kReversalForm]),
      dates(screen, H1DJIM4, kCorrectionNames[kDatesForm]) {
    // The callback keeps this object's address, so the object must not move. It reads menuChoice
    // at each load: 1 passes true, 2 false.
    options.form.onLoad([this] {
        if (menuChoice == 1 || menuChoice == 2) options.showChartKind(menuChoice == 1);
    });
}

const Form& DialogState::form(const FormDesign& design) const {
    for (const Form* form :
         {&mainMenu.form, &options.form, &reversalAndDates.form, &reversal.form, &dates.form}) {
        // Compared by address: an equal copy of a design is not found.
        if (&form->layout().design() == &design) return *form;
    }
    throw std::logic_error("no dialog form has the design " + std::string(design.name));
}

}  // namespace dji

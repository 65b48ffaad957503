#include "dialogs/dialog_state.h"

#include <stdexcept>

#include "dialogs/dialog_forms.h"
#include "shell/program.h"

namespace dji {

DialogState::DialogState(Machine& machine)
    : screen(machine),
      mainMenu(screen, H1DJIM6),
      options(screen, H1DJIM1),
      reversalAndDates(screen, H1DJIM2),
      reversal(screen, H1DJIM3),
      dates(screen, H1DJIM4) {}

Form& DialogState::form(const FormDesign& design) {
    for (Form* form : {&mainMenu, &options, &reversalAndDates, &reversal, &dates}) {
        if (&form->layout().design() == &design) return *form;
    }
    throw std::logic_error("no dialog form has the design " + std::string(design.name));
}

void attachClicks(Program& program, Form& form, std::span<const DialogClick> clicks) {
    for (const DialogClick& click : clicks) {
        form.onClick(click.control, [&program, procedure = click.click] { procedure(program); });
    }
}

void attachDialogEvents(Program& program) {
    attachH1DJIM6(program);
    attachH1DJIM1(program);
    attachH1DJIM2(program);
    attachH1DJIM3(program);
    attachH1DJIM4(program);
}

void endProgram(Program&) { throw ProgramExit{}; }

}  // namespace dji

// H1DJIM2: asks again for the reversal percent and both dates, and hands a part that is
// still wrong to the form that asks for it alone, so a good entry is never asked for twice.
#include "dialogs/correction_forms.h"
#include "dialogs/dialog_forms.h"
#include "shell/program.h"

namespace dji {

namespace {

constexpr auto kLayout = correctionLayout<kReversalAndDatesForm>();

void okClick(Program& program) {
    Form& form = program.dialogs.reversalAndDates;
    const bool datesBad = badDates(program, form, "txtBEGINDATE2", "txtENDDATE2");
    const bool reversalBad = typedValue(program, form, "txtREVERSE2") <= 0;
    if (reversalBad && datesBad) {
        program.run.dateBad = 0;
        warn(program, form);
        emptyBoxes(program, form, {"txtREVERSE2", "txtBEGINDATE2", "txtENDDATE2"});
        return;
    }
    if (!reversalBad) copyToOptions(program, form, "txtREVERSE2", "txtREVERSE");
    if (!datesBad) {
        copyToOptions(program, form, "txtBEGINDATE2", "txtBEGINDATE");
        copyToOptions(program, form, "txtENDDATE2", "txtENDDATE");
    }
    program.run.dateBad = 0;
    form.unload();
    if (reversalBad) {
        program.dialogs.reversal.showModal();
    } else if (datesBad) {
        program.dialogs.dates.showModal();
    }
}

constexpr DialogClick kClicks[] = {
    {"cmdOK", okClick},
    {"cmdExit", endProgram},
};

}  // namespace

constinit const FormDesign H1DJIM2{"H1DJIM2",
                                   "USE TAB TO MOVE AND SELECT -- ENTER THE OK BUTTON TO RUN",
                                   kDarkGrey, kYellow, kLayout};

void attachH1DJIM2(Program& program) {
    attachClicks(program, program.dialogs.reversalAndDates, kClicks);
}

}  // namespace dji

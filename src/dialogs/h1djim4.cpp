// H1DJIM4: asks again for both dates.
#include "dialogs/correction_forms.h"
#include "dialogs/dialog_forms.h"
#include "shell/program.h"

namespace dji {

namespace {

constexpr auto kLayout = correctionLayout<kDatesForm>();

void okClick(Program& program) {
    Form& form = program.dialogs.dates;
    if (badDates(program, form, "txtBEGINDATE4", "txtENDDATE4")) {
        program.run.dateBad = 0;
        warn(program, form);
        emptyBoxes(program, form, {"txtBEGINDATE4", "txtENDDATE4"});
        return;
    }
    copyToOptions(program, form, "txtBEGINDATE4", "txtBEGINDATE");
    copyToOptions(program, form, "txtENDDATE4", "txtENDDATE");
    form.unload();
}

constexpr DialogClick kClicks[] = {
    {"cmdOK", okClick},
    {"cmdExit", endProgram},
};

}  // namespace

constinit const FormDesign H1DJIM4{"H1DJIM4", "", kDarkGrey, kYellow, kLayout};

void attachH1DJIM4(Program& program) { attachClicks(program, program.dialogs.dates, kClicks); }

}  // namespace dji

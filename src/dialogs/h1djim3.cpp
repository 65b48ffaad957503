// H1DJIM3: asks again for the reversal percent.
#include "dialogs/correction_forms.h"
#include "dialogs/dialog_forms.h"
#include "shell/program.h"

namespace dji {

namespace {

constexpr auto kLayout = correctionLayout<kReversalForm>();

void okClick(Program& program) {
    Form& form = program.dialogs.reversal;
    if (typedValue(program, form, "txtREVERSE3") <= 0) {
        warn(program, form);
        emptyBoxes(program, form, {"txtREVERSE3"});
        return;
    }
    copyToOptions(program, form, "txtREVERSE3", "txtREVERSE");
    form.unload();
}

constexpr DialogClick kClicks[] = {
    {"cmdOK", okClick},
    {"cmdExit", endProgram},
};

}  // namespace

constinit const FormDesign H1DJIM3{"H1DJIM3",
                                   "USE TAB TO MOVE AND SELECT -- ENTER THE OK BUTTON TO RUN",
                                   kDarkGrey, kYellow, kLayout};

void attachH1DJIM3(Program& program) { attachClicks(program, program.dialogs.reversal, kClicks); }

}  // namespace dji

// H1DJIM2: asks again for the reversal percent and both dates, and hands a part that is
// still wrong to the form that asks for it alone, so a good entry is never asked for twice.
#include "dialogs/correction_forms.h"
#include "dialogs/dialog_forms.h"
#include "shell/program.h"

namespace dji {

namespace {

constexpr auto kLayout = correctionLayout<kReversalAndDatesForm>();

void okClick(Program& program) {
    const bool datesBad = badDates(program, H1DJIM2, "txtBEGINDATE2", "txtENDDATE2");
    const bool reversalBad = typedValue(program, H1DJIM2, "txtREVERSE2") <= 0;
    if (reversalBad && datesBad) {
        program.dialogs.dateBad = 0;
        warn(program, H1DJIM2);
        emptyBoxes(program, H1DJIM2, {"txtREVERSE2", "txtBEGINDATE2", "txtENDDATE2"});
        return;
    }
    if (!reversalBad) copyToOptions(program, H1DJIM2, "txtREVERSE2", "txtREVERSE");
    if (!datesBad) {
        copyToOptions(program, H1DJIM2, "txtBEGINDATE2", "txtBEGINDATE");
        copyToOptions(program, H1DJIM2, "txtENDDATE2", "txtENDDATE");
    }
    program.dialogs.dateBad = 0;
    unloadForm(program, H1DJIM2);
    if (reversalBad) {
        showModal(program, H1DJIM3);
    } else if (datesBad) {
        showModal(program, H1DJIM4);
    }
}

constexpr ClickProcedure kClicks[] = {
    {"cmdOK", okClick},
    {"cmdExit", endProgram},
};

}  // namespace

constinit const FormDefinition H1DJIM2{
    "H1DJIM2", "USE TAB TO MOVE AND SELECT -- ENTER THE OK BUTTON TO RUN",
    kDarkGrey, kYellow,
    kLayout,   kClicks};

}  // namespace dji

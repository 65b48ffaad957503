// H1DJIM4: asks again for both dates.
#include "dialogs/correction_forms.h"
#include "dialogs/dialog_forms.h"
#include "shell/program.h"

namespace dji {

namespace {

constexpr auto kLayout = correctionLayout<kDatesForm>();

void okClick(Program& program) {
    // A refusal returns with the form still loaded, so it can be filled in again; the options form
    // gets nothing, even if just one of the two dates is bad.
    if (badDates(program, H1DJIM4, "txtBEGINDATE4", "txtENDDATE4")) {
        // Back to 0 before the next OK, so the mark of this attempt does not carry over.
        program.dialogs.dateBad = 0;
        warn(program, H1DJIM4);
        emptyBoxes(program, H1DJIM4, {"txtBEGINDATE4", "txtENDDATE4"});
        return;
    }
    // Both copies read this form's boxes, so they come before the unload.
    copyToOptions(program, H1DJIM4, "txtBEGINDATE4", "txtBEGINDATE");
    copyToOptions(program, H1DJIM4, "txtENDDATE4", "txtENDDATE");
    unloadForm(program, H1DJIM4);
}

constexpr ClickProcedure kClicks[] = {
    {"cmdOK", okClick},
    {"cmdExit", endProgram},
};

}  // namespace

constinit const FormDefinition H1DJIM4{"H1DJIM4", "", kDarkGrey, kYellow, kLayout, kClicks};

}  // namespace dji

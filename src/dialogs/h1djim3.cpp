// H1DJIM3: asks again for the reversal percent.
#include "dialogs/correction_forms.h"
#include "dialogs/dialog_forms.h"
#include "shell/program.h"

namespace dji {

namespace {

constexpr auto kLayout = correctionLayout<kReversalForm>();

void okClick(Program& program) {
    if (typedValue(program, H1DJIM3, "txtREVERSE3") <= 0) {
        warn(program, H1DJIM3);
        emptyBoxes(program, H1DJIM3, {"txtREVERSE3"});
        return;
    }
    copyToOptions(program, H1DJIM3, "txtREVERSE3", "txtREVERSE");
    unloadForm(program, H1DJIM3);
}

constexpr ClickProcedure kClicks[] = {
    {"cmdOK", okClick},
    {"cmdExit", endProgram},
};

}  // namespace

constinit const FormDefinition H1DJIM3{
    "H1DJIM3", "USE TAB TO MOVE AND SELECT -- ENTER THE OK BUTTON TO RUN",
    kDarkGrey, kYellow,
    kLayout,   kClicks};

}  // namespace dji

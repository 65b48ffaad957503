// H1DJIM3: asks again for the reversal percent.
#include "dialogs/correction_forms.h"
#include "dialogs/dialog_forms.h"

namespace dji {

namespace {

constexpr auto kLayout = correctionLayout<kReversalForm>();

}  // namespace

constinit const FormDesign H1DJIM3{"H1DJIM3",
                                   "USE TAB TO MOVE AND SELECT -- ENTER THE OK BUTTON TO RUN",
                                   kDarkGrey, kYellow, kLayout};

}  // namespace dji

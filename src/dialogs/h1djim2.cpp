// H1DJIM2: asks again for the reversal percent and both dates, and hands a part that is
// still wrong to the form that asks for it alone, so a good entry is never asked for twice.
#include "dialogs/correction_forms.h"
#include "dialogs/dialog_forms.h"

namespace dji {

namespace {

constexpr auto kLayout = correctionLayout<kReversalAndDatesForm>();

}  // namespace

constinit const FormDesign H1DJIM2{"H1DJIM2",
                                   "USE TAB TO MOVE AND SELECT -- ENTER THE OK BUTTON TO RUN",
                                   kDarkGrey, kYellow, kLayout};

}  // namespace dji

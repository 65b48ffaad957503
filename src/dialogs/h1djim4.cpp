// H1DJIM4: asks again for both dates.
#include "dialogs/correction_forms.h"
#include "dialogs/dialog_forms.h"

namespace dji {

namespace {

constexpr auto kLayout = correctionLayout<kDatesForm>();

}  // namespace

constinit const FormDesign H1DJIM4{"H1DJIM4", "", kDarkGrey, kYellow, kLayout};

}  // namespace dji

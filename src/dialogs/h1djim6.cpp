// H1DJIM6: the main menu.
#include "dialogs/dialog_forms.h"

namespace dji {

namespace {

using enum ControlKind;
using enum Visibility;

// Exit is first in the tab order, so the focus starts on it. The six labels are the black
// drop shadows of the three buttons.
// clang-format off
constexpr ControlLayout kLayout[] = {
    {"cmdGENERATECHARTBAR", Button, {}, 4, 13, 3, 54, " GENERATE BAR CHART ", kYellow, kBlack,
     Visible, 1},
    {"cmdGENERATECHARTPF", Button, {}, 9, 13, 3, 54, "GENERATE POINT AND FIGURE CHART", kYellow,
     kBlack, Visible, 2},
    {"cmdExit", Button, {}, 17, 50, 3, 23, " Exit ", kLightGrey, kBlack, Visible, 0},
    {"Label1", Label, {}, 7, 15, 1, 52, "", kBlack, kBlack},
    {"Label2", Label, {}, 5, 67, 3, 2, "", kBlack, kBlack},
    {"Label7", Label, {}, 12, 15, 1, 52, "", kBlack, kBlack},
    {"Label8", Label, {}, 10, 67, 3, 2, "", kBlack, kBlack},
    {"Label5", Label, {}, 20, 52, 1, 21, "", kBlack, kBlack},
    {"Label6", Label, {}, 18, 73, 3, 2, "", kBlack, kBlack},
};
// clang-format on

}  // namespace

constinit const FormDesign H1DJIM6{"H1DJIM6", "", kDarkGrey, kWhite, kLayout};

MainMenu::MainMenu(FormScreen& screen)
    : form(screen, H1DJIM6),
      bar(form.button("cmdGENERATECHARTBAR")),
      pointFigure(form.button("cmdGENERATECHARTPF")),
      exit(form.button("cmdExit")) {}

}  // namespace dji

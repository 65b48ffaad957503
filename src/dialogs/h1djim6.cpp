// H1DJIM6: the main menu. A chart kind runs the options form until its Back button is used;
// the main loop then shows the menu again.
#include "dialogs/dialog_forms.h"
#include "shell/program.h"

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

// Shows the options form again and again, until Back asks to return to the menu.
void runOptionsForm(Program& program) {
    for (;;) {
        program.dialogs.options.showModal();
        if (program.dialogs.leaveOptions == 1) {
            program.dialogs.leaveOptions = 0;
            return;
        }
    }
}

void chooseChart(Program& program, int16_t menuChoice) {
    program.dialogs.menuChoice = menuChoice;
    program.dialogs.mainMenu.unload();
    runOptionsForm(program);
}

constexpr DialogClick kClicks[] = {
    {"cmdGENERATECHARTBAR", [](Program& p) { chooseChart(p, 1); }},
    {"cmdGENERATECHARTPF", [](Program& p) { chooseChart(p, 2); }},
    {"cmdExit", endProgram},
};

}  // namespace

constinit const FormDesign H1DJIM6{"H1DJIM6", "", kDarkGrey, kWhite, kLayout};

void attachH1DJIM6(Program& program) { attachClicks(program, program.dialogs.mainMenu, kClicks); }

}  // namespace dji

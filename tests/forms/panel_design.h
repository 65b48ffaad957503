#pragma once
// The design the toolkit's tests share: a form with a button, a text box, a group of options
// with one of them hidden, a text box in a hidden frame and a second group.
#include "forms/layout.h"

namespace dji::test {

namespace panel_layout {

using enum ControlKind;
using enum Visibility;
using enum Selection;

inline constexpr ControlLayout kTable[] = {
    {"cmdGo", Button, {}, 2, 1, 3, 10, "Go", kYellow, kBlack, Visible, 0},
    {"txtName", TextBox, {}, 6, 1, 1, 6, "abc", kYellow, kBlack, Visible, 1},
    {"Group", Frame, {}, 8, 0, 6, 20, "", kDarkGrey, kBlack},
    {"optA", Option, "Group", 1, 1, 1, 10, "A", kYellow, kBlack, Visible, 2},
    {"optB", Option, "Group", 2, 1, 1, 10, "B", kYellow, kBlack, Hidden, 3},
    {"optC", Option, "Group", 3, 1, 1, 10, "C", kYellow, kBlack, Visible, 4, Selected},
    {"optD", Option, "Group", 4, 1, 1, 10, "D", kYellow, kBlack, Visible, 5},
    {"Closed", Frame, {}, 15, 0, 3, 20, "", kDarkGrey, kBlack, Hidden},
    {"txtInClosed", TextBox, "Closed", 1, 1, 1, 10, "", kYellow, kBlack, Visible, 6},
    {"Other", Frame, {}, 19, 0, 4, 20, "", kDarkGrey, kBlack},
    {"optX", Option, "Other", 1, 1, 1, 10, "X", kYellow, kBlack, Visible, 8, Selected},
    {"optY", Option, "Other", 2, 1, 1, 10, "Y", kYellow, kBlack, Visible, 7},
    {"lblNote", Label, {}, 2, 30, 1, 10, "note", kRed, kWhite},
    {"Label9", Label, {}, 5, 3, 1, 10, "", kBlack, kBlack},
    {"cmdHide", Button, {}, 2, 45, 3, 10, "Hide", kYellow, kBlack, Visible, 9},
};

}  // namespace panel_layout

inline constexpr auto& kPanelLayout = panel_layout::kTable;
inline constexpr FormDesign kPanel{"PANEL", "PANEL CAPTION", kDarkGrey, kWhite, kPanelLayout};

}  // namespace dji::test

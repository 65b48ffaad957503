// The layout tables of the program's forms hold together: names, containers, places, tab
// orders, selections and event procedures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>

#include "dialogs/dialog_forms.h"
#include "pc/text_screen.h"
#include "support/program_machine.h"

namespace dji {
namespace {

// The test loops over this table, so a form is checked by being listed here.
const FormDefinition* const kForms[] = {&H1DJIM6, &H1DJIM1, &H1DJIM2, &H1DJIM3, &H1DJIM4};

// Works on a copy, so names that differ in case alone compare equal. The lambda takes unsigned
// char because std::tolower is undefined for negative values other than EOF.
std::string lowered(std::string_view name) {
    std::string out(name);
    std::ranges::transform(out, out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool takesFocus(ControlKind kind) {
    return kind == ControlKind::Option || kind == ControlKind::TextBox ||
           kind == ControlKind::Button;
}

TEST(FormLayouts, HoldTogether) {
    for (const FormDefinition* definition : kForms) {
        SCOPED_TRACE(definition->name);
        test::ProgramMachine machine;
        const Form& form = loadForm(machine.program, *definition);  // containers resolve
        std::set<std::string> names;
        std::set<int> tabOrders;
        std::map<int, int> selectedInFrame;
        for (const Control& control : form.controls) {
            const ControlLayout& design = *control.design;
            SCOPED_TRACE(design.name);
            // insert returns false in second when the name is already in the set, which catches
            // Label1 beside label1.
            EXPECT_TRUE(names.insert(lowered(design.name)).second) << "name used twice";
            // These are places on the screen, counted from 0: a control one row high fits at row
            // kRows - 1, since kRows - 1 + 1 equals kRows.
            const int top = form.screenRow(control);
            const int left = form.screenColumn(control);
            EXPECT_GE(top, 0);
            EXPECT_GE(left, 0);
            EXPECT_LE(top + design.height, TextScreen::kRows);
            EXPECT_LE(left + design.width, TextScreen::kCols);
            // A negative container means the control sits directly on the form. Otherwise it is an
            // index into form.controls, and design.row and design.column count from the frame's
            // corner: height 1 at row 2 just fits a frame of height 3.
            if (control.container >= 0) {
                const ControlLayout& frame = *form.controls[control.container].design;
                EXPECT_LE(design.row + design.height, frame.height) << "outside its frame";
                EXPECT_LE(design.column + design.width, frame.width) << "outside its frame";
            }
            // The equality works both ways: a text box without a tab order fails, and so does a
            // label that has one.
            EXPECT_EQ(design.tabOrder != kNoTab, takesFocus(design.kind));
            if (design.tabOrder != kNoTab) {
                EXPECT_TRUE(tabOrders.insert(design.tabOrder).second) << "tab order used twice";
            }
            if (design.kind == ControlKind::Option) {
                EXPECT_GE(control.container, 0) << "an option outside a frame";
                if (control.selected) ++selectedInFrame[control.container];
            } else {
                EXPECT_FALSE(control.selected);
            }
            // One procedure with a matching name is enough. An option may go without one, but a
            // button may not.
            const bool hasClick =
                std::ranges::any_of(definition->clicks, [&](const ClickProcedure& click) {
                    return lowered(click.control) == lowered(design.name);
                });
            if (design.kind == ControlKind::Button) {
                EXPECT_TRUE(hasClick) << "a dead button";
            }
        }
        // No selection is allowed: such a frame never enters the map. The number printed on
        // failure is the frame's index in form.controls.
        for (const auto& [frame, count] : selectedInFrame) EXPECT_LE(count, 1) << frame;
        // The opposite direction from hasClick: a procedure must name a control that exists.
        // ASSERT is needed because the next check dereferences the pointer.
        for (const ClickProcedure& click : definition->clicks) {
            const Control* control = form.find(click.control);
            ASSERT_NE(control, nullptr) << click.control;
            EXPECT_TRUE(control->design->kind == ControlKind::Button ||
                        control->design->kind == ControlKind::Option)
                << click.control;
        }
    }
}

}  // namespace
}  // namespace dji

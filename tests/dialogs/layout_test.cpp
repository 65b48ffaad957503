// The layout tables of the program's forms hold together: names, containers, places, tab
// orders and selections.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>

#include "dialogs/dialog_forms.h"
#include "pc/text_screen.h"

namespace dji {
namespace {

const FormDesign* const kForms[] = {&H1DJIM6, &H1DJIM1, &H1DJIM2, &H1DJIM3, &H1DJIM4};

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
    for (const FormDesign* design : kForms) {
        SCOPED_TRACE(design->name);
        const FormLayout layout(*design);  // containers resolve
        std::set<std::string> names;
        std::set<int> tabOrders;
        std::map<int, int> selectedInFrame;
        for (size_t i = 0; i < layout.size(); ++i) {
            const ControlLayout& control = layout[i];
            SCOPED_TRACE(control.name);
            EXPECT_TRUE(names.insert(lowered(control.name)).second) << "name used twice";
            const int top = layout.screenRow(i);
            const int left = layout.screenColumn(i);
            EXPECT_GE(top, 0);
            EXPECT_GE(left, 0);
            EXPECT_LE(top + control.height, TextScreen::kRows);
            EXPECT_LE(left + control.width, TextScreen::kCols);
            const int frame = layout.container(i);
            if (frame >= 0) {
                const ControlLayout& container = layout[static_cast<size_t>(frame)];
                EXPECT_LE(control.row + control.height, container.height) << "outside its frame";
                EXPECT_LE(control.column + control.width, container.width) << "outside its frame";
            }
            EXPECT_EQ(control.tabOrder != kNoTab, takesFocus(control.kind));
            if (control.tabOrder != kNoTab) {
                EXPECT_TRUE(tabOrders.insert(control.tabOrder).second) << "tab order used twice";
            }
            if (control.kind == ControlKind::Option) {
                EXPECT_GE(frame, 0) << "an option outside a frame";
                if (control.selection == Selection::Selected) ++selectedInFrame[frame];
            } else {
                EXPECT_EQ(control.selection, Selection::None);
            }
        }
        for (const auto& [frame, count] : selectedInFrame) EXPECT_LE(count, 1) << frame;
    }
}

}  // namespace
}  // namespace dji

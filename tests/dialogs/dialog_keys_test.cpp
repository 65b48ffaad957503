// The keys of the program's forms by control name, against the forms as the program shows
// them.
#include "dialogs/dialog_keys.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "dialog_fixture.h"

namespace dji {
namespace {

using test::DialogMachine;

// The options form's tab stops on the bar form: the Screen, speed, printer and data groups,
// the two dates, the chart type and lines-per-inch groups, OK, Exit and Back. The
// point-and-figure form has the reversal box after the data group and only PF in the chart
// type group.
TEST(DialogKeys, FollowTheFormsAsTheProgramShowsThem) {
    struct Row {
        const char* what;
        std::function<std::string()> keys;
        const char* script;
    };
    const auto bar = [] { return optionsFormKeys(MenuChoice::bar); };
    const auto pointFigure = [] { return optionsFormKeys(MenuChoice::pointFigure); };
    const Row rows[] = {
        {"the menu's bar chart", [] { return menuKeys(MenuChoice::bar); }, "{Tab}{Enter}"},
        {"the menu's point and figure chart", [] { return menuKeys(MenuChoice::pointFigure); },
         "{Tab}{Tab}{Enter}"},
        {"the bar form passes the hidden reversal box",
         [&] { return bar().focus("txtBEGINDATE").keys(); }, "{Tab}{Tab}{Tab}{Tab}"},
        {"the point-and-figure form stops at it",
         [&] { return pointFigure().focus("txtREVERSE").keys(); }, "{Tab}{Tab}{Tab}{Tab}"},
        {"and has one stop more before the dates",
         [&] { return pointFigure().focus("TXTBEGINDATE").keys(); }, "{Tab}{Tab}{Tab}{Tab}{Tab}"},
        {"OK is nearer by BackTab", [&] { return bar().press("cmdOK").keys(); },
         "{BackTab}{BackTab}{BackTab}{Enter}"},
        {"on both forms", [&] { return pointFigure().press("cmdOK").keys(); },
         "{BackTab}{BackTab}{BackTab}{Enter}"},
        {"Back wraps to the last stop", [&] { return bar().press("cmdBack").keys(); },
         "{BackTab}{Enter}"},
        {"a group is one stop", [&] { return bar().choose("optBARmonth").keys(); },
         "{BackTab}{BackTab}{BackTab}{BackTab}{BackTab}{Down}{Down}"},
        {"Down wraps past the hidden High and Low", [&] { return bar().choose("optClose").keys(); },
         "{Tab}{Tab}{Tab}{Down}"},
        {"and Up passes them", [&] { return bar().chooseUp("optClose").keys(); },
         "{Tab}{Tab}{Tab}{Up}{Up}"},
        {"the point-and-figure chart type is selected",
         [&] { return pointFigure().choose("optPF").keys(); },
         "{BackTab}{BackTab}{BackTab}{BackTab}{BackTab}"},
        {"lines per inch wrap", [&] { return pointFigure().choose("optLperinch6").keys(); },
         "{BackTab}{BackTab}{BackTab}{BackTab}{Down}"},
        {"OK leaves the focus on the selected data option",
         [&] {
             FormKeys options = bar();
             options.choose("optHL").press("cmdOK");
             afterOptionsOk(options);
             return options.press("cmdBack").keys();
         },
         "{Tab}{Tab}{Tab}{Down}{Down}{Tab}{Tab}{Tab}{Tab}{Tab}{Enter}"
         "{BackTab}{BackTab}{BackTab}{BackTab}{Enter}"},
        {"a correction form starts on its first box",
         [] { return FormKeys(H1DJIM4).press("cmdExit").keys(); }, "{BackTab}{Enter}"},
        {"the reversal form has one box",
         [] { return FormKeys(H1DJIM3).type("2").press("cmdOK").keys(); }, "2{Tab}{Enter}"},
    };
    for (const Row& row : rows) EXPECT_EQ(row.keys(), row.script) << row.what;
}

TEST(DialogKeys, AControlTheFormDoesNotShowIsAProgramError) {
    struct Row {
        MenuChoice choice;
        std::function<void(FormKeys&)> keys;
        const char* message;
    };
    const Row rows[] = {
        {MenuChoice::bar, [](FormKeys& k) { k.focus("txtREVERSE"); },
         "control txtREVERSE of form H1DJIM1 cannot get the focus: it is hidden or takes none"},
        {MenuChoice::pointFigure, [](FormKeys& k) { k.choose("optBARday"); },
         "control optBARday of form H1DJIM1 is hidden: no key selects it"},
        {MenuChoice::bar, [](FormKeys& k) { k.choose("optHigh"); },
         "control optHigh of form H1DJIM1 is hidden: no key selects it"},
        {MenuChoice::bar, [](FormKeys& k) { k.focus("txtBeginDat"); },
         "form H1DJIM1 has no control txtBeginDat"},
    };
    for (const Row& row : rows) {
        FormKeys keys = optionsFormKeys(row.choice);
        try {
            row.keys(keys);
            ADD_FAILURE() << "no error: " << row.message;
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), row.message);
        }
    }
}

// Shown itself and in a frame that is shown, on the options form on the screen.
bool shownOnForm(const Form& form, size_t index) {
    const int frame = form.layout().container(index);
    return form.state()->controls[index].visible &&
           (frame < 0 || shownOnForm(form, static_cast<size_t>(frame)));
}

// Every control of the options form, in each chart kind's mode: where the keys say they
// cannot reach it, the form does not show it; elsewhere the keys, typed on the dialogs
// through the main menu, put the focus where they say and select what they choose.
TEST(DialogKeys, ReachEveryControlTheOptionsFormShowsAndNoOther) {
    for (const MenuChoice choice : {MenuChoice::bar, MenuChoice::pointFigure}) {
        DialogMachine opened(menuKeys(choice));
        opened.run();
        const Form& shown = opened.dialogs.form(H1DJIM1);
        const FormLayout& layout = shown.layout();
        for (size_t i = 0; i < layout.size(); ++i) {
            const ControlLayout& control = layout[i];
            SCOPED_TRACE(std::string(control.name) + (choice == MenuChoice::bar ? " bar" : " pf"));
            if (control.kind == ControlKind::Label || control.kind == ControlKind::Frame) continue;
            FormKeys keys = optionsFormKeys(choice);
            try {
                if (control.kind == ControlKind::Option) {
                    keys.choose(control.name);
                } else {
                    keys.focus(control.name);
                }
            } catch (const std::logic_error&) {
                EXPECT_FALSE(shownOnForm(shown, i));
                continue;
            }
            EXPECT_TRUE(shownOnForm(shown, i));
            EXPECT_EQ(keys.focused(), control.name);
            DialogMachine machine(menuKeys(choice) + keys.keys());
            machine.run();
            ASSERT_TRUE(machine.scriptUsedUp());
            EXPECT_EQ(machine.formOnScreen(), "H1DJIM1");
            EXPECT_EQ(machine.focus(), control.name);
            if (control.kind == ControlKind::Option) {
                EXPECT_TRUE(machine.of(H1DJIM1, control.name).selected);
            }
        }
    }
}

}  // namespace
}  // namespace dji

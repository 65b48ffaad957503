/*
 * Tests the key scripts that FormKeys builds from steps such as focus, choose, type and press, all
 * on the panel kPanel. A row of the main table is checked twice: the script and focus are compared
 * with written-out values, then the script is played into a real Form, which must end with the
 * same focus and selected options. The other tests cover taking the keys in portions and the exact
 * messages for steps that no key can carry out.
 */
#include "forms/form_keys.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "host/key_script.h"
#include "panel_design.h"
#include "support/test_machine.h"

namespace dji {
namespace {

using test::kPanel;

// What the form's code does before the keys, on the form or on the keys that follow it.
using Start = std::function<void(LiveControls&, const FormLayout&)>;

// For rows that start from the panel's own state, with the focus on cmdGo and "abc" in txtName.
void asDesigned(LiveControls&, const FormLayout&) {}

// The panel's tab stops: cmdGo (where the focus starts), txtName, the group in Group (its
// selected option optC), the group in Other (optX) and cmdHide; optB and the frame Closed
// are hidden.
TEST(FormKeys, FindTheKeysThatMoveTheFocusAndSelectAsTheFormTakesThem) {
    // The name is looked up only when the start runs, because each start runs twice, on the
    // FormKeys and on the Form, each with its own layout.
    const auto focusAt = [](const char* name) {
        return [name](LiveControls& form, const FormLayout& layout) {
            form.setFocus(ControlHandle::named(layout, name));
        };
    };
    const auto hidden = [](const char* name) {
        return [name](LiveControls& form, const FormLayout& layout) {
            form.setVisible(ControlHandle::named(layout, name), false);
        };
    };
    struct Row {
        const char* what;
        Start start;
        std::function<void(FormKeys&)> keys;
        const char* script;
        const char* focus;         // afterwards
        // Rows that type nothing leave this out and so check that the text did not change.
        const char* text = "abc";  // of txtName
    };
    // The stops form a ring: cmdGo, txtName, Group, Other, cmdHide. focus() takes the shorter way
    // round: Other is three Tabs or two BackTabs from cmdGo, so BackTab is used. With cmdHide
    // hidden, Group is two steps away either way, and Tab wins the tie. Within Group, Down goes
    // from optC to optD and then to optA, and Up from optC goes to optA, since the hidden optB is
    // passed over.
    const Row rows[] = {
        {"the next stop", asDesigned, [](FormKeys& k) { k.focus("txtName"); }, "{Tab}", "txtName"},
        {"BackTab when it is shorter, wrapping", asDesigned,
         [](FormKeys& k) { k.focus("cmdHide"); }, "{BackTab}", "cmdHide"},
        {"Tab wrapping", focusAt("cmdHide"), [](FormKeys& k) { k.focus("cmdGo"); }, "{Tab}",
         "cmdGo"},
        {"a frame names its group", asDesigned, [](FormKeys& k) { k.focus("Other"); },
         "{BackTab}{BackTab}", "optX"},
        {"an option names its group, which lands on the selected one", asDesigned,
         [](FormKeys& k) { k.focus("optA"); }, "{Tab}{Tab}", "optC"},
        {"no key to where the focus is", asDesigned, [](FormKeys& k) { k.focus("CMDGO"); }, "",
         "cmdGo"},
        {"no key inside the group", focusAt("optD"), [](FormKeys& k) { k.focus("optA"); }, "",
         "optD"},
        {"Tab on a tie, the hidden stop passed", hidden("cmdHide"),
         [](FormKeys& k) { k.focus("Group"); }, "{Tab}{Tab}", "optC"},
        {"a control hidden by the code is passed", hidden("txtName"),
         [](FormKeys& k) { k.focus("Group"); }, "{Tab}", "optC"},
        {"Tab alone", asDesigned, [](FormKeys& k) { k.tabTo("cmdHide"); }, "{Tab}{Tab}{Tab}{Tab}",
         "cmdHide"},
        {"BackTab alone", asDesigned, [](FormKeys& k) { k.backTabTo("txtName"); },
         "{BackTab}{BackTab}{BackTab}{BackTab}", "txtName"},
        {"Down from the selected option", asDesigned, [](FormKeys& k) { k.choose("optD"); },
         "{Tab}{Tab}{Down}", "optD"},
        {"Down wraps over the hidden option", asDesigned, [](FormKeys& k) { k.choose("optA"); },
         "{Tab}{Tab}{Down}{Down}", "optA"},
        {"Up", asDesigned, [](FormKeys& k) { k.chooseUp("optA"); }, "{Tab}{Tab}{Up}", "optA"},
        {"the selected option needs the focus only", asDesigned,
         [](FormKeys& k) { k.choose("optC"); }, "{Tab}{Tab}", "optC"},
        {"the arrows step from the focused option", focusAt("optD"),
         [](FormKeys& k) { k.choose("optA"); }, "{Down}", "optA"},
        {"Down in the tab order of the group, wrapping", asDesigned,
         [](FormKeys& k) { k.choose("optY"); }, "{BackTab}{BackTab}{Down}", "optY"},
        {"typing at the cursor, a brace doubled", asDesigned,
         [](FormKeys& k) { k.focus("txtName").type("x{y}"); }, "{Tab}x{{y}", "txtName", "abcx{y}"},
        {"a button pressed", asDesigned, [](FormKeys& k) { k.press("cmdHide"); },
         "{BackTab}{Enter}", "cmdHide"},
        {"Enter on the focused button", asDesigned, [](FormKeys& k) { k.tabTo("cmdHide").enter(); },
         "{Tab}{Tab}{Tab}{Tab}{Enter}", "cmdHide"},
        {"one step after another", asDesigned,
         [](FormKeys& k) {
             // Each step counts from where the last one ended: two Tabs and Down select optD, one
             // BackTab returns to txtName, two Tabs and Down select optY, and two more Tabs go
             // through cmdHide round to cmdGo.
             k.choose("optD").focus("txtName").type("1").choose("optY").press("cmdGo");
         },
         "{Tab}{Tab}{Down}{BackTab}1{Tab}{Tab}{Down}{Tab}{Tab}{Enter}", "cmdGo", "abc1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FormKeys keys(kPanel);
        // The start must come before the steps, since they work out their keys from the current
        // focus, selection and visibility.
        row.start(keys, keys.layout());
        row.keys(keys);
        EXPECT_EQ(keys.keys(), row.script);
        EXPECT_EQ(keys.focused(), row.focus);

        // The form itself, given the same start and the keys, ends where the keys say.
        test::TestMachine machine;
        FormScreen screen(machine.machine);
        Form form(screen, kPanel);
        form.load();
        // The same start as above, after load() and before the first key, so that both sides set
        // out from one state.
        row.start(form, form.layout());
        form.draw();
        // The script is parsed back into single keys, which also checks its escapes: "x{{y}" has
        // to arrive in the text box as x{y}.
        for (const ScriptKey& key : parseKeyScript(keys.keys())) form.handleInput(key.key);
        form.draw();
        // The form's state holds the focus as an index into its layout, so the names are compared.
        EXPECT_EQ(form.layout()[static_cast<size_t>(form.state()->focus)].name, keys.focused());
        // The visible options of both groups. A selection that moved in the wrong group would show
        // here even when the focus agrees.
        for (const char* option : {"optA", "optC", "optD", "optX", "optY"}) {
            const OptionHandle handle = form.option(option);
            EXPECT_EQ(form.selected(handle), keys.selected(handle)) << option;
        }
        // The text is checked on the real form only, against the row's own value.
        EXPECT_EQ(form.text(form.textBox("txtName")), row.text);
    }
}

// takeKeys() empties the script but keeps the focus. After the first call the focus is on txtName,
// so pressing cmdGo takes a BackTab before Enter; from a focus set back to cmdGo, Enter alone
// would do.
TEST(FormKeys, KeysTakenStartAgainWhereTheFocusIs) {
    FormKeys keys(kPanel);
    EXPECT_EQ(keys.focus("txtName").takeKeys(), "{Tab}");
    EXPECT_EQ(keys.keys(), "");
    EXPECT_EQ(keys.press("cmdGo").takeKeys(), "{BackTab}{Enter}");
}

// Each row makes one step that cannot be done, some after a step that can, and expects a
// std::logic_error that names the form and, where one is involved, the control.
TEST(FormKeys, AControlNoKeyReachesIsAProgramError) {
    struct Row {
        std::function<void(FormKeys&)> keys;
        const char* message;
    };
    const Row rows[] = {
        {[](FormKeys& k) { k.focus("cmdStop"); }, "form PANEL has no control cmdStop"},
        {[](FormKeys& k) { k.focus("lblNote"); },
         "control lblNote of form PANEL cannot get the focus: it is hidden or takes none"},
        {[](FormKeys& k) { k.focus("optB"); },
         "control optB of form PANEL cannot get the focus: it is hidden or takes none"},
        {[](FormKeys& k) { k.tabTo("txtInClosed"); },
         "control txtInClosed of form PANEL cannot get the focus: it is hidden or takes none"},
        {[](FormKeys& k) { k.choose("optB"); },
         "control optB of form PANEL is hidden: no key selects it"},
        {[](FormKeys& k) { k.choose("txtName"); },
         "control txtName of form PANEL is a text box, not an option button"},
        {[](FormKeys& k) { k.press("optA"); },
         "control optA of form PANEL is an option button, not a command button"},
        {[](FormKeys& k) { k.type("x"); },
         "\"x\" typed on form PANEL where no text box has the focus"},
        {[](FormKeys& k) { k.focus("txtName").type("a\tb"); },
         "\"a\tb\" typed on control txtName of form PANEL holds a character that a key script "
         "cannot type there"},
        {[](FormKeys& k) {
             // setFocus moves the focus without writing a key. type() goes by that focus, so the
             // message names txtName and does not say that no text box has the focus.
             k.setFocus(ControlHandle::named(k.layout(), "txtName"));
             k.type("#1");
         },
         "\"#1\" typed on control txtName of form PANEL holds a character that a key script "
         "cannot type there"},
        {[](FormKeys& k) { k.focus("optA").enter(); },
         "Enter pressed on form PANEL where no command button has the focus"},
    };
    for (const Row& row : rows) {
        // A new object for each row, so a step that failed halfway cannot affect the next one.
        FormKeys keys(kPanel);
        try {
            row.keys(keys);
            // Reached only when nothing was thrown. It records the failure without leaving the
            // loop, so the remaining rows still run.
            ADD_FAILURE() << "no error: " << row.message;
        } catch (const std::logic_error& error) {
            // Compares the characters, not the pointers, so a changed wording of a message has to
            // be changed in the table as well.
            EXPECT_STREQ(error.what(), row.message);
        }
    }
}

}  // namespace
}  // namespace dji

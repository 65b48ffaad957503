/*
 * Tests the form engine with a panel of buttons, text boxes and option groups, and with two small
 * forms that show each other. Click and Load procedures append to the shared events list, so a
 * test can check which ran and in what order; the list must be cleared before it is used. Most
 * tests load a form and pass keys straight to handleKey. Others call showModal, which takes keys
 * from the machine's script and throws ProgramExit once that is used up, leaving the form on the
 * screen for inspection.
 */
#include "dialogs/forms.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "frontends/key_script.h"
#include "support/program_machine.h"

namespace dji {
namespace {

using test::ProgramMachine;
using enum ControlKind;
using enum Visibility;
using enum Selection;

// What the event procedures of the test forms did, in order.
std::vector<std::string> events;

void clickGo(Program&) { events.push_back("cmdGo"); }
void clickA(Program&) { events.push_back("optA"); }
void clickC(Program&) { events.push_back("optC"); }
void clickD(Program&) { events.push_back("optD"); }
void clickX(Program&) { events.push_back("optX"); }
// Declared ahead because the procedure and the form refer to each other: the click table of kPanel
// names clickHide, and clickHide hides kPanel.
void clickHide(Program& program);
void loadPanel(Program&) { events.push_back("Load"); }

// A form with a button, a text box, a group of options with one of them hidden, a text box
// in a hidden frame and a second group.
constexpr ControlLayout kPanelLayout[] = {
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
// optB and optY have no entry, so a Click on them would leave no event.
constexpr ClickProcedure kPanelClicks[] = {
    {"cmdGo", clickGo}, {"optA", clickA}, {"optC", clickC},
    {"optD", clickD},   {"optX", clickX}, {"cmdHide", clickHide},
};
constinit const FormDefinition kPanel{"PANEL",      "PANEL CAPTION", kDarkGrey, kWhite,
                                      kPanelLayout, kPanelClicks,    loadPanel};

void clickHide(Program& program) {
    events.push_back("cmdHide");
    hideForm(program, kPanel);
}

// A focus of -1 means that no control holds it, and gives an empty name.
std::string focused(const Form& form) {
    return form.focus < 0 ? "" : std::string(form.controls[form.focus].design->name);
}

// Keys go directly to the form and not through the machine's script, so a test can type without
// starting a modal wait that would end in ProgramExit.
void type(Program& program, Form& form, std::string_view script) {
    for (const ScriptKey& key : parseKeyScript(script)) handleKey(program, form, key.key);
}

// The machine is built without a key script, so a modal display in these tests stops at its first
// wait. The events list outlives the fixture, which is why SetUp clears it.
class FormsTest : public ::testing::Test {
protected:
    void SetUp() override { events.clear(); }
    ProgramMachine machine;
    Program& program = machine.program;
};

TEST_F(FormsTest, TabMovesAlongTheTabOrderOverTheVisibleStops) {
    Form& form = loadForm(program, kPanel);
    events.clear();
    // The second group's stop is at optY (tab order 7), where the focus lands on optX, its
    // selected option; the hidden option and the text box in the hidden frame are passed.
    const std::vector<std::string> forward{"txtName", "optC", "optX", "cmdHide", "cmdGo"};
    // A form that has only been loaded takes its first key as if cmdGo, the first stop, had the
    // focus, so the first Tab reaches txtName. An option group is a single stop, and the order
    // wraps from cmdHide back to cmdGo.
    for (const std::string& expected : forward) {
        type(program, form, "{Tab}");
        EXPECT_EQ(focused(form), expected);
    }
    const std::vector<std::string> backward{"cmdHide", "optX", "optC", "txtName", "cmdGo"};
    for (const std::string& expected : backward) {
        type(program, form, "{BackTab}");
        EXPECT_EQ(focused(form), expected);
    }
    // A group without its selected option showing lands on its first visible option.
    form.find("optC")->visible = false;
    // The focus is back on cmdGo here. The first Tab reaches txtName and the second the group,
    // where the selected optC is now hidden.
    type(program, form, "{Tab}{Tab}");
    EXPECT_EQ(focused(form), "optA");
    EXPECT_TRUE(events.empty()) << "moving the focus ran a Click";
}

TEST_F(FormsTest, ArrowsSelectTheVisibleOptionsOfTheGroupWrappingAndClick) {
    Form& form = loadForm(program, kPanel);
    events.clear();
    setFocus(program, kPanel, "optc");
    // Down and Right go forward, Up and Left go back. The visible ring is optA, optC, optD: Right
    // from optD wraps to optA, Up from optA wraps to optD, and Up from optC passes the hidden optB
    // to reach optA.
    const std::vector<std::pair<std::string, std::string>> steps{
        {"{Down}", "optD"}, {"{Right}", "optA"}, {"{Up}", "optD"},
        {"{Left}", "optC"}, {"{Up}", "optA"},    {"{Left}", "optD"},
    };
    for (const auto& [key, expected] : steps) {
        type(program, form, key);
        EXPECT_EQ(focused(form), expected) << key;
        for (const char* name : {"optA", "optB", "optC", "optD"}) {
            EXPECT_EQ(form.find(name)->selected, expected == name) << key << " " << name;
        }
        EXPECT_EQ(events.back(), expected) << key;
    }
    // Six arrow keys give six Clicks; setFocus before them adds none.
    EXPECT_EQ(events.size(), steps.size());
    EXPECT_TRUE(form.find("optX")->selected) << "another frame's selection changed";
}

TEST_F(FormsTest, TextBoxEditing) {
    struct Row {
        const char* keys;
        const char* text;
        size_t cursor;
    };
    // Each row starts from abc with the cursor at 3. Two Lefts put it at 1, so x goes in after the
    // a and the cursor moves to 2. At either end further moves stay put: the fourth Left remains
    // at 0, where Backspace removes nothing. The text may outgrow the six cells of the box, as abc
    // 1/2 does with seven characters.
    const Row rows[] = {
        {"d", "abcd", 4},
        {"{Left}{Left}x", "axbc", 2},
        {"{Home}x", "xabc", 1},
        {"{Home}{End}x", "abcx", 4},
        {"{Backspace}", "ab", 2},
        {"{Left}{Left}{Left}{Left}{Backspace}", "abc", 0},
        {"{Home}{Delete}", "bc", 0},
        {"{Delete}", "abc", 3},
        {"{Right}{Left}{Delete}", "ab", 2},
        {"{Space}1/2", "abc 1/2", 7},
        {"{Up}{Down}{Esc}{Enter}", "abc", 3},
    };
    for (const Row& row : rows) {
        // Reloading puts abc back for every row. In the first round nothing is loaded yet, and
        // unloading is harmless then.
        unloadForm(program, kPanel);
        Form& form = loadForm(program, kPanel);
        type(program, form, "{Tab}");
        ASSERT_EQ(focused(form), "txtName");
        EXPECT_EQ(form.cursor, 3u) << "the cursor starts at the end";
        type(program, form, row.keys);
        EXPECT_EQ(form.find("txtName")->caption, row.text) << row.keys;
        EXPECT_EQ(form.cursor, row.cursor) << row.keys;
    }
}

TEST_F(FormsTest, EnterClicksOnlyACommandButtonAndEscapeDoesNothing) {
    Form& form = loadForm(program, kPanel);
    type(program, form, "{Esc}{Enter}");
    EXPECT_EQ(events, (std::vector<std::string>{"Load", "cmdGo"}));
    // The two Tabs lead from cmdGo over txtName to optC, where Enter must not click; the count
    // stays at the two events of the first step.
    type(program, form, "{Tab}{Tab}{Enter}{Esc}");
    EXPECT_EQ(focused(form), "optC");
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(FormsTest, FirstDisplayClicksEverySelectedOptionOnceUntilReloaded) {
    // The key script is empty, so every display ends the program at its first wait.
    EXPECT_THROW(showModal(program, kPanel), ProgramExit);
    // Load runs before the Clicks. optC and optX are the options that the design selects, one in
    // each visible group.
    EXPECT_EQ(events, (std::vector<std::string>{"Load", "optC", "optX"}));
    EXPECT_THROW(showModal(program, kPanel), ProgramExit);
    EXPECT_EQ(events.size(), 3u) << "a second display ran Clicks";
    unloadForm(program, kPanel);
    EXPECT_THROW(showModal(program, kPanel), ProgramExit);
    EXPECT_EQ(events, (std::vector<std::string>{"Load", "optC", "optX", "Load", "optC", "optX"}));
}

TEST_F(FormsTest, UnloadBringsBackTheDesignAndKeepsABoundCaption) {
    // The binding belongs to the form's definition rather than to its loaded copy, so it has to
    // outlast the unload below. Its name is in capitals to show that case is ignored here too.
    bindCaption(program, kPanel, "LBLNOTE", "bound");
    // The form is already loaded, so this returns the same copy and runs no second Load.
    Form& form = loadForm(program, kPanel);
    EXPECT_EQ(events, (std::vector<std::string>{"Load"})) << "bindCaption loads the form";
    form.find("txtName")->caption = "typed";
    // Selecting optA takes the selection away from optC, and the reload has to undo both.
    selectOption(program, kPanel, "optA");
    form.find("optD")->visible = false;
    form.find("Closed")->visible = true;
    EXPECT_FALSE(form.find("optC")->selected);

    unloadForm(program, kPanel);
    EXPECT_EQ(findLoadedForm(program, kPanel), nullptr);
    EXPECT_EQ(control(program, kPanel, "txtName").caption, "abc") << "implicit load";
    // Looked up afresh, since the unload ended the copy that the earlier reference names. The
    // lookup cannot be null, as control has just loaded the form.
    const Form& reloaded = *findLoadedForm(program, kPanel);
    EXPECT_TRUE(reloaded.find("optC")->selected);
    EXPECT_FALSE(reloaded.find("optA")->selected);
    EXPECT_TRUE(reloaded.find("optD")->visible);
    EXPECT_FALSE(reloaded.find("Closed")->visible);
    EXPECT_EQ(reloaded.focus, -1);
    EXPECT_FALSE(reloaded.displayed);
    EXPECT_EQ(reloaded.find("lblNote")->caption, "bound");
}

TEST_F(FormsTest, ControlsAreFoundWithoutRegardToCase) {
    EXPECT_EQ(&control(program, kPanel, "TXTNAME"), &control(program, kPanel, "txtName"));
    EXPECT_EQ(&control(program, kPanel, "txtname"), loadForm(program, kPanel).find("TxtName"));
    // A name has to match in full. For an unknown one find returns null, while control throws, so
    // its callers get a valid reference or an exception.
    EXPECT_EQ(loadForm(program, kPanel).find("txtNam"), nullptr);
    EXPECT_THROW(control(program, kPanel, "nothing"), std::logic_error);
}

// Two forms whose procedures show each other, as the options form and its correction
// forms do.
constexpr ControlLayout kButtonLayout[] = {
    {"cmdGo", Button, {}, 2, 1, 3, 10, "Go", kYellow, kBlack, Visible, 0},
};
// Both procedures are declared first because each is named in a click table, and the forms built
// on those tables are in turn named in the procedures.
void outerGo(Program& program);
void innerGo(Program& program);
constexpr ClickProcedure kOuterClicks[] = {{"cmdGo", outerGo}};
constexpr ClickProcedure kInnerClicks[] = {{"cmdGo", innerGo}};
constinit const FormDefinition kOuter{"OUTER", "", kDarkGrey, kWhite, kButtonLayout, kOuterClicks};
constinit const FormDefinition kInner{"INNER", "", kDarkGrey, kWhite, kButtonLayout, kInnerClicks};

// Tells the first click on the outer form from the second; the test resets it to 0.
int outerClicks = 0;

// The first click hides the outer form, runs the inner one to its end and then shows the outer
// form again from within its own Click. The second click arrives during that nested display and
// only hides the form, so the nested showModal returns here and the last event is written.
void outerGo(Program& program) {
    if (++outerClicks > 1) {
        events.push_back("outer hides");
        hideForm(program, kOuter);
        return;
    }
    hideForm(program, kOuter);
    showModal(program, kInner);
    events.push_back("outer after inner, depth " +
                     std::to_string(program.dialogs.forms.modalDepth));
    showModal(program, kOuter);
    events.push_back("outer after outer");
}

// The depth is 2 because the outer showModal has not returned, although its form is hidden.
// Unloading a form ends its modal display just as hiding does.
void innerGo(Program& program) {
    events.push_back("inner, depth " + std::to_string(program.dialogs.forms.modalDepth));
    unloadForm(program, kInner);
}

TEST(FormsNesting, HidingAModalFormReturnsToTheProcedureThatShowedIt) {
    events.clear();
    outerClicks = 0;
    // One Enter for each display: the outer form, the inner form and the outer form again. A
    // fourth display would find the script used up and throw.
    ProgramMachine machine("{Enter}{Enter}{Enter}");
    showModal(machine.program, kOuter);
    EXPECT_EQ(events, (std::vector<std::string>{"inner, depth 2", "outer after inner, depth 1",
                                                "outer hides", "outer after outer"}));
    EXPECT_EQ(machine.program.dialogs.forms.modalDepth, 0);
    EXPECT_EQ(machine.host.keysTaken(), 3u);
    EXPECT_EQ(findLoadedForm(machine.program, kInner), nullptr);
    EXPECT_FALSE(findLoadedForm(machine.program, kOuter)->shown);
    EXPECT_EQ(machine.program.dialogs.forms.onScreen, nullptr);
}

TEST_F(FormsTest, ClickAtActsOnTheControlDrawnAtTheCell) {
    clickAt(program, 2, 1);
    EXPECT_TRUE(events.empty()) << "a click with no form on the screen";
    // The exception ends the wait but leaves the form shown, so the clicks below have a form to
    // act on.
    EXPECT_THROW(showModal(program, kPanel), ProgramExit);
    Form& form = *findLoadedForm(program, kPanel);
    events.clear();

    // Option rows count from their frame: Group starts at row 8 and optD lies 4 below, which gives
    // 12.
    clickAt(program, 12, 5);  // optD: selected, with its Click
    EXPECT_EQ(events, (std::vector<std::string>{"optD"}));
    EXPECT_TRUE(form.find("optD")->selected);
    EXPECT_FALSE(form.find("optC")->selected);
    EXPECT_EQ(focused(form), "optD");

    // The box starts at column 1, so column 3 is offset 2 in the text.
    clickAt(program, 6, 3);  // the third cell of txtName
    EXPECT_EQ(focused(form), "txtName");
    EXPECT_EQ(form.cursor, 2u);
    clickAt(program, 6, 6);  // past the end of its text
    EXPECT_EQ(form.cursor, 3u);

    // A label, a hidden option, a text box in a hidden frame, a shadow, the bare form.
    const std::pair<int, int> inert[] = {{2, 31}, {10, 5}, {16, 2}, {5, 4}, {0, 79}};
    // The expected count of 1 is the optD event from above, and the focus has to stay where the
    // last effective click put it.
    for (const auto& [row, col] : inert) {
        clickAt(program, row, col);
        EXPECT_EQ(events.size(), 1u) << row << "," << col;
        EXPECT_EQ(focused(form), "txtName") << row << "," << col;
    }

    clickAt(program, 4, 10);  // the bottom-right cell of cmdGo
    EXPECT_EQ(events.back(), "cmdGo");
    EXPECT_EQ(focused(form), "cmdGo");
    clickAt(program, 3, 50);
    EXPECT_EQ(events.back(), "cmdHide");
    EXPECT_FALSE(form.shown);
    // The button's cells are the same as before, but its form is now hidden. The three events are
    // optD, cmdGo and cmdHide.
    clickAt(program, 3, 50);
    EXPECT_EQ(events.size(), 3u) << "a click on a hidden form";
}

TEST_F(FormsTest, DrawsMarksFocusShadowsAndTheCursor) {
    EXPECT_THROW(showModal(program, kPanel), ProgramExit);
    // This refers to the live screen, so the checks after each drawForm see the new contents.
    const TextScreen& screen = machine.machine.text;
    // The code page 437 bytes of some cells of a row.
    const auto row = [&](int r, int col, int width) {
        std::string cells;
        for (int c = col; c < col + width; ++c) cells += static_cast<char>(screen.at(r, c).ch);
        return cells;
    };
    // The 13 characters of the caption are centred in 80 columns: (80 - 13) / 2, rounded down, is
    // 33.
    EXPECT_EQ(row(0, 33, 13), "PANEL CAPTION");
    EXPECT_EQ(row(3, 1, 10), "   \x10Go\x11   ") << "the focus starts on cmdGo";
    EXPECT_EQ(screen.cursorRow(), 3);
    EXPECT_EQ(screen.cursorCol(), 4);
    EXPECT_EQ(row(9, 1, 5), "( ) A");
    EXPECT_EQ(row(10, 1, 5), "     ") << "a hidden option";
    EXPECT_EQ(row(11, 1, 5), "(\x07) C");
    EXPECT_EQ(row(16, 1, 5), "     ") << "a text box in a hidden frame";
    EXPECT_EQ(row(8, 0, 3), "\xDA\xC4\xC4");
    EXPECT_EQ(screen.at(5, 3).attr, makeAttr(kBlack, kBlack)) << "an empty label in 0 on 0";
    EXPECT_EQ(screen.at(11, 1).attr, makeAttr(kYellow, kBlack));
    EXPECT_EQ(screen.at(0, 0).attr, makeAttr(kDarkGrey, kWhite));

    // The focused text box shows reversed, with the cursor after its text; a longer text
    // scrolls so the cursor stays in the box.
    Form& form = *findLoadedForm(program, kPanel);
    type(program, form, "{Tab}");
    // Typing changes only the form's state; the screen shows it after a redraw.
    drawForm(machine.machine.text, form);
    EXPECT_EQ(screen.at(6, 1).attr, makeAttr(kBlack, kYellow));
    EXPECT_EQ(row(3, 1, 10), "    Go    ");
    EXPECT_EQ(screen.cursorCol(), 4);
    type(program, form, "defgh");
    drawForm(machine.machine.text, form);
    // The text is now abcdefgh, with the cursor after its eighth character. Six cells must also
    // hold the cursor, so the first three letters scroll out and defgh is followed by a blank at
    // column 1 + 5 = 6.
    EXPECT_EQ(row(6, 1, 6), "defgh ");
    EXPECT_EQ(screen.cursorCol(), 6);
}

}  // namespace
}  // namespace dji

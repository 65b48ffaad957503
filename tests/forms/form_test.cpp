#include "forms/form.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/key_script.h"
#include "panel_design.h"
#include "pc/text_screen.h"
#include "support/test_machine.h"

namespace dji {
namespace {

using test::kPanel;
using test::kPanelLayout;
using test::TestMachine;
using enum ControlKind;
using enum Visibility;
using enum Selection;

// The panel on a scripted machine; its procedures write down what they did, in order, and
// so does `type` for the command buttons pressed.
struct Panel {
    explicit Panel(std::string_view keys = "") : machine(keys), screen(machine.machine) {
        for (const char* name : {"optA", "optC", "optD", "optX"}) {
            form.onClick(form.option(name), [this, name] { events.push_back(name); });
        }
        form.onLoad([this] { events.push_back("Load"); });
    }

    std::string focused() const {
        const FormState* state = form.state();
        return state == nullptr || state->focus < 0
                   ? ""
                   : std::string(form.layout()[static_cast<size_t>(state->focus)].name);
    }
    size_t cursor() const { return form.state()->cursor; }
    const ControlState& of(std::string_view name) const { return form.at(form.control(name)); }
    std::string nameOf(ButtonHandle button) const {
        return button == go ? "cmdGo" : button == hide ? "cmdHide" : "another button";
    }
    void press(std::optional<ButtonHandle> command) {
        if (command) events.push_back(nameOf(*command) + " pressed");
    }
    void type(std::string_view script) {
        for (const ScriptKey& key : parseKeyScript(script)) press(form.handleInput(key.key));
    }
    void click(int row, int col) {
        press(form.handleInput(Click{static_cast<uint8_t>(row), static_cast<uint8_t>(col)}));
    }
    // Shows the panel until the key script is used up.
    void show() { EXPECT_THROW(form.showModal(), ProgramExit); }

    TestMachine machine;
    FormScreen screen;
    Form form{screen, kPanel};
    ButtonHandle go = form.button("cmdGo");
    ButtonHandle hide = form.button("cmdHide");
    std::vector<std::string> events;
};

TEST(Forms, TabMovesAlongTheTabOrderOverTheVisibleStops) {
    Panel panel;
    panel.form.load();
    panel.events.clear();
    // The second group's stop is at optY (tab order 7), where the focus lands on optX, its
    // selected option; the hidden option and the text box in the hidden frame are passed.
    const std::vector<std::string> forward{"txtName", "optC", "optX", "cmdHide", "cmdGo"};
    for (const std::string& expected : forward) {
        panel.type("{Tab}");
        EXPECT_EQ(panel.focused(), expected);
    }
    const std::vector<std::string> backward{"cmdHide", "optX", "optC", "txtName", "cmdGo"};
    for (const std::string& expected : backward) {
        panel.type("{BackTab}");
        EXPECT_EQ(panel.focused(), expected);
    }
    // A group without its selected option showing lands on its first visible option.
    panel.form.setVisible(panel.form.control("optC"), false);
    panel.type("{Tab}{Tab}");
    EXPECT_EQ(panel.focused(), "optA");
    EXPECT_TRUE(panel.events.empty()) << "moving the focus ran a Click";
}

TEST(Forms, ArrowsSelectTheVisibleOptionsOfTheGroupWrappingAndClick) {
    Panel panel;
    panel.form.setFocus(panel.form.option("optc"));
    panel.events.clear();
    const std::vector<std::pair<std::string, std::string>> steps{
        {"{Down}", "optD"}, {"{Right}", "optA"}, {"{Up}", "optD"},
        {"{Left}", "optC"}, {"{Up}", "optA"},    {"{Left}", "optD"},
    };
    for (const auto& [key, expected] : steps) {
        panel.type(key);
        EXPECT_EQ(panel.focused(), expected) << key;
        for (const char* name : {"optA", "optB", "optC", "optD"}) {
            EXPECT_EQ(panel.of(name).selected, expected == name) << key << " " << name;
        }
        EXPECT_EQ(panel.events.back(), expected) << key;
    }
    EXPECT_EQ(panel.events.size(), steps.size());
    EXPECT_TRUE(panel.of("optX").selected) << "another frame's selection changed";
}

TEST(Forms, TextBoxEditing) {
    struct Row {
        const char* keys;
        const char* text;
        size_t cursor;
    };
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
    Panel panel;
    for (const Row& row : rows) {
        panel.form.unload();
        panel.type("{Tab}");
        ASSERT_EQ(panel.focused(), "txtName");
        EXPECT_EQ(panel.cursor(), 3u) << "the cursor starts at the end";
        panel.type(row.keys);
        EXPECT_EQ(panel.of("txtName").caption, row.text) << row.keys;
        EXPECT_EQ(panel.cursor(), row.cursor) << row.keys;
    }
}

TEST(Forms, EnterPressesOnlyACommandButtonAndEscapeDoesNothing) {
    Panel panel;
    panel.type("{Esc}{Enter}");
    EXPECT_EQ(panel.events, (std::vector<std::string>{"Load", "cmdGo pressed"}));
    panel.type("{Tab}{Tab}{Enter}{Esc}");
    EXPECT_EQ(panel.focused(), "optC");
    EXPECT_EQ(panel.events.size(), 2u);
}

TEST(Forms, FirstDisplayClicksEverySelectedOptionOnceUntilReloaded) {
    // The key script is empty, so every display ends the program at its first wait.
    Panel panel;
    panel.show();
    EXPECT_EQ(panel.events, (std::vector<std::string>{"Load", "optC", "optX"}));
    panel.show();
    EXPECT_EQ(panel.events.size(), 3u) << "a second display ran Clicks";
    panel.form.unload();
    panel.show();
    EXPECT_EQ(panel.events,
              (std::vector<std::string>{"Load", "optC", "optX", "Load", "optC", "optX"}));
}

TEST(Forms, UnloadBringsBackTheDesignAndKeepsABoundCaption) {
    Panel panel;
    Form& form = panel.form;
    form.bindCaption(form.label("LBLNOTE"), "bound");
    EXPECT_FALSE(form.loaded()) << "binding a caption loaded the form";
    form.text(form.textBox("txtName")) = "typed";
    EXPECT_EQ(panel.events, (std::vector<std::string>{"Load"})) << "implicit load";
    form.select(form.option("optA"));
    form.setVisible(form.control("optD"), false);
    form.setVisible(form.control("Closed"), true);
    EXPECT_FALSE(panel.of("optC").selected);
    EXPECT_EQ(panel.of("lblNote").caption, "bound");
    form.bindCaption(form.label("lblNote"), "bound again");
    EXPECT_EQ(panel.of("lblNote").caption, "bound again") << "a loaded form takes it at once";

    form.unload();
    EXPECT_FALSE(form.loaded());
    EXPECT_THROW(panel.of("txtName"), std::logic_error);
    EXPECT_EQ(form.text(form.textBox("txtName")), "abc") << "implicit load";
    EXPECT_TRUE(panel.of("optC").selected);
    EXPECT_FALSE(panel.of("optA").selected);
    EXPECT_TRUE(panel.of("optD").visible);
    EXPECT_FALSE(panel.of("Closed").visible);
    EXPECT_EQ(form.state()->focus, -1);
    EXPECT_FALSE(form.state()->displayed);
    EXPECT_EQ(panel.of("lblNote").caption, "bound again");
}

// Handles are resolved when the form's owner is built: a misspelt name or a control of
// another kind fails there, naming the form and the control.
TEST(Forms, HandlesResolveWithoutRegardToCaseAndRefuseAWrongNameOrKind) {
    Panel panel;
    const Form& form = panel.form;
    EXPECT_EQ(form.textBox("TXTNAME"), form.textBox("txtName"));
    EXPECT_EQ(form.button("CMDgo"), panel.go);
    EXPECT_NE(form.button("cmdHide"), panel.go);
    EXPECT_EQ(ControlHandle(form.option("optA")), form.control("opta"));

    struct Row {
        const char* what;
        std::function<void()> resolve;
        const char* message;
    };
    const Row rows[] = {
        {"a misspelt name", [&] { form.textBox("txtNam"); }, "form PANEL has no control txtNam"},
        {"a misspelt name of any kind", [&] { form.control("Grup"); },
         "form PANEL has no control Grup"},
        {"a label as a button", [&] { form.button("lblNote"); },
         "control lblNote of form PANEL is a label, not a command button"},
        {"a text box as an option", [&] { form.option("txtName"); },
         "control txtName of form PANEL is a text box, not an option button"},
        {"a frame as a label", [&] { form.label("Group"); },
         "control Group of form PANEL is a frame, not a label"},
        {"a button as a text box", [&] { form.textBox("cmdGo"); },
         "control cmdGo of form PANEL is a command button, not a text box"},
    };
    for (const Row& row : rows) {
        try {
            row.resolve();
            ADD_FAILURE() << row.what << " resolved";
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), row.message) << row.what;
        }
    }

    // A handle belongs to the form it was resolved on.
    static constexpr FormDesign kOther{"OTHER", "", kDarkGrey, kWhite, kPanelLayout};
    Form other(panel.screen, kOther);
    EXPECT_THROW(other.text(form.textBox("txtName")), std::logic_error);
}

// A control that names no frame before it.
TEST(Forms, ADesignWithAMisplacedFrameIsAProgramError) {
    constexpr ControlLayout kLayout[] = {
        {"optA", Option, "Group", 1, 1, 1, 10, "A", kYellow, kBlack, Visible, 0},
        {"Group", Frame, {}, 8, 0, 6, 20, "", kDarkGrey, kBlack},
        {"lblNote", Label, "optA", 2, 30, 1, 10, "note", kRed, kWhite},
    };
    for (const size_t first : {0u, 1u}) {
        const FormDesign design{"BAD", "", kBlack, kBlack, std::span(kLayout).subspan(first)};
        TestMachine machine;
        FormScreen screen(machine.machine);
        EXPECT_THROW(Form(screen, design), std::logic_error) << first;
    }
}

TEST(Forms, AModalShowReturnsTheCommandThatEndedIt) {
    struct Row {
        const char* keys;
        const char* command;
        const char* focus;
        size_t waits;
    };
    const Row rows[] = {
        {"{Enter}", "cmdGo", "cmdGo", 1},
        {"{BackTab}{Enter}", "cmdHide", "cmdHide", 2},
        // Keys that are no command go on to the next one.
        {"x{Tab}{Tab}{Down}{Esc}{Tab}{Tab}{Tab}{Enter}", "cmdGo", "cmdGo", 9},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.keys);
        Panel panel(row.keys);
        const ButtonHandle command = panel.form.showModal();
        EXPECT_EQ(panel.nameOf(command), row.command);
        EXPECT_EQ(panel.machine.host.keysTaken(), row.waits);
        EXPECT_EQ(panel.focused(), row.focus);
        // The form stays on the screen, loaded, until its owner decides.
        EXPECT_EQ(panel.screen.onScreen(), &panel.form);
        EXPECT_EQ(panel.screen.modalDepth(), 0);
        EXPECT_FALSE(panel.form.state()->shown);
        panel.form.hide();
        EXPECT_EQ(panel.screen.onScreen(), nullptr);
        EXPECT_EQ(panel.machine.machine.text.dumpText(), TextScreen().dumpText());
        EXPECT_TRUE(panel.form.loaded());
    }

    // Shown again, the form goes on as it was left: no Clicks of a first display, the
    // focus where it was.
    Panel panel("{BackTab}{Enter}{BackTab}{BackTab}{Down}{Tab}{Tab}{Tab}{Enter}");
    EXPECT_EQ(panel.form.showModal(), panel.hide);
    EXPECT_EQ(panel.form.showModal(), panel.go);
    EXPECT_EQ(panel.events, (std::vector<std::string>{"Load", "optC", "optX", "optD"}));
}

// The show ends by a command only: a Click may show another form, but not hide or unload
// its own.
TEST(Forms, AClickMayShowAnotherFormButNotEndItsOwnShow) {
    static constexpr ControlLayout kInnerLayout[] = {
        {"cmdBack", Button, {}, 2, 1, 3, 10, "Back", kYellow, kBlack, Visible, 0},
    };
    static constexpr FormDesign kInner{"INNER", "", kDarkGrey, kWhite, kInnerLayout};
    Panel panel("{Tab}{Tab}{Down}{Enter}{Down}");
    Form inner(panel.screen, kInner);
    std::vector<std::string> steps;
    panel.form.onClick(panel.form.option("optD"), [&] {
        steps.push_back("optD at depth " + std::to_string(panel.screen.modalDepth()));
        EXPECT_EQ(inner.showModal(), inner.button("cmdBack"));
        steps.push_back("inner ended, " + std::string(panel.screen.onScreen()->name()) +
                        " on the screen");
        inner.unload();
    });
    panel.form.onClick(panel.form.option("optA"), [&] { panel.form.unload(); });
    EXPECT_THROW(panel.form.showModal(), std::logic_error);
    EXPECT_EQ(steps,
              (std::vector<std::string>{"optD at depth 1", "inner ended, INNER on the screen"}));
    EXPECT_EQ(panel.machine.host.keysTaken(), 5u) << "the unload came at the last Down";
    EXPECT_EQ(panel.screen.modalDepth(), 0);
    EXPECT_FALSE(panel.form.state()->shown);
}

TEST(Forms, AClickActsOnTheControlDrawnAtTheCell) {
    Panel panel;
    panel.show();
    panel.events.clear();
    const auto click = [&](int row, int col) { panel.click(row, col); };

    click(12, 5);  // optD: selected, with its Click
    EXPECT_EQ(panel.events, (std::vector<std::string>{"optD"}));
    EXPECT_TRUE(panel.of("optD").selected);
    EXPECT_FALSE(panel.of("optC").selected);
    EXPECT_EQ(panel.focused(), "optD");

    click(6, 3);  // the third cell of txtName
    EXPECT_EQ(panel.focused(), "txtName");
    EXPECT_EQ(panel.cursor(), 2u);
    click(6, 6);  // past the end of its text
    EXPECT_EQ(panel.cursor(), 3u);

    // A label, a hidden option, a text box in a hidden frame, a shadow, the bare form.
    const std::pair<int, int> inert[] = {{2, 31}, {10, 5}, {16, 2}, {5, 4}, {0, 79}};
    for (const auto& [row, col] : inert) {
        click(row, col);
        EXPECT_EQ(panel.events.size(), 1u) << row << "," << col;
        EXPECT_EQ(panel.focused(), "txtName") << row << "," << col;
    }

    click(4, 10);  // the bottom-right cell of cmdGo
    EXPECT_EQ(panel.events.back(), "cmdGo pressed");
    EXPECT_EQ(panel.focused(), "cmdGo");
    click(3, 50);
    EXPECT_EQ(panel.events.back(), "cmdHide pressed");
    EXPECT_EQ(panel.focused(), "cmdHide");
}

// The show takes keys from the keyboard and clicks from the pointer in the order the user
// made them.
TEST(Forms, AModalShowTakesKeysAndClicksInTheirOrder) {
    Panel panel;
    Machine& machine = panel.machine.machine;
    machine.keyboard.push(Key::character(kTab));  // to txtName
    machine.pointer.push(Click{12, 5});           // optD
    machine.keyboard.push(Key::character('x'));   // no text box has the focus: nothing
    machine.pointer.push(Click{6, 1});            // txtName, the cursor before its text
    machine.keyboard.push(Key::character('y'));
    machine.pointer.push(Click{3, 50});  // cmdHide
    machine.keyboard.push(Key::character(kEnter));
    EXPECT_EQ(panel.form.showModal(), panel.hide);
    EXPECT_EQ(panel.events, (std::vector<std::string>{"Load", "optC", "optX", "optD"}));
    EXPECT_EQ(panel.of("txtName").caption, "yabc");
    EXPECT_EQ(panel.focused(), "cmdHide");
    EXPECT_FALSE(machine.keyboard.empty()) << "the Enter behind the last click was taken";
    EXPECT_TRUE(machine.pointer.empty());
}

TEST(Forms, DrawsMarksFocusShadowsAndTheCursor) {
    Panel panel;
    panel.show();
    const TextScreen& screen = panel.machine.machine.text;
    // The code page 437 bytes of some cells of a row.
    const auto row = [&](int r, int col, int width) {
        std::string cells;
        for (int c = col; c < col + width; ++c) cells += static_cast<char>(screen.at(r, c).ch);
        return cells;
    };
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
    panel.type("{Tab}");
    panel.form.draw();
    EXPECT_EQ(screen.at(6, 1).attr, makeAttr(kBlack, kYellow));
    EXPECT_EQ(row(3, 1, 10), "    Go    ");
    EXPECT_EQ(screen.cursorCol(), 4);
    panel.type("defgh");
    panel.form.draw();
    EXPECT_EQ(row(6, 1, 6), "defgh ");
    EXPECT_EQ(screen.cursorCol(), 6);
}

}  // namespace
}  // namespace dji

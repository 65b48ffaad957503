#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pc/keyboard.h"

namespace dji {

struct Program;
class TextScreen;

// The text-mode forms toolkit. A form is described by a layout table (its design) and an
// event table; loading makes a live copy of the design, so an unloaded form comes back as
// designed. Every form covers the whole 80 x 25 text screen.

enum class ControlKind : uint8_t { Frame, Label, Option, TextBox, Button };
enum class Visibility : uint8_t { Visible, Hidden };
enum class Selection : uint8_t { None, Selected };

// The standard text-mode colours the forms use.
inline constexpr int kBlack = 0;
inline constexpr int kRed = 4;
inline constexpr int kLightGrey = 7;
inline constexpr int kDarkGrey = 8;
inline constexpr int kYellow = 14;
inline constexpr int kWhite = 15;

// Labels and frames take no focus.
inline constexpr int kNoTab = -1;

// One row of a layout table. Row and column count from 0 and are relative to the container:
// the form, or the frame named in `container`. A frame must come before the controls in it.
struct ControlLayout {
    std::string_view name;
    ControlKind kind = ControlKind::Label;
    std::string_view container;  // empty for the form
    int row = 0;
    int column = 0;
    int height = 1;
    int width = 1;
    std::string_view caption;  // the Text of a text box
    int background = kBlack;
    int foreground = kBlack;
    Visibility visibility = Visibility::Visible;
    int tabOrder = kNoTab;
    Selection selection = Selection::None;  // option buttons only
};

using EventProcedure = void (*)(Program&);

// The Click procedure of a command button or an option button.
struct ClickProcedure {
    std::string_view control;
    EventProcedure click = nullptr;
};

struct FormDefinition {
    std::string_view name;
    std::string_view caption;  // shown on the top line; may be empty
    int background = kBlack;
    int foreground = kBlack;
    std::span<const ControlLayout> controls;
    std::span<const ClickProcedure> clicks;
    EventProcedure load = nullptr;  // runs each time the form is loaded
};

// A control of a loaded form.
struct Control {
    const ControlLayout* design = nullptr;
    int container = -1;   // index of its frame in the form, -1 for the form itself
    std::string caption;  // Caption, or the Text of a text box
    bool visible = true;
    bool selected = false;  // Value of an option button
};

// A loaded form: its design and the live state of its controls.
struct Form {
    explicit Form(const FormDefinition& definition);

    // Looks a control up by name without regard to case; nullptr when there is none.
    Control* find(std::string_view name);
    const Control* find(std::string_view name) const;
    // Visible itself and inside a visible frame.
    bool showing(const Control& control) const;
    // Row and column of a control's top-left cell on the screen.
    int screenRow(const Control& control) const;
    int screenColumn(const Control& control) const;
    // The first character of a text box's Text that its cells show: the Text scrolls so
    // that the cursor of the focused box stays inside the box.
    size_t firstShownChar(const Control& textBox) const;

    const FormDefinition* definition;
    std::vector<Control> controls;
    int focus = -1;          // index of the control with the focus, -1 before the first display
    size_t cursor = 0;       // insertion point when the focus is in a text box
    bool shown = false;      // displayed and not hidden: a modal show of it is running
    bool displayed = false;  // the Clicks of its first display have run
};

// A caption that outlives unloading: it is put into every later load of its form.
struct BoundCaption {
    const FormDefinition* form = nullptr;
    std::string control;
    std::string caption;
};

// The forms of one program.
struct FormSet {
    // Shared with the modal displays running them, so that an event procedure may unload
    // the form whose display called it.
    std::vector<std::shared_ptr<Form>> loaded;
    std::vector<BoundCaption> bound;
    const Form* onScreen = nullptr;  // the form drawn on the text screen
    int modalDepth = 0;              // modal displays running, nested in one another
};

// The loaded form, or nullptr when it is not loaded.
Form* findLoadedForm(Program& program, const FormDefinition& definition);
// Implicit load: the loaded form, loading it from its design (and running its Load) first
// when it is not loaded.
Form& loadForm(Program& program, const FormDefinition& definition);
// Displays the form and handles the keyboard for it until it is hidden or unloaded. The
// first display of a freshly loaded form runs the Click of every selected option button,
// in table order, once each. Event procedures may show other forms modally in turn.
void showModal(Program& program, const FormDefinition& definition);
// Removes the form from the screen; a modal show of it returns.
void hideForm(Program& program, const FormDefinition& definition);
// Hides the form and discards it; its next use loads it afresh from its design.
void unloadForm(Program& program, const FormDefinition& definition);

// A control of the form, loading the form first; a name the form lacks is a program error
// (std::logic_error).
Control& control(Program& program, const FormDefinition& definition, std::string_view name);
void setFocus(Program& program, const FormDefinition& definition, std::string_view name);
// Value = selected: the other option buttons of its frame are cleared. Runs no Click.
void selectOption(Program& program, const FormDefinition& definition, std::string_view name);
// Sets a control's caption now and in every later load of the form.
void bindCaption(Program& program, const FormDefinition& definition, std::string_view name,
                 const std::string& caption);

// One keystroke for the form (the modal display calls it): Tab and BackTab move the focus,
// arrows select options, Enter clicks a command button, typing edits a text box; Escape and
// other keys do nothing. A Click may unload the form, so the caller keeps it alive (the
// modal display holds a share of it).
void handleKey(Program& program, Form& form, Key key);
// A mouse click at a cell of the form on the screen: a command button is clicked, an option
// button selected (with its Click), a text box gets the focus with the cursor at the cell;
// other cells do nothing. Does nothing when no form is on the screen.
void clickAt(Program& program, int row, int column);

// Draws the form over the whole text screen and puts the cursor at the focus.
void drawForm(TextScreen& screen, const Form& form);

// The Exit buttons: ends the program at once.
[[noreturn]] void endProgram(Program& program);

}  // namespace dji

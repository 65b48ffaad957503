#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/layout.h"
#include "pc/keyboard.h"

namespace dji {

class Form;
class Machine;

// The text-mode forms toolkit. A form is a design (its layout table) with the event
// procedures its owner attaches; loading makes a live copy of the design, so an unloaded
// form comes back as designed.

// The text screen the forms take turns on.
class FormScreen {
public:
    explicit FormScreen(Machine& machine) : machine_(machine) {}
    FormScreen(const FormScreen&) = delete;
    FormScreen& operator=(const FormScreen&) = delete;

    // The form drawn on the text screen, nullptr when none is.
    const Form* onScreen() const { return onScreen_; }
    // Modal shows running, nested in one another.
    int modalDepth() const { return modalDepth_; }

private:
    friend class Form;
    Machine& machine_;
    const Form* onScreen_ = nullptr;
    int modalDepth_ = 0;
};

// A control of a loaded form.
struct ControlState {
    std::string caption;  // Caption, or the Text of a text box
    bool visible = true;
    bool selected = false;  // Value of an option button
};

// The live copy of a loaded form.
struct FormState {
    std::vector<ControlState> controls;
    int focus = -1;          // index of the control with the focus, -1 before the first display
    size_t cursor = 0;       // insertion point when the focus is in a text box
    bool shown = false;      // displayed and not hidden: a modal show of it is running
    bool displayed = false;  // the Clicks of its first display have run
};

class Form {
public:
    // A design whose frames cannot be found is a program error (std::logic_error).
    Form(FormScreen& screen, const FormDesign& design);
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const FormLayout& layout() const { return layout_; }
    std::string_view name() const { return layout_.design().name; }

    // The Click procedure of a command button or an option button; a name the form lacks is
    // a program error (std::logic_error). Procedures stay through unloading.
    void onClick(std::string_view control, std::function<void()> click);
    // Runs each time the form is loaded, after the bound captions are in.
    void onLoad(std::function<void()> load);

    bool loaded() const { return state_ != nullptr; }
    // Implicit load: loads the form from its design (and runs its Load) when it is not loaded.
    void load();
    // Displays the form and handles the keyboard for it until it is hidden or unloaded. The
    // first display of a freshly loaded form runs the Click of every selected option button,
    // in table order, once each. Event procedures may show other forms modally in turn.
    void showModal();
    // Removes the form from the screen; a modal show of it returns.
    void hide();
    // Hides the form and discards it; its next use loads it afresh from its design.
    void unload();

    // A control, loading the form first; a name the form lacks is a program error
    // (std::logic_error).
    ControlState& control(std::string_view name);
    void setFocus(std::string_view name);
    // Value = selected: the other option buttons of its frame are cleared. Runs no Click.
    void selectOption(std::string_view name);
    // Sets a control's caption now and in every later load of the form.
    void bindCaption(std::string_view name, const std::string& caption);

    // The live copy, nullptr when the form is not loaded.
    const FormState* state() const { return state_.get(); }
    // A control of the loaded form, nullptr when it is not loaded or has no such control.
    const ControlState* find(std::string_view name) const;

    // One keystroke for the form (the modal show calls it): Tab and BackTab move the focus,
    // arrows select options, Enter clicks a command button, typing edits a text box; Escape
    // and other keys do nothing. A click of the pointer acts on the control drawn at its
    // cell: a command button is clicked, an option button selected (with its Click), a text
    // box gets the focus with the cursor at the cell. Loads the form first.
    void handleKey(Key key);
    // Draws the form over the whole text screen and puts the cursor at the focus, which goes
    // to the first tab stop when it is nowhere. Loads the form first.
    void draw();

private:
    FormState& live();
    void runClick(size_t index);

    FormScreen& screen_;
    FormLayout layout_;
    std::vector<std::function<void()>> clicks_;
    std::function<void()> load_;
    std::vector<std::optional<std::string>> bound_;
    // Shared with the modal show running it, so that a procedure may unload the form whose
    // show called it.
    std::shared_ptr<FormState> state_;
};

}  // namespace dji

#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/handles.h"
#include "forms/layout.h"
#include "pc/machine.h"

namespace dji {

class Form;

// The text-mode forms toolkit. A form is a design (its layout table) with the event
// procedures its owner attaches; loading makes a live copy of the design, so an unloaded
// form comes back as designed. A modal show returns the command button that ended it, and
// its owner decides from that what comes next.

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
    bool shown = false;      // a modal show of it is running
    bool displayed = false;  // the Clicks of its first display have run
};

// What a form's own code does to the controls of the loaded form besides their procedures: a
// Form does it on its live copy, a FormKeys (form_keys.h) on the copy it plays keys on, so
// the owner's code written once serves both and the keys follow what the form shows.
class LiveControls {
public:
    virtual void setVisible(ControlHandle control, bool visible) = 0;
    virtual void setFocus(ControlHandle control) = 0;
    // Value = selected: the other option buttons of its frame are cleared. Runs no Click.
    virtual void select(OptionHandle option) = 0;
    virtual bool selected(OptionHandle option) = 0;

protected:
    LiveControls() = default;
    LiveControls(const LiveControls&) = default;
    LiveControls& operator=(const LiveControls&) = default;
    ~LiveControls() = default;
};

class Form : public LiveControls {
public:
    // A design whose frames cannot be found is a program error (std::logic_error).
    Form(FormScreen& screen, const FormDesign& design);
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const FormLayout& layout() const { return layout_; }
    std::string_view name() const { return layout_.design().name; }

    // Handles of the form's controls, found by name without regard to case. A name the
    // form lacks, or a control of another kind, is a program error (std::logic_error naming
    // the form and the control).
    ControlHandle control(std::string_view name) const;
    ButtonHandle button(std::string_view name) const;
    OptionHandle option(std::string_view name) const;
    TextBoxHandle textBox(std::string_view name) const;
    LabelHandle label(std::string_view name) const;

    // The Click of an option button, run when the user selects it; procedures stay through
    // unloading.
    void onClick(OptionHandle option, std::function<void()> click);
    // Runs each time the form is loaded, after the bound captions are in.
    void onLoad(std::function<void()> load);

    bool loaded() const { return state_.has_value(); }
    // Implicit load: loads the form from its design (and runs its Load) when it is not loaded.
    void load();
    // Displays the form and takes keys and clicks for it until a command button is pressed,
    // by Enter or by the pointer, and gives that button: the command that ended the show.
    // The form stays on the screen, loaded, for its owner to hide, unload or show again. The
    // first display of a freshly loaded form runs the Click of every selected option button,
    // in table order, once each.
    ButtonHandle showModal();
    // Removes the form from the screen. Hiding or unloading a form from a Click during its own
    // modal show, which only a command ends, is a program error (std::logic_error).
    void hide();
    // Hides the form and discards it; its next use loads it afresh from its design.
    void unload();

    // The live controls; each loads the form first.
    std::string& text(TextBoxHandle textBox);
    bool selected(OptionHandle option) override;
    void setVisible(ControlHandle control, bool visible) override;
    void setFocus(ControlHandle control) override;
    void select(OptionHandle option) override;
    // Sets a label's caption now and in every later load of the form.
    void bindCaption(LabelHandle label, const std::string& caption);

    // The live copy, nullptr when the form is not loaded.
    const FormState* state() const { return state_ ? &*state_ : nullptr; }
    // A control of the loaded form; a form that is not loaded is a program error.
    const ControlState& at(ControlHandle control) const;

    // One keystroke or click for the form (the modal show takes them): Tab and BackTab move
    // the focus, arrows select options (running their Click), typing edits a text box, Enter
    // presses a command button; Escape and other keys do nothing. A click of the pointer acts
    // on the control drawn at its cell: a command button is pressed, an option button
    // selected (with its Click), a text box gets the focus with the cursor at the cell.
    // Gives the command button pressed. Loads the form first.
    std::optional<ButtonHandle> handleInput(const Input& input);
    // Draws the form over the whole text screen and puts the cursor at the focus, which goes
    // to the first tab stop when it is nowhere. Loads the form first.
    void draw();

private:
    size_t indexOf(ControlHandle control) const { return control.in(layout_); }
    FormState& live();
    void runClick(size_t index);
    void refuseInShow(std::string_view what) const;

    FormScreen& screen_;
    FormLayout layout_;
    std::vector<std::function<void()>> clicks_;
    std::function<void()> load_;
    std::vector<std::optional<std::string>> bound_;
    std::optional<FormState> state_;
};

}  // namespace dji

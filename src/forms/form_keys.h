#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "forms/form.h"
#include "forms/handles.h"
#include "forms/layout.h"
#include "pc/keyboard.h"

namespace dji {

// The keystrokes a user types on a form to get somewhere on it, as key script text
// ("{Tab}{Tab}19950103{Tab}{Down}{Enter}"), found by playing the keys on a copy of the form's
// live state with the toolkit's own key handling: what Tab, BackTab, the arrows and typing do
// here is what they do on the form, so the keys follow its layout table wherever its
// controls and tab order move. Controls are named as the layout table spells them, without
// regard to case; a name the form lacks, a control of the wrong kind, or one no key can
// reach (hidden, or taking no focus) is a program error (std::logic_error), as when a form is
// built.
//
// The copy starts as the form is loaded from its design. What its owner's code does to the
// form around the keys (Load showing and hiding controls, a command moving the focus) it
// does to this copy too, through LiveControls. The Clicks of option buttons do not run here:
// a Click that changed what the form shows would have to be followed the same way.
class FormKeys : public LiveControls {
public:
    explicit FormKeys(const FormDesign& design);

    const FormLayout& layout() const { return layout_; }
    // The key script so far.
    const std::string& keys() const { return keys_; }
    // The key script so far, which then starts again empty: for the keys of another form that
    // come in between, when this one is shown again as it was left.
    std::string takeKeys() { return std::exchange(keys_, {}); }
    // The control with the focus as the form shows it now, "" when none takes it.
    std::string_view focused() const;

    // Moves the focus to the control by Tab or by BackTab, whichever takes fewer keys (Tab
    // when they tie); no key when it is there. An option button, or the frame of a group of
    // them, stands for its group: one stop, where the focus lands on the selected option.
    FormKeys& focus(std::string_view control);
    // The same by Tab alone, or by BackTab alone.
    FormKeys& tabTo(std::string_view control);
    FormKeys& backTabTo(std::string_view control);
    // Selects the option button by Down (chooseUp: by Up) from the selected option of its
    // group, once the focus is on the group (moved there as focus() moves it); no key when
    // the option is selected and the focus on its group.
    FormKeys& choose(std::string_view option);
    FormKeys& chooseUp(std::string_view option);
    // Types `text` into the text box with the focus, at its cursor: printable ASCII, each
    // character one keystroke ('{' is written "{{"; a '#' cannot begin the keys, as a line of
    // a key script that begins with it is a comment).
    FormKeys& type(std::string_view text);
    // Moves the focus to the command button as focus() does and presses Enter.
    FormKeys& press(std::string_view button);
    // Presses Enter on the command button with the focus.
    FormKeys& enter();

    // What the form's code does; none of these types a key.
    void setVisible(ControlHandle control, bool visible) override;
    void setFocus(ControlHandle control) override;
    void select(OptionHandle option) override;
    bool selected(OptionHandle option) override;

private:
    // A key as the form takes it and as a key script writes it.
    struct Stroke {
        Key key;
        std::string_view script;
    };
    enum class Way : uint8_t { fewest, tab, backTab };

    void play(const Stroke& stroke);
    // The presses of `stroke` that bring the focus to the stop of the control at `target`,
    // none when it is there; nullopt when no number of them does.
    std::optional<size_t> pressesTo(size_t target, const Stroke& stroke) const;
    FormKeys& moveTo(size_t target, Way way);
    FormKeys& chooseBy(std::string_view option, const Stroke& stroke);
    // The form's name and the control's, for a message.
    std::string nameOf(size_t control) const;

    FormLayout layout_;
    FormState state_;
    std::string keys_;
};

}  // namespace dji

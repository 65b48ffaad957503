/*
 * Writes key scripts by simulating a form: strokes go through applyKey on a private FormState
 * while their script text is added to keys_, so state and script advance together. Calls chain and
 * depend on their order, each starting from the focus and text the one before left. Looking ahead
 * is done on throwaway copies of the state, which type nothing. The index applyKey gives back is
 * ignored, so no Click runs.
 */
#include "forms/form_keys.h"

#include <stdexcept>

#include "forms/form_parts.h"

namespace dji {

namespace {

// On the stop of `target`: the control itself, or for an option button or a frame any
// option of the group that the frame holds.
bool onStopOf(const FormLayout& layout, const FormState& state, size_t target) {
    if (state.focus < 0) return false;
    const auto focus = static_cast<size_t>(state.focus);
    if (focus == target) return true;
    const ControlKind kind = layout[target].kind;
    if (kind != ControlKind::Option && kind != ControlKind::Frame) return false;
    // Frame and option both come down to a container index: with options 3 and 4 in frame 2 and
    // the focus on 4, targets 2, 3 and 4 all count as reached.
    const int group =
        kind == ControlKind::Frame ? static_cast<int>(target) : layout.container(target);
    return layout[focus].kind == ControlKind::Option && layout.container(focus) == group;
}

}  // namespace

FormKeys::FormKeys(const FormDesign& design) : layout_(design), state_(designedState(layout_)) {}

std::string_view FormKeys::focused() const {
    // Placing the focus changes the state, so it is done on a copy to keep this query without
    // effect.
    FormState shown = state_;
    ensureFocus(layout_, shown);
    return shown.focus < 0 ? std::string_view() : layout_[static_cast<size_t>(shown.focus)].name;
}

void FormKeys::play(const Stroke& stroke) {
    applyKey(layout_, state_, stroke.key);
    keys_ += stroke.script;
}

std::optional<size_t> FormKeys::pressesTo(size_t target, const Stroke& stroke) const {
    FormState trial = state_;
    ensureFocus(layout_, trial);
    // Each press moves to the next stop, so the stops are all seen within as many presses
    // as the form has controls.
    for (size_t presses = 0; presses <= layout_.size(); ++presses) {
        // Tested before the first press, so a target that has the focus already gives 0.
        if (onStopOf(layout_, trial, target)) return presses;
        applyKey(layout_, trial, stroke.key);
    }
    return std::nullopt;
}

FormKeys& FormKeys::moveTo(size_t target, Way way) {
    static constexpr Stroke kTabKey{Key::character(kTab), "{Tab}"};
    static constexpr Stroke kBackTabKey{Key::extended(ExtKey::BackTab), "{BackTab}"};
    // A hidden option is no stop of its own, though its group may be one.
    const bool shown = showing(layout_, state_, target);
    // Both counts are taken from the same unchanged state_, before a key is played.
    const std::optional<size_t> tabs =
        !shown || way == Way::backTab ? std::nullopt : pressesTo(target, kTabKey);
    const std::optional<size_t> backTabs =
        !shown || way == Way::tab ? std::nullopt : pressesTo(target, kBackTabKey);
    if (!tabs && !backTabs) {
        throw std::logic_error(nameOf(target) +
                               " cannot get the focus: it is hidden or takes none");
    }
    // With stops A, B, C and the focus on A, reaching C takes 2 Tabs or 1 BackTab, so BackTab is
    // used. The strict comparison leaves a tie to Tab.
    const bool back = !tabs || (backTabs && *backTabs < *tabs);
    for (size_t press = back ? *backTabs : *tabs; press > 0; --press) {
        play(back ? kBackTabKey : kTabKey);
    }
    return *this;
}

FormKeys& FormKeys::focus(std::string_view control) {
    return moveTo(ControlHandle::named(layout_, control).in(layout_), Way::fewest);
}

FormKeys& FormKeys::tabTo(std::string_view control) {
    return moveTo(ControlHandle::named(layout_, control).in(layout_), Way::tab);
}

FormKeys& FormKeys::backTabTo(std::string_view control) {
    return moveTo(ControlHandle::named(layout_, control).in(layout_), Way::backTab);
}

FormKeys& FormKeys::chooseBy(std::string_view option, const Stroke& stroke) {
    const size_t index = OptionHandle::named(layout_, option).in(layout_);
    // Must come before the loop below, which would not end for an option the arrows pass over.
    if (!showing(layout_, state_, index)) {
        throw std::logic_error(nameOf(index) + " is hidden: no key selects it");
    }
    FormState shown = state_;
    ensureFocus(layout_, shown);
    if (!onStopOf(layout_, shown, index)) moveTo(index, Way::fewest);
    // The arrows step through the group's showing options, this one among them.
    while (!state_.controls[index].selected) play(stroke);
    return *this;
}

FormKeys& FormKeys::choose(std::string_view option) {
    return chooseBy(option, Stroke{Key::extended(ExtKey::Down), "{Down}"});
}

FormKeys& FormKeys::chooseUp(std::string_view option) {
    return chooseBy(option, Stroke{Key::extended(ExtKey::Up), "{Up}"});
}

FormKeys& FormKeys::type(std::string_view text) {
    // The first key would place the focus in the same way, so doing it early lets the check below
    // see where the text will go.
    ensureFocus(layout_, state_);
    if (state_.focus < 0 ||
        layout_[static_cast<size_t>(state_.focus)].kind != ControlKind::TextBox) {
        throw std::logic_error("\"" + std::string(text) + "\" typed on form " +
                               std::string(layout_.design().name) +
                               " where no text box has the focus");
    }
    for (const char c : text) {
        // A script's line that begins with '#' is a comment.
        if (c < ' ' || c > '~' || (c == '#' && keys_.empty())) {
            throw std::logic_error("\"" + std::string(text) + "\" typed on " +
                                   nameOf(static_cast<size_t>(state_.focus)) +
                                   " holds a character that a key script cannot type there");
        }
        applyKey(layout_, state_, Key::character(static_cast<uint8_t>(c)));
        // Only the script doubles the brace: typing "a{b" adds three characters to the text box
        // and "a{{b" to the keys.
        keys_ += c == '{' ? "{{" : std::string(1, c);
    }
    return *this;
}

FormKeys& FormKeys::press(std::string_view button) {
    moveTo(ButtonHandle::named(layout_, button).in(layout_), Way::fewest);
    return enter();
}

// Enter changes nothing in the copy, so the focus stays on the button and later moves are counted
// from there.
FormKeys& FormKeys::enter() {
    ensureFocus(layout_, state_);
    if (state_.focus < 0 ||
        layout_[static_cast<size_t>(state_.focus)].kind != ControlKind::Button) {
        throw std::logic_error("Enter pressed on form " + std::string(layout_.design().name) +
                               " where no command button has the focus");
    }
    play(Stroke{Key::character(kEnter), "{Enter}"});
    return *this;
}

// Hiding the focused control leaves the focus index as it is; the next ensureFocus moves it to the
// first tab stop.
void FormKeys::setVisible(ControlHandle control, bool visible) {
    state_.controls[control.in(layout_)].visible = visible;
}

void FormKeys::setFocus(ControlHandle control) { focusOn(layout_, state_, control.in(layout_)); }

void FormKeys::select(OptionHandle option) { markSelected(layout_, state_, option.in(layout_)); }

bool FormKeys::selected(OptionHandle option) {
    return state_.controls[option.in(layout_)].selected;
}

std::string FormKeys::nameOf(size_t control) const {
    return "control " + std::string(layout_[control].name) + " of form " +
           std::string(layout_.design().name);
}

}  // namespace dji

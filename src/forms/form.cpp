/*
 * Runs a text-mode form: it copies the design into a live FormState, draws it, feeds it input and
 * runs the procedures attached to it. The live controls, clicks_ and bound_ are all indexed by
 * position in the layout table, so one index from indexOf serves the three. Each turn of a modal
 * show draws, waits for input and passes it to handleInput, which lets applyKey or applyClick
 * change the state, then runs the Click that is due or returns the button that ends the show.
 */
#include "forms/form.h"

#include <stdexcept>
#include <utility>
#include <variant>

#include "forms/form_parts.h"
#include "pc/machine.h"

namespace dji {

namespace {

// Marks a modal show as running for as long as it does.
class RunningShow {
public:
    RunningShow(FormState& state, int& depth) : state_(state), depth_(depth) {
        state_.shown = true;
        ++depth_;
    }
    // Runs also when a Click throws out of the show, so hide() and unload() do not go on being
    // refused afterwards.
    ~RunningShow() {
        state_.shown = false;
        --depth_;
    }
    RunningShow(const RunningShow&) = delete;
    RunningShow& operator=(const RunningShow&) = delete;

private:
    FormState& state_;
    int& depth_;
};

}  // namespace

Form::Form(FormScreen& screen, const FormDesign& design)
    : screen_(screen), layout_(design), clicks_(layout_.size()), bound_(layout_.size()) {}

ControlHandle Form::control(std::string_view controlName) const {
    return ControlHandle::named(layout_, controlName);
}

ButtonHandle Form::button(std::string_view controlName) const {
    return ButtonHandle::named(layout_, controlName);
}

OptionHandle Form::option(std::string_view controlName) const {
    return OptionHandle::named(layout_, controlName);
}

TextBoxHandle Form::textBox(std::string_view controlName) const {
    return TextBoxHandle::named(layout_, controlName);
}

LabelHandle Form::label(std::string_view controlName) const {
    return LabelHandle::named(layout_, controlName);
}

void Form::onClick(OptionHandle option, std::function<void()> click) {
    clicks_[indexOf(option)] = std::move(click);
}

void Form::onLoad(std::function<void()> load) { load_ = std::move(load); }

// Entry i of the copy stands for entry i of the layout. The focus stays at -1 until ensureFocus or
// focusOn places it.
FormState designedState(const FormLayout& layout) {
    FormState state;
    state.controls.reserve(layout.size());
    for (size_t i = 0; i < layout.size(); ++i) {
        const ControlLayout& design = layout[i];
        state.controls.push_back(ControlState{std::string(design.caption),
                                              design.visibility == Visibility::Visible,
                                              design.selection == Selection::Selected});
    }
    return state;
}

void Form::load() {
    if (loaded()) return;
    // The state exists before load_ runs, so a Load procedure that touches controls finds loaded()
    // true in live() and does not start a second load.
    FormState& state = state_.emplace(designedState(layout_));
    for (size_t i = 0; i < layout_.size(); ++i) {
        if (bound_[i]) state.controls[i].caption = *bound_[i];
    }
    if (load_) load_();
}

FormState& Form::live() {
    load();
    return *state_;
}

void Form::runClick(size_t index) {
    if (clicks_[index]) clicks_[index]();
}

ButtonHandle Form::showModal() {
    FormState& state = live();
    const RunningShow running(state, screen_.modalDepth_);
    if (!state.displayed) {
        state.displayed = true;
        for (size_t i = 0; i < layout_.size(); ++i) {
            // The selection is read afresh at each index: a Click that selects an option further
            // down the table gets that option's Click run as well, one further up does not.
            if (layout_[i].kind == ControlKind::Option && state.controls[i].selected) runClick(i);
        }
    }
    for (;;) {
        draw();
        // Set again on each turn, since a Click may have shown or hidden another form and left
        // this pointer changed.
        screen_.onScreen_ = this;
        if (const std::optional<ButtonHandle> command = handleInput(screen_.machine_.waitInput())) {
            return *command;
        }
    }
}

void Form::refuseInShow(std::string_view what) const {
    if (loaded() && state_->shown) {
        throw std::logic_error("form " + std::string(name()) + " " + std::string(what) +
                               " during its own modal show");
    }
}

void Form::hide() {
    refuseInShow("hidden");
    // Another form may have taken the screen since; its text must not be cleared on behalf of this
    // one.
    if (screen_.onScreen_ == this) {
        screen_.onScreen_ = nullptr;
        screen_.machine_.text.clear();
    }
}

void Form::unload() {
    // Comes first because it throws during the form's own show, while showModal still holds a
    // reference into state_.
    hide();
    state_.reset();
}

std::string& Form::text(TextBoxHandle textBox) { return live().controls[indexOf(textBox)].caption; }

bool Form::selected(OptionHandle option) { return live().controls[indexOf(option)].selected; }

void Form::setVisible(ControlHandle handle, bool visible) {
    live().controls[indexOf(handle)].visible = visible;
}

void Form::setFocus(ControlHandle handle) { focusOn(layout_, live(), indexOf(handle)); }

void Form::select(OptionHandle option) { markSelected(layout_, live(), indexOf(option)); }

void Form::bindCaption(LabelHandle label, const std::string& caption) {
    const size_t index = indexOf(label);
    bound_[index] = caption;
    // An unloaded form is not loaded for this; load() puts the caption in from bound_.
    if (loaded()) state_->controls[index].caption = caption;
}

const ControlState& Form::at(ControlHandle handle) const {
    const size_t index = indexOf(handle);
    if (!loaded()) throw std::logic_error("form " + std::string(name()) + " is not loaded");
    return state_->controls[index];
}

std::optional<ButtonHandle> Form::handleInput(const Input& input) {
    FormState& state = live();
    const Key* key = std::get_if<Key>(&input);
    const std::optional<size_t> due = key != nullptr
                                          ? applyKey(layout_, state, *key)
                                          : applyClick(layout_, state, std::get<Click>(input));
    if (!due) return std::nullopt;
    if (layout_[*due].kind == ControlKind::Button) return ButtonHandle(&layout_.design(), *due);
    runClick(*due);
    return std::nullopt;
}

void Form::draw() {
    FormState& state = live();
    ensureFocus(layout_, state);
    drawForm(screen_.machine_.text, layout_, state);
}

}  // namespace dji

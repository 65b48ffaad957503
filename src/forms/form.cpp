/*
 * Runs text-mode forms from a layout and a live state that load() builds and unload() discards.
 * Click procedures and bound captions are kept outside that state, in vectors parallel to the
 * layout, so they outlast an unload. showModal() draws, waits and hands each input to
 * handleInput(), which runs an option's Click or gives back the pressed button, ending the show.
 * Accessors that go through live() load the form on demand. The forms share a FormScreen, which
 * records the form last drawn by a show and the nesting depth.
 */
#include "forms/form.h"

#include <stdexcept>
#include <utility>
#include <variant>

#include "forms/form_parts.h"
#include "pc/machine.h"

namespace dji {

namespace {

// The kind of a control with its article, as a message says it.
constexpr std::string_view aKind(ControlKind kind) {
    switch (kind) {
    case ControlKind::Frame:
        return "a frame";
    case ControlKind::Label:
        return "a label";
    case ControlKind::Option:
        return "an option button";
    case ControlKind::TextBox:
        return "a text box";
    case ControlKind::Button:
        return "a command button";
    }
    return "a control";
}

// Marks a modal show as running for as long as it does.
class RunningShow {
public:
    RunningShow(FormState& state, int& depth) : state_(state), depth_(depth) {
        state_.shown = true;
        ++depth_;
    }
    // Also runs when waiting for input or a Click throws, so the form can be hidden again and the
    // depth is back at its former value.
    ~RunningShow() {
        state_.shown = false;
        --depth_;
    }
    // A copy would count the depth down twice.
    RunningShow(const RunningShow&) = delete;
    RunningShow& operator=(const RunningShow&) = delete;

private:
    // Refers into the form's live state, which has to outlive the show; refuseInShow() stops an
    // unload until then.
    FormState& state_;
    int& depth_;
};

}  // namespace

// The two vectors take their size from layout_, so layout_ has to stay declared before them.
Form::Form(FormScreen& screen, const FormDesign& design)
    : screen_(screen), layout_(design), clicks_(layout_.size()), bound_(layout_.size()) {}

ControlHandle Form::control(std::string_view controlName) const {
    const std::optional<size_t> index = layout_.find(controlName);
    if (!index) {
        throw std::logic_error("form " + std::string(name()) + " has no control " +
                               std::string(controlName));
    }
    return ControlHandle(&layout_.design(), *index);
}

template <ControlKind kind>
KindHandle<kind> Form::resolve(std::string_view controlName) const {
    const size_t index = indexOf(control(controlName));
    if (layout_[index].kind != kind) {
        throw std::logic_error(
            "control " + std::string(controlName) + " of form " + std::string(name()) + " is " +
            std::string(aKind(layout_[index].kind)) + ", not " + std::string(aKind(kind)));
    }
    return KindHandle<kind>(&layout_.design(), index);
}

ButtonHandle Form::button(std::string_view controlName) const {
    return resolve<ControlKind::Button>(controlName);
}

OptionHandle Form::option(std::string_view controlName) const {
    return resolve<ControlKind::Option>(controlName);
}

TextBoxHandle Form::textBox(std::string_view controlName) const {
    return resolve<ControlKind::TextBox>(controlName);
}

LabelHandle Form::label(std::string_view controlName) const {
    return resolve<ControlKind::Label>(controlName);
}

// The index it gives fits layout_, clicks_, bound_ and the live controls alike. Comparing design
// addresses keeps an index of one form from picking a control of another.
size_t Form::indexOf(ControlHandle handle) const {
    if (handle.form_ != &layout_.design()) {
        throw std::logic_error("a control of form " + std::string(handle.form_->name) +
                               " used on form " + std::string(name()));
    }
    return handle.index_;
}

void Form::onClick(OptionHandle option, std::function<void()> click) {
    clicks_[indexOf(option)] = std::move(click);
}

void Form::onLoad(std::function<void()> load) { load_ = std::move(load); }

void Form::load() {
    if (loaded()) return;
    FormState& state = state_.emplace();
    state.controls.reserve(layout_.size());
    for (size_t i = 0; i < layout_.size(); ++i) {
        const ControlLayout& design = layout_[i];
        state.controls.push_back(ControlState{bound_[i].value_or(std::string(design.caption)),
                                              design.visibility == Visibility::Visible,
                                              design.selection == Selection::Selected});
    }
    // state_ is already filled, so a Load procedure that calls text() or select() finds the form
    // loaded and does not start load() again.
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
            // The selection is read at each turn: if the Click of control 2 selects control 5, the
            // Click of 5 runs too, while an option cleared before its turn is skipped.
            if (layout_[i].kind == ControlKind::Option && state.controls[i].selected) runClick(i);
        }
    }
    for (;;) {
        draw();
        // Set again after each draw, because a Click may have shown another form meanwhile; hide()
        // clears the screen just for the form recorded here.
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
    if (screen_.onScreen_ == this) {
        screen_.onScreen_ = nullptr;
        screen_.machine_.text.clear();
    }
}

void Form::unload() {
    // Comes first because it throws during the form's own show, before the reset could destroy the
    // state that showModal() still refers to.
    hide();
    state_.reset();
}

// The reference points into the live state, so it ends with the next unload; copy the text before
// that.
std::string& Form::text(TextBoxHandle textBox) { return live().controls[indexOf(textBox)].caption; }

bool Form::selected(OptionHandle option) { return live().controls[indexOf(option)].selected; }

void Form::setVisible(ControlHandle handle, bool visible) {
    live().controls[indexOf(handle)].visible = visible;
}

void Form::setFocus(ControlHandle handle) { focusOn(layout_, live(), indexOf(handle)); }

void Form::select(OptionHandle option) { markSelected(layout_, live(), indexOf(option)); }

void Form::bindCaption(LabelHandle label, const std::string& caption) {
    const size_t index = indexOf(label);
    // Kept for later loads; an unloaded form is not loaded for this.
    bound_[index] = caption;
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
    // A button's index becomes the show's result; an option's runs its Click and the show goes on.
    if (layout_[*due].kind == ControlKind::Button) return ButtonHandle(&layout_.design(), *due);
    runClick(*due);
    return std::nullopt;
}

void Form::draw() {
    FormState& state = live();
    // A fresh load leaves the focus at -1, so it needs a place before drawing puts the cursor
    // there.
    ensureFocus(layout_, state);
    drawForm(screen_.machine_.text, layout_, state);
}

}  // namespace dji

#include "forms/form.h"

#include <stdexcept>
#include <utility>

#include "forms/form_parts.h"
#include "pc/machine.h"

namespace dji {

namespace {

// Counts a modal show for as long as it runs.
class ModalDepth {
public:
    explicit ModalDepth(int& depth) : depth_(depth) { ++depth_; }
    ~ModalDepth() { --depth_; }
    ModalDepth(const ModalDepth&) = delete;
    ModalDepth& operator=(const ModalDepth&) = delete;

private:
    int& depth_;
};

}  // namespace

Form::Form(FormScreen& screen, const FormDesign& design)
    : screen_(screen), layout_(design), clicks_(layout_.size()), bound_(layout_.size()) {}

void Form::onClick(std::string_view control, std::function<void()> click) {
    const std::optional<size_t> index = layout_.find(control);
    if (!index) {
        throw std::logic_error("form " + std::string(name()) + " has no control " +
                               std::string(control));
    }
    clicks_[*index] = std::move(click);
}

void Form::onLoad(std::function<void()> load) { load_ = std::move(load); }

void Form::load() {
    if (loaded()) return;
    state_ = std::make_shared<FormState>();
    state_->controls.reserve(layout_.size());
    for (size_t i = 0; i < layout_.size(); ++i) {
        const ControlLayout& design = layout_[i];
        state_->controls.push_back(ControlState{bound_[i].value_or(std::string(design.caption)),
                                                design.visibility == Visibility::Visible,
                                                design.selection == Selection::Selected});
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

void Form::showModal() {
    load();
    const std::shared_ptr<FormState> state = state_;
    state->shown = true;
    const ModalDepth depth(screen_.modalDepth_);
    if (!state->displayed) {
        state->displayed = true;
        for (size_t i = 0; i < layout_.size(); ++i) {
            if (layout_[i].kind == ControlKind::Option && state->controls[i].selected) runClick(i);
        }
    }
    while (state->shown) {
        ensureFocus(layout_, *state);
        drawForm(screen_.machine_.text, layout_, *state);
        screen_.onScreen_ = this;
        const Key key = screen_.machine_.waitKey();
        handleKey(key);
    }
}

void Form::hide() {
    if (!loaded()) return;
    state_->shown = false;
    if (screen_.onScreen_ == this) {
        screen_.onScreen_ = nullptr;
        screen_.machine_.text.clear();
    }
}

void Form::unload() {
    hide();
    state_.reset();
}

ControlState& Form::control(std::string_view controlName) {
    const std::optional<size_t> index = layout_.find(controlName);
    if (!index) {
        throw std::logic_error("form " + std::string(name()) + " has no control " +
                               std::string(controlName));
    }
    return live().controls[*index];
}

void Form::setFocus(std::string_view controlName) {
    const ControlState& target = control(controlName);
    focusOn(layout_, *state_, static_cast<size_t>(&target - state_->controls.data()));
}

void Form::selectOption(std::string_view controlName) {
    const ControlState& option = control(controlName);
    markSelected(layout_, *state_, static_cast<size_t>(&option - state_->controls.data()));
}

void Form::bindCaption(std::string_view controlName, const std::string& caption) {
    ControlState& target = control(controlName);
    target.caption = caption;
    bound_[static_cast<size_t>(&target - state_->controls.data())] = caption;
}

const ControlState* Form::find(std::string_view controlName) const {
    const std::optional<size_t> index = layout_.find(controlName);
    return loaded() && index ? &state_->controls[*index] : nullptr;
}

void Form::handleKey(Key key) {
    // A Click may unload the form: keep its live copy until the key is handled.
    load();
    const std::shared_ptr<FormState> state = state_;
    if (const std::optional<size_t> clicked = applyKey(layout_, *state, key)) runClick(*clicked);
}

void Form::draw() {
    FormState& state = live();
    ensureFocus(layout_, state);
    drawForm(screen_.machine_.text, layout_, state);
}

}  // namespace dji

/*
 * Loads forms from fixed definitions, shows them, and turns keys and clicks into focus moves,
 * edited text, selections and calls of click procedures. showModal is the centre: it draws a form,
 * waits for a key and passes it to handleKey, until a procedure hides or unloads the form. The
 * loaded forms, the bound captions and the form on the screen are shared through
 * program.dialogs.forms. A procedure may unload the very form it was called from, so showModal and
 * clickAt hold a shared owner while it runs.
 */
#include "dialogs/forms.h"

#include <algorithm>
#include <stdexcept>

#include "shell/program.h"

namespace dji {

namespace {

// Only the letters A to Z are folded, so "CMDOK" equals "cmdOK". The sizes are compared first
// because std::equal reads as many characters of b as a has.
bool sameName(std::string_view a, std::string_view b) {
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

bool takesFocus(const Control& control) {
    return control.design->kind == ControlKind::Option ||
           control.design->kind == ControlKind::TextBox ||
           control.design->kind == ControlKind::Button;
}

// A Control* or a const Control*, as the form is.
template <typename SomeForm>
auto findControl(SomeForm& form, std::string_view name) -> decltype(&form.controls.front()) {
    for (auto& control : form.controls) {
        if (sameName(control.design->name, name)) return &control;
    }
    return nullptr;
}

int indexOf(const Form& form, const Control& control) {
    return static_cast<int>(&control - form.controls.data());
}

// The shared owner of a loaded form, to keep it alive while its procedures run.
std::shared_ptr<Form> ownerOf(Program& program, const Form& form) {
    for (const std::shared_ptr<Form>& loaded : program.dialogs.forms.loaded) {
        if (loaded.get() == &form) return loaded;
    }
    return nullptr;
}

// The first procedure under the control's name runs; a control without one does nothing. The loop
// walks the definition, not the loaded form, which the procedure may have unloaded.
void runClick(Program& program, const Form& form, const Control& control) {
    for (const ClickProcedure& procedure : form.definition->clicks) {
        if (sameName(procedure.control, control.design->name)) {
            procedure.click(program);
            return;
        }
    }
}

// The focusable controls that are showing, in tab order.
std::vector<int> focusableInTabOrder(const Form& form) {
    std::vector<int> indices;
    for (const Control& control : form.controls) {
        if (takesFocus(control) && form.showing(control)) {
            indices.push_back(indexOf(form, control));
        }
    }
    // The sort is stable, so controls with equal tab orders keep their order in the form.
    std::ranges::stable_sort(indices, {}, [&](int i) { return form.controls[i].design->tabOrder; });
    return indices;
}

// The option buttons of one frame that are showing, in tab order.
std::vector<int> optionGroup(const Form& form, int container) {
    std::vector<int> group;
    for (const int i : focusableInTabOrder(form)) {
        const Control& control = form.controls[i];
        if (control.design->kind == ControlKind::Option && control.container == container) {
            group.push_back(i);
        }
    }
    return group;
}

// Where the focus lands on a group of option buttons: its selected option, else its first.
int landingOption(const Form& form, int container) {
    const std::vector<int> group = optionGroup(form, container);
    const auto selected =
        std::ranges::find_if(group, [&](int i) { return form.controls[i].selected; });
    // The group is not empty here: tabStops asks only about the container of an option it has just
    // found showing.
    return selected != group.end() ? *selected : group.front();
}

// The tab stops: every focusable control that is showing, where a group of option buttons
// is one stop at the place of its first option.
std::vector<int> tabStops(const Form& form) {
    // Take options A and B in one frame with tab orders 0 and 1, and a text box with 2. With B
    // selected, A brings in B as the stop, B itself is skipped because its frame is already seen,
    // and the stops are B and the text box.
    std::vector<int> stops;
    std::vector<int> groupsSeen;
    for (const int i : focusableInTabOrder(form)) {
        const Control& control = form.controls[i];
        if (control.design->kind != ControlKind::Option) {
            stops.push_back(i);
        } else if (std::ranges::find(groupsSeen, control.container) == groupsSeen.end()) {
            groupsSeen.push_back(control.container);
            stops.push_back(landingOption(form, control.container));
        }
    }
    return stops;
}

void focusOn(Form& form, int index) {
    form.focus = index;
    const Control& control = form.controls[index];
    if (control.design->kind == ControlKind::TextBox) form.cursor = control.caption.size();
}

// A form displayed with its focus nowhere, or on a control that is no longer showing, puts
// the focus on its first tab stop. A Text that a procedure shortened keeps the cursor of its
// box inside the Text.
void ensureFocus(Form& form) {
    if (form.focus >= 0 && form.showing(form.controls[form.focus])) {
        form.cursor = std::min(form.cursor, form.controls[form.focus].caption.size());
        return;
    }
    const std::vector<int> stops = tabStops(form);
    if (stops.empty()) {
        // Nothing showing can take the focus; handleKey then drops every key but a click.
        form.focus = -1;
    } else {
        focusOn(form, stops.front());
    }
}

// The focus is on a tab stop, or on an option of a group that is one.
void moveFocus(Form& form, int step) {
    const std::vector<int> stops = tabStops(form);
    const Control& focused = form.controls[form.focus];
    // The focused option need not be the stop itself: setFocus can put the focus on an unselected
    // option, while the stop is the selected one. A stop in the same container therefore counts as
    // the present place.
    const auto here = std::ranges::find_if(stops, [&](int i) {
        const Control& stop = form.controls[i];
        return i == form.focus ||
               (focused.design->kind == ControlKind::Option &&
                stop.design->kind == ControlKind::Option && stop.container == focused.container);
    });
    const int count = static_cast<int>(stops.size());
    const int position = static_cast<int>(here - stops.begin());
    // A remainder can be negative in C++, so count is added before the second one. With 3 stops, a
    // step of -1 from position 0 gives (-1 + 3) % 3 = 2, the last stop.
    focusOn(form, stops[((position + step) % count + count) % count]);
}

void markSelected(Form& form, Control& option) {
    // The whole container is cleared first, the new option and hidden ones included, so that
    // exactly one is left selected.
    for (Control& other : form.controls) {
        if (other.design->kind == ControlKind::Option && other.container == option.container) {
            other.selected = false;
        }
    }
    option.selected = true;
}

// The user selects an option: it gets the focus and its Click runs.
void chooseOption(Program& program, Form& form, int index) {
    Control& option = form.controls[index];
    // Selection and focus are set before the Click runs, so the procedure sees the new state.
    markSelected(form, option);
    focusOn(form, index);
    runClick(program, form, option);
}

void stepOption(Program& program, Form& form, int step) {
    const std::vector<int> group = optionGroup(form, form.controls[form.focus].container);
    const int count = static_cast<int>(group.size());
    const int position = static_cast<int>(std::ranges::find(group, form.focus) - group.begin());
    chooseOption(program, form, group[((position + step) % count + count) % count]);
}

void editText(Form& form, Key key) {
    std::string& text = form.controls[form.focus].caption;
    size_t& cursor = form.cursor;
    cursor = std::min(cursor, text.size());
    switch (key.ext) {
    case ExtKey::Left:
        if (cursor > 0) --cursor;
        return;
    case ExtKey::Right:
        if (cursor < text.size()) ++cursor;
        return;
    case ExtKey::Home:
        cursor = 0;
        return;
    case ExtKey::End:
        cursor = text.size();
        return;
    case ExtKey::Delete:
        if (cursor < text.size()) text.erase(cursor, 1);
        return;
    case ExtKey::None:
        break;
    default:
        return;
    }
    // Backspace steps back before erasing: in 1995 with the cursor at 2 it removes the first 9,
    // leaving 195 and the cursor at 1. Other control codes and 127 change nothing.
    if (key.ch == kBackspace) {
        if (cursor > 0) text.erase(--cursor, 1);
    } else if (key.ch >= ' ' && key.ch != 127) {
        text.insert(cursor++, 1, static_cast<char>(key.ch));
    }
}

}  // namespace

// The form keeps pointers into its definition, which must outlive it. Captions, visibility and
// selection are copied because they change at run time; a form loaded anew starts from the design
// again.
Form::Form(const FormDefinition& definitionOfForm) : definition(&definitionOfForm) {
    controls.reserve(definition->controls.size());
    for (const ControlLayout& design : definition->controls) {
        Control control;
        control.design = &design;
        control.caption = std::string(design.caption);
        control.visible = design.visibility == Visibility::Visible;
        control.selected = design.selection == Selection::Selected;
        if (!design.container.empty()) {
            // find sees only the controls added so far, so a frame must stand before what lies in
            // it. Each container index is thus smaller than the control's own, which ends the
            // recursion in showing, screenRow and screenColumn.
            const Control* frame = find(design.container);
            if (frame == nullptr || frame->design->kind != ControlKind::Frame) {
                throw std::logic_error(
                    std::string(design.name) + " of " + std::string(definition->name) +
                    " lies in no frame before it named " + std::string(design.container));
            }
            control.container = indexOf(*this, *frame);
        }
        controls.push_back(std::move(control));
    }
}

Control* Form::find(std::string_view name) { return findControl(*this, name); }

const Control* Form::find(std::string_view name) const { return findControl(*this, name); }

bool Form::showing(const Control& control) const {
    return control.visible && (control.container < 0 || showing(controls[control.container]));
}

int Form::screenRow(const Control& control) const {
    const int inside = control.container < 0 ? 0 : screenRow(controls[control.container]);
    return inside + control.design->row;
}

int Form::screenColumn(const Control& control) const {
    const int inside = control.container < 0 ? 0 : screenColumn(controls[control.container]);
    return inside + control.design->column;
}

// A focused box scrolls just far enough to keep the cursor in its last cell: with width 11 and the
// cursor at 11 it starts at character 1, so the cursor is 10 cells in. Without the focus it starts
// at 0.
size_t Form::firstShownChar(const Control& textBox) const {
    const auto width = static_cast<size_t>(textBox.design->width);
    const bool focused = focus >= 0 && &controls[focus] == &textBox;
    return focused && cursor >= width ? cursor - (width - 1) : 0;
}

Form* findLoadedForm(Program& program, const FormDefinition& definition) {
    for (const std::shared_ptr<Form>& form : program.dialogs.forms.loaded) {
        if (form->definition == &definition) return form.get();
    }
    return nullptr;
}

Form& loadForm(Program& program, const FormDefinition& definition) {
    if (Form* form = findLoadedForm(program, definition)) return *form;
    FormSet& forms = program.dialogs.forms;
    const std::shared_ptr<Form> form = std::make_shared<Form>(definition);
    for (const BoundCaption& bound : forms.bound) {
        // The result of find is used unchecked because bindCaption records a name only after
        // control has found it on the form.
        if (bound.form == &definition) form->find(bound.control)->caption = bound.caption;
    }
    // The form joins the loaded list before its Load runs. A Load that asks for one of its own
    // controls would otherwise make loadForm build the form again, without end.
    forms.loaded.push_back(form);
    if (definition.load != nullptr) definition.load(program);
    return *form;
}

void showModal(Program& program, const FormDefinition& definition) {
    const std::shared_ptr<Form> form = ownerOf(program, loadForm(program, definition));
    FormSet& forms = program.dialogs.forms;
    form->shown = true;
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;
    } depth(forms.modalDepth);

    // On the first display after loading, the Click of each option already selected runs, so what
    // those procedures set agrees with the buttons. A form that was only hidden skips this; one
    // that was unloaded does it again.
    if (!form->displayed) {
        form->displayed = true;
        for (const Control& control : form->controls) {
            if (control.design->kind == ControlKind::Option && control.selected) {
                runClick(program, *form, control);
            }
        }
    }
    while (form->shown) {
        ensureFocus(*form);
        drawForm(program.machine.text, *form);
        forms.onScreen = form.get();
        const Key key = program.machine.waitKey();
        handleKey(program, *form, key);
    }
}

void hideForm(Program& program, const FormDefinition& definition) {
    Form* form = findLoadedForm(program, definition);
    if (form == nullptr) return;
    form->shown = false;
    FormSet& forms = program.dialogs.forms;
    if (forms.onScreen == form) {
        forms.onScreen = nullptr;
        program.machine.text.clear();
    }
}

void unloadForm(Program& program, const FormDefinition& definition) {
    // Hiding comes first so that onScreen does not keep pointing at the form erased next. Typed
    // text goes with the form, while bound captions stay, as they are stored outside it.
    hideForm(program, definition);
    std::erase_if(program.dialogs.forms.loaded, [&](const std::shared_ptr<Form>& form) {
        return form->definition == &definition;
    });
}

Control& control(Program& program, const FormDefinition& definition, std::string_view name) {
    Control* found = loadForm(program, definition).find(name);
    if (found == nullptr) {
        throw std::logic_error("form " + std::string(definition.name) + " has no control " +
                               std::string(name));
    }
    return *found;
}

void setFocus(Program& program, const FormDefinition& definition, std::string_view name) {
    Control& target = control(program, definition, name);
    Form& form = loadForm(program, definition);
    focusOn(form, indexOf(form, target));
}

// Unlike chooseOption, this neither runs the Click nor moves the focus. Before the first display
// that is enough, since showModal then runs the Click of the selected options.
void selectOption(Program& program, const FormDefinition& definition, std::string_view name) {
    markSelected(loadForm(program, definition), control(program, definition, name));
}

void bindCaption(Program& program, const FormDefinition& definition, std::string_view name,
                 const std::string& caption) {
    // control loads the form if need be and throws on an unknown name before anything is recorded.
    // An earlier binding of the same control is then replaced, so loadForm finds one for each
    // control.
    control(program, definition, name).caption = caption;
    std::vector<BoundCaption>& bound = program.dialogs.forms.bound;
    std::erase_if(bound, [&](const BoundCaption& b) {
        return b.form == &definition && sameName(b.control, name);
    });
    bound.push_back(BoundCaption{&definition, std::string(name), caption});
}

void handleKey(Program& program, Form& form, Key key) {
    if (key.ext == ExtKey::Click) {
        clickAt(program, key.row, key.col);
        return;
    }
    ensureFocus(form);
    if (form.focus < 0) return;
    if (key == Key::character(kTab)) {
        moveFocus(form, 1);
        return;
    }
    if (key == Key::extended(ExtKey::BackTab)) {
        moveFocus(form, -1);
        return;
    }
    Control& focused = form.controls[form.focus];
    switch (focused.design->kind) {
    case ControlKind::Button:
        if (key == Key::character(kEnter)) runClick(program, form, focused);
        return;
    case ControlKind::Option:
        if (key.ext == ExtKey::Up || key.ext == ExtKey::Left) stepOption(program, form, -1);
        if (key.ext == ExtKey::Down || key.ext == ExtKey::Right) stepOption(program, form, 1);
        return;
    case ControlKind::TextBox:
        editText(form, key);
        return;
    case ControlKind::Frame:
    case ControlKind::Label:
        return;
    }
}

void clickAt(Program& program, int row, int column) {
    const Form* onScreen = program.dialogs.forms.onScreen;
    if (onScreen == nullptr) return;
    const std::shared_ptr<Form> form = ownerOf(program, *onScreen);
    // The control drawn last at the cell is the one seen there.
    for (auto it = form->controls.rbegin(); it != form->controls.rend(); ++it) {
        const Control& control = *it;
        const int top = form->screenRow(control);
        const int left = form->screenColumn(control);
        // Ranges exclude their end: a button at row 2 with height 3 takes rows 2, 3 and 4.
        if (!form->showing(control) || row < top || row >= top + control.design->height ||
            column < left || column >= left + control.design->width) {
            continue;
        }
        const int index = indexOf(*form, control);
        switch (control.design->kind) {
        case ControlKind::Button:
            focusOn(*form, index);
            runClick(program, *form, control);
            break;
        case ControlKind::Option:
            chooseOption(program, *form, index);
            break;
        case ControlKind::TextBox:
            // firstShownChar must be asked while the old focus and cursor still hold, as they
            // decide which characters were in view. In a box showing from character 1, a click 3
            // cells in puts the cursor at 4, or at the end of a shorter text. focusOn would move
            // it to the end.
            form->cursor = std::min(control.caption.size(), form->firstShownChar(control) +
                                                                static_cast<size_t>(column - left));
            form->focus = index;
            break;
        case ControlKind::Frame:
        case ControlKind::Label:
            break;
        }
        // Only the topmost control gets the click; a label or frame there swallows it.
        return;
    }
}

void endProgram(Program&) { throw ProgramExit{}; }

}  // namespace dji

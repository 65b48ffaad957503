#pragma once
// The parts of the toolkit behind Form: focus, input and drawing on a form's live copy.
#include <cstddef>
#include <optional>

#include "forms/form.h"
#include "forms/layout.h"
#include "pc/keyboard.h"
#include "pc/pointer.h"

namespace dji {

class TextScreen;

// The live copy of a form loaded from its design: the captions, visibility and selection of
// its layout table, the focus nowhere.
FormState designedState(const FormLayout& layout);

// Visible itself and inside a visible frame.
bool showing(const FormLayout& layout, const FormState& state, size_t index);
// The first character of a text box's Text that its cells show: the Text scrolls so that
// the cursor of the focused box stays inside the box.
size_t firstShownChar(const FormLayout& layout, const FormState& state, size_t textBox);

void focusOn(const FormLayout& layout, FormState& state, size_t index);
// A form displayed with its focus nowhere, or on a control that is no longer showing, puts
// the focus on its first tab stop. A Text that a procedure shortened keeps the cursor of its
// box inside the Text.
void ensureFocus(const FormLayout& layout, FormState& state);
// Value = selected: the other option buttons of its frame are cleared.
void markSelected(const FormLayout& layout, FormState& state, size_t option);

// One keystroke, or a click of the pointer, on the live copy. Gives the control whose Click
// is due: a command button pressed, an option button chosen.
std::optional<size_t> applyKey(const FormLayout& layout, FormState& state, Key key);
std::optional<size_t> applyClick(const FormLayout& layout, FormState& state, Click click);

// Draws the form over the whole text screen and puts the cursor at the focus.
void drawForm(TextScreen& screen, const FormLayout& layout, const FormState& state);

}  // namespace dji

/*
 * Works out what a key or a click does to a form, using just the layout table and the FormState.
 * applyKey and applyClick change the state and give back the index of a pressed button or a chosen
 * option; running a Click or ending a show is left to the caller. Tab stops and option groups are
 * worked out anew from what is showing, so controls may be hidden or shown between keys.
 * moveFocus, stepOption and editText index by the focus and need it to be set, which applyKey
 * ensures first.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "forms/form_parts.h"

namespace dji {

namespace {

bool takesFocus(ControlKind kind) {
    return kind == ControlKind::Option || kind == ControlKind::TextBox ||
           kind == ControlKind::Button;
}

// The focusable controls that are showing, in tab order.
std::vector<size_t> focusableInTabOrder(const FormLayout& layout, const FormState& state) {
    std::vector<size_t> indices;
    for (size_t i = 0; i < layout.size(); ++i) {
        if (takesFocus(layout[i].kind) && showing(layout, state, i)) indices.push_back(i);
    }
    // Indices are gathered in table order and the sort is stable, so equal tab orders keep table
    // order: orders 2, 1, 2 at indices 0, 1, 2 give 1, 0, 2.
    std::stable_sort(indices.begin(), indices.end(),
                     [&](size_t a, size_t b) { return layout[a].tabOrder < layout[b].tabOrder; });
    return indices;
}

// The option buttons of one frame that are showing, in tab order.
std::vector<size_t> optionGroup(const FormLayout& layout, const FormState& state, int container) {
    std::vector<size_t> group;
    for (const size_t i : focusableInTabOrder(layout, state)) {
        if (layout[i].kind == ControlKind::Option && layout.container(i) == container) {
            group.push_back(i);
        }
    }
    return group;
}

// Where the focus lands on a group of option buttons: its selected option, else its first.
size_t landingOption(const FormLayout& layout, const FormState& state, int container) {
    const std::vector<size_t> group = optionGroup(layout, state, container);
    const auto selected = std::find_if(group.begin(), group.end(),
                                       [&](size_t i) { return state.controls[i].selected; });
    // front() needs a group that is not empty; tabStops asks just for containers where it has
    // found a showing option. A selected option that is hidden is not in the group, so the first
    // showing one is taken instead.
    return selected != group.end() ? *selected : group.front();
}

// The tab stops: every focusable control that is showing, where a group of option buttons
// is one stop at the place of its first option.
std::vector<size_t> tabStops(const FormLayout& layout, const FormState& state) {
    // With option A, text box T and option B in tab order, A and B in one frame and B selected,
    // the stops are B, T: the group keeps A's place but is entered at B.
    std::vector<size_t> stops;
    std::vector<int> groupsSeen;
    for (const size_t i : focusableInTabOrder(layout, state)) {
        if (layout[i].kind != ControlKind::Option) {
            stops.push_back(i);
        } else if (std::find(groupsSeen.begin(), groupsSeen.end(), layout.container(i)) ==
                   groupsSeen.end()) {
            groupsSeen.push_back(layout.container(i));
            stops.push_back(landingOption(layout, state, layout.container(i)));
        }
    }
    return stops;
}

// The entry `step` places after `current` in a list that wraps.
size_t stepInCycle(const std::vector<size_t>& cycle, size_t current, int step) {
    const int count = static_cast<int>(cycle.size());
    const int position = static_cast<int>(current);
    // The remainder of a negative number is negative in C++, hence the second count: position 0,
    // step -1 and count 3 give (-1 + 3) % 3 = 2, the last entry. The cycle must not be empty, as
    // its size divides.
    return cycle[static_cast<size_t>(((position + step) % count + count) % count)];
}

// The focus is on a tab stop, or on an option of a group that is one.
void moveFocus(const FormLayout& layout, FormState& state, int step) {
    const std::vector<size_t> stops = tabStops(layout, state);
    const auto focus = static_cast<size_t>(state.focus);
    const bool onOption = layout[focus].kind == ControlKind::Option;
    // The stop listed for a group is its landing option, while the focus may be on another option
    // of it, so options are matched by container.
    const auto here = std::find_if(stops.begin(), stops.end(), [&](size_t i) {
        return i == focus || (onOption && layout[i].kind == ControlKind::Option &&
                              layout.container(i) == layout.container(focus));
    });
    focusOn(layout, state, stepInCycle(stops, static_cast<size_t>(here - stops.begin()), step));
}

// The user selects an option: it gets the focus and its Click is due.
size_t chooseOption(const FormLayout& layout, FormState& state, size_t index) {
    markSelected(layout, state, index);
    focusOn(layout, state, index);
    // The index goes back even when the option was selected already, so its Click runs again, as
    // when an arrow is pressed in a group of one.
    return index;
}

size_t stepOption(const FormLayout& layout, FormState& state, int step) {
    const auto focus = static_cast<size_t>(state.focus);
    // Steps count from the focused option, not from the selected one, and pass over hidden
    // options. In a group 4, 5, 7 with the focus on 7, a step of 1 wraps to 4.
    const std::vector<size_t> group = optionGroup(layout, state, layout.container(focus));
    const auto position =
        static_cast<size_t>(std::find(group.begin(), group.end(), focus) - group.begin());
    return chooseOption(layout, state, stepInCycle(group, position, step));
}

void editText(FormState& state, Key key) {
    std::string& text = state.controls[static_cast<size_t>(state.focus)].caption;
    size_t& cursor = state.cursor;
    // The cursor may stand from 0 to text.size(), the latter being after the last character; erase
    // and insert throw beyond that.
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
    if (key.ch == kBackspace) {
        // The cursor moves back first and then marks the character to drop: "abc" with the cursor
        // at 2 becomes "ac" with the cursor at 1.
        if (cursor > 0) text.erase(--cursor, 1);
    } else if (key.ch >= ' ' && key.ch != 127) {
        // The length is not limited by the width of the box; firstShownChar scrolls a longer text.
        text.insert(cursor++, 1, static_cast<char>(key.ch));
    }
}

}  // namespace

// A control's own flag is not enough: hiding a frame hides what it holds, through nested frames
// too, and leaves the flags inside as they were.
bool showing(const FormLayout& layout, const FormState& state, size_t index) {
    const int frame = layout.container(index);
    return state.controls[index].visible &&
           (frame < 0 || showing(layout, state, static_cast<size_t>(frame)));
}

size_t firstShownChar(const FormLayout& layout, const FormState& state, size_t textBox) {
    const auto width = static_cast<size_t>(layout[textBox].width);
    const bool focused = state.focus >= 0 && static_cast<size_t>(state.focus) == textBox;
    // Keeps the cursor in the last column once it would pass the right edge: with width 10, cursor
    // 9 gives 0 and cursor 10 gives 10 - 9 = 1. A box without the focus starts at its first
    // character.
    return focused && state.cursor >= width ? state.cursor - (width - 1) : 0;
}

void focusOn(const FormLayout& layout, FormState& state, size_t index) {
    state.focus = static_cast<int>(index);
    if (layout[index].kind == ControlKind::TextBox)
        state.cursor = state.controls[index].caption.size();
}

void ensureFocus(const FormLayout& layout, FormState& state) {
    // A focus that is still showing stays put. The cursor is clamped because the owner may have
    // shortened the text meanwhile.
    if (state.focus >= 0 && showing(layout, state, static_cast<size_t>(state.focus))) {
        state.cursor =
            std::min(state.cursor, state.controls[static_cast<size_t>(state.focus)].caption.size());
        return;
    }
    const std::vector<size_t> stops = tabStops(layout, state);
    if (stops.empty()) {
        state.focus = -1;
    } else {
        focusOn(layout, state, stops.front());
    }
}

void markSelected(const FormLayout& layout, FormState& state, size_t option) {
    // Goes through the whole table rather than optionGroup so that hidden options are cleared too.
    // The chosen option is cleared with the rest, so it has to be set after the loop.
    for (size_t i = 0; i < layout.size(); ++i) {
        if (layout[i].kind == ControlKind::Option &&
            layout.container(i) == layout.container(option)) {
            state.controls[i].selected = false;
        }
    }
    state.controls[option].selected = true;
}

std::optional<size_t> applyKey(const FormLayout& layout, FormState& state, Key key) {
    ensureFocus(layout, state);
    if (state.focus < 0) return std::nullopt;
    // Tab and BackTab are taken before the kind of control is looked at, so they leave a text box
    // instead of editing it.
    if (key == Key::character(kTab)) {
        moveFocus(layout, state, 1);
        return std::nullopt;
    }
    if (key == Key::extended(ExtKey::BackTab)) {
        moveFocus(layout, state, -1);
        return std::nullopt;
    }
    const auto focus = static_cast<size_t>(state.focus);
    switch (layout[focus].kind) {
    case ControlKind::Button:
        if (key == Key::character(kEnter)) return focus;
        return std::nullopt;
    case ControlKind::Option:
        if (key.ext == ExtKey::Up || key.ext == ExtKey::Left) return stepOption(layout, state, -1);
        if (key.ext == ExtKey::Down || key.ext == ExtKey::Right)
            return stepOption(layout, state, 1);
        return std::nullopt;
    case ControlKind::TextBox:
        editText(state, key);
        return std::nullopt;
    case ControlKind::Frame:
    case ControlKind::Label:
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<size_t> applyClick(const FormLayout& layout, FormState& state, Click click) {
    const int row = click.row;
    const int column = click.col;
    // The control drawn last at the cell is the one seen there.
    for (size_t i = layout.size(); i-- > 0;) {
        const ControlLayout& design = layout[i];
        const int top = layout.screenRow(i);
        const int left = layout.screenColumn(i);
        if (!showing(layout, state, i) || row < top || row >= top + design.height ||
            column < left || column >= left + design.width) {
            continue;
        }
        switch (design.kind) {
        case ControlKind::Button:
            focusOn(layout, state, i);
            return i;
        case ControlKind::Option:
            return chooseOption(layout, state, i);
        case ControlKind::TextBox:
            // Worked out before the focus changes, because firstShownChar needs the old focus and
            // cursor to tell how far the text is scrolled. With width 10 and cursor 15 the first
            // character shown is 6, so a click 3 columns in puts the cursor at 9. focusOn would
            // move it to the end of the text.
            state.cursor =
                std::min(state.controls[i].caption.size(),
                         firstShownChar(layout, state, i) + static_cast<size_t>(column - left));
            state.focus = static_cast<int>(i);
            return std::nullopt;
        case ControlKind::Frame:
        case ControlKind::Label:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace dji

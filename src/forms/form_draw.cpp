/*
 * Paints the live state of a form onto the character cells of the text screen. The screen is
 * cleared first, then the form's caption is placed, then the showing controls are drawn in the
 * order of the layout table, so a later control covers an earlier one where they overlap.
 * Visibility and the scroll of a text box come from the helpers that input handling uses too,
 * which keeps a click on a cell in step with what is drawn there. The form state is only read; the
 * cells and the cursor of the screen are what changes.
 */
#include <algorithm>
#include <string>

#include "forms/form_parts.h"
#include "pc/text_screen.h"

namespace dji {

namespace {

// Code page 437 characters of the drawing.
constexpr char kBullet = '\x07';
constexpr char kPointerRight = '\x10';
constexpr char kPointerLeft = '\x11';
constexpr char kTopLeft = '\xDA';
constexpr char kTopRight = '\xBF';
constexpr char kBottomLeft = '\xC0';
constexpr char kBottomRight = '\xD9';
constexpr char kHorizontal = '\xC4';
constexpr char kVertical = '\xB3';

// In screen cells: row and column are absolute, with the offsets of the enclosing frames already
// added.
struct Box {
    int row = 0;
    int column = 0;
    int height = 0;
    int width = 0;
};

Box boxOf(const FormLayout& layout, size_t index) {
    return Box{layout.screenRow(index), layout.screenColumn(index), layout[index].height,
               layout[index].width};
}

void putClipped(TextScreen& screen, int row, int column, int width, std::string_view text,
                uint8_t attr) {
    // A negative width is raised to 0 first, because the cast to size_t would turn it into a huge
    // count and clip nothing.
    screen.put(row, column, text.substr(0, static_cast<size_t>(std::max(width, 0))), attr);
}

void drawFrame(TextScreen& screen, const Box& box, uint8_t attr) {
    screen.fill(box.row, box.column, box.height, box.width, ' ', attr);
    // With fewer than two rows or columns the corners would fall on the same cells, so such a
    // frame stays a plain filled area.
    if (box.height < 2 || box.width < 2) return;
    const int bottom = box.row + box.height - 1;
    const int right = box.column + box.width - 1;
    // The edges leave out the corner cells: a frame 10 wide gets a run of 8 from its second
    // column.
    screen.fill(box.row, box.column + 1, 1, box.width - 2, kHorizontal, attr);
    screen.fill(bottom, box.column + 1, 1, box.width - 2, kHorizontal, attr);
    screen.fill(box.row + 1, box.column, box.height - 2, 1, kVertical, attr);
    screen.fill(box.row + 1, right, box.height - 2, 1, kVertical, attr);
    screen.at(box.row, box.column) = Cell{static_cast<uint8_t>(kTopLeft), attr};
    screen.at(box.row, right) = Cell{static_cast<uint8_t>(kTopRight), attr};
    screen.at(bottom, box.column) = Cell{static_cast<uint8_t>(kBottomLeft), attr};
    screen.at(bottom, right) = Cell{static_cast<uint8_t>(kBottomRight), attr};
}

// A command button: its caption centred on the middle row; the focus shows as pointers on
// both sides of the caption.
void drawButton(TextScreen& screen, const Box& box, const std::string& caption, uint8_t attr,
                bool focused) {
    screen.fill(box.row, box.column, box.height, box.width, ' ', attr);
    // A button 3 rows high has its caption on the second row; one 2 rows high has it on the lower.
    const int middle = box.row + box.height / 2;
    const int length = std::min(static_cast<int>(caption.size()), box.width);
    // An odd cell left over goes to the right: width 11 and a caption of 4 leave 3 cells before it
    // and 4 after.
    const int start = box.column + (box.width - length) / 2;
    putClipped(screen, middle, start, length, caption, attr);
    if (!focused) return;
    // The pointers are held inside the box, so a caption as wide as the button loses its first and
    // last characters to them while focused.
    const int left = std::max(box.column, start - 1);
    const int right = std::min(box.column + box.width - 1, start + length);
    screen.at(middle, left) = Cell{static_cast<uint8_t>(kPointerRight), attr};
    screen.at(middle, right) = Cell{static_cast<uint8_t>(kPointerLeft), attr};
    screen.setCursor(middle, left);
}

// The caption goes on the top line when no control covers any of its cells: the pieces left
// between controls would read as nonsense.
void drawCaption(TextScreen& screen, const FormLayout& layout, const FormState& state,
                 uint8_t attr) {
    const std::string_view caption = layout.design().caption;
    if (caption.empty()) return;
    const int length = std::min(static_cast<int>(caption.size()), TextScreen::kCols);
    const int start = (TextScreen::kCols - length) / 2;
    for (size_t i = 0; i < layout.size(); ++i) {
        const Box box = boxOf(layout, i);
        // Any row of the box may be the one on screen row 0, so a box starting above the screen
        // counts too.
        const bool onTopLine = box.row <= 0 && box.row + box.height > 0;
        // Both ranges exclude their end: a caption of 20 on 80 columns takes 30 to 49, and a
        // control starting at column 50 leaves it alone.
        const bool overlaps = box.column < start + length && box.column + box.width > start;
        if (showing(layout, state, i) && onTopLine && overlaps) return;
    }
    putClipped(screen, 0, start, length, caption, attr);
}

}  // namespace

void drawForm(TextScreen& screen, const FormLayout& layout, const FormState& state) {
    const FormDesign& form = layout.design();
    const uint8_t formAttr = makeAttr(form.background, form.foreground);
    screen.fill(0, 0, TextScreen::kRows, TextScreen::kCols, ' ', formAttr);
    // The cursor rests here unless a focused control moves it below.
    screen.setCursor(0, 0);
    drawCaption(screen, layout, state, formAttr);

    for (size_t i = 0; i < layout.size(); ++i) {
        if (!showing(layout, state, i)) continue;
        const ControlLayout& design = layout[i];
        const ControlState& control = state.controls[i];
        const Box box = boxOf(layout, i);
        // A focus of -1 means none; the sign is tested before the cast, which would make it a
        // large index.
        const bool focused = state.focus >= 0 && static_cast<size_t>(state.focus) == i;
        // The focused option button or text box shows in reversed colours.
        const uint8_t attr = focused && design.kind != ControlKind::Button
                                 ? makeAttr(design.foreground, design.background)
                                 : makeAttr(design.background, design.foreground);
        switch (design.kind) {
        case ControlKind::Frame:
            drawFrame(screen, box, attr);
            break;
        case ControlKind::Label:
            screen.fill(box.row, box.column, box.height, box.width, ' ', attr);
            putClipped(screen, box.row, box.column, box.width, control.caption, attr);
            break;
        case ControlKind::Option: {
            screen.fill(box.row, box.column, box.height, box.width, ' ', attr);
            const std::string mark = control.selected ? std::string{'(', kBullet, ')'} : "( )";
            putClipped(screen, box.row, box.column, box.width, mark + " " + control.caption, attr);
            // The cursor goes between the parentheses, on the bullet or the blank.
            if (focused) screen.setCursor(box.row, box.column + 1);
            break;
        }
        case ControlKind::TextBox: {
            screen.fill(box.row, box.column, box.height, box.width, ' ', attr);
            const size_t first = firstShownChar(layout, state, i);
            // substr throws when its start lies past the end, so the start is limited to the
            // length of the Text.
            putClipped(
                screen, box.row, box.column, box.width,
                std::string_view(control.caption).substr(std::min(first, control.caption.size())),
                attr);
            if (focused) {
                // The first shown character is never past the cursor, so the difference cannot
                // wrap: width 10 and cursor 12 give first 3 and cell 9, the last of the box.
                screen.setCursor(box.row, box.column + static_cast<int>(state.cursor - first));
            }
            break;
        }
        case ControlKind::Button:
            drawButton(screen, box, control.caption, attr, focused);
            break;
        }
    }
}

}  // namespace dji

/*
 * Checks the text screen's cells, cursor and change counter, with rows and columns counted from 0.
 * print writes at the cursor and moves it, wrapping and scrolling as needed, while put and fill
 * take a position of their own, are clipped at the edges and leave the cursor alone. Tests read
 * the cells back a row at a time and compare them with text padded to the full width.
 */
#include "pc/text_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace dji {
namespace {

// Trailing blanks are kept, so the result has 80 characters and stray text at the end of a row
// shows up.
std::string row(const TextScreen& screen, int r) {
    std::string text;
    for (int c = 0; c < TextScreen::kCols; ++c) {
        text.push_back(static_cast<char>(screen.at(r, c).ch));
    }
    return text;
}

// The text must not be longer than a row: the subtraction is unsigned and would wrap to a huge
// count.
std::string padded(const std::string& text) {
    return text + std::string(TextScreen::kCols - text.size(), ' ');
}

TEST(TextScreenTest, PrintWritesAtTheCursorAndEndsTheLine) {
    TextScreen screen;
    screen.setCursor(3, 10);
    screen.print("AB", false);
    EXPECT_EQ(screen.cursorRow(), 3);
    EXPECT_EQ(screen.cursorCol(), 12);
    screen.print("C", true);
    EXPECT_EQ(screen.cursorRow(), 4);
    EXPECT_EQ(screen.cursorCol(), 0);
    EXPECT_EQ(row(screen, 3), padded(std::string(10, ' ') + "ABC"));
    EXPECT_EQ(screen.at(3, 10), (Cell{'A', 0x07}));
}

TEST(TextScreenTest, PrintWrapsAtTheLastColumn) {
    TextScreen screen;
    screen.print(std::string(85, 'x'), false);
    EXPECT_EQ(row(screen, 0), std::string(80, 'x'));
    EXPECT_EQ(row(screen, 1), padded(std::string(5, 'x')));
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorCol(), 5);
}

TEST(TextScreenTest, LineEndOnTheLastRowScrollsUp) {
    TextScreen screen;
    // Dots in another attribute make the row that scrolling brings in stand out: it must be blank
    // and in 0x07, not a copy of its neighbour.
    screen.fill(0, 0, TextScreen::kRows, TextScreen::kCols, '.', 0x1F);
    screen.put(0, 0, "top", 0x1F);
    screen.put(1, 0, "second", 0x1F);
    screen.setCursor(TextScreen::kRows - 1, 0);
    // The text goes on row 24 first; the line end then moves the rows up, which leaves it on row
    // 23 and the cursor on row 24.
    screen.print("last", true);
    EXPECT_EQ(row(screen, 0).substr(0, 6), "second");
    EXPECT_EQ(row(screen, TextScreen::kRows - 2).substr(0, 5), "last.");
    EXPECT_EQ(row(screen, TextScreen::kRows - 1), padded(""));
    for (int c = 0; c < TextScreen::kCols; ++c) {
        EXPECT_EQ(screen.at(TextScreen::kRows - 1, c).attr, 0x07) << "column " << c;
    }
    EXPECT_EQ(screen.cursorRow(), TextScreen::kRows - 1);
    EXPECT_EQ(screen.cursorCol(), 0);

    // Writing the bottom right cell wraps at once and so scrolls too.
    screen.setCursor(TextScreen::kRows - 1, TextScreen::kCols - 1);
    screen.print("z", false);
    EXPECT_EQ(screen.at(TextScreen::kRows - 2, TextScreen::kCols - 1).ch, 'z');
    EXPECT_EQ(screen.cursorRow(), TextScreen::kRows - 1);
    EXPECT_EQ(screen.cursorCol(), 0);
}

TEST(TextScreenTest, PutAndFillAreClippedAndLeaveTheCursor) {
    TextScreen screen;
    screen.setCursor(5, 5);
    // Columns 77 to 79 take "abc"; the rest is dropped, not wrapped to row 3.
    screen.put(2, 77, "abcdef", 0x70);
    screen.put(-1, 0, "off", 0x70);
    screen.put(TextScreen::kRows, 0, "off", 0x70);
    // x and y fall on columns -2 and -1, so z lands on column 0: clipping on the left skips
    // characters and does not shift the text.
    screen.put(3, -2, "xyz", 0x70);
    // Five rows by five columns are asked for, but just rows 23 and 24 of columns 78 and 79 exist.
    screen.fill(23, 78, 5, 5, '#', 0x4E);
    EXPECT_EQ(row(screen, 2), std::string(77, ' ') + "abc");
    EXPECT_EQ(row(screen, 3), padded("z"));
    EXPECT_EQ(screen.at(23, 78), (Cell{'#', 0x4E}));
    EXPECT_EQ(screen.at(24, 79), (Cell{'#', 0x4E}));
    EXPECT_EQ(screen.at(23, 77), Cell{});
    EXPECT_EQ(screen.cursorRow(), 5);
    EXPECT_EQ(screen.cursorCol(), 5);
}

TEST(TextScreenTest, DumpTextShowsCodePage437AsUtf8) {
    TextScreen screen;
    screen.put(0, 0, "\xC9\xCD\xBB", 0x07);
    // Byte 1 is a control code in ASCII but has a glyph in code page 437, so the dump must show it
    // as a character of its own.
    screen.put(24, 78, "\xDD\x01", 0x07);
    const std::string dump = screen.dumpText();
    const std::string blank = padded("") + "\n";
    std::string expected = "\u2554\u2550\u2557" + std::string(77, ' ') + "\n";
    for (int r = 1; r < TextScreen::kRows - 1; ++r) expected += blank;
    expected += std::string(78, ' ') + "\u258C\u263A\n";
    EXPECT_EQ(dump, expected);
}

TEST(TextScreenTest, ClearBlanksInTheAttributeAndHomesTheCursor) {
    TextScreen screen;
    screen.print("hello", false);
    screen.clear(0x17);
    EXPECT_EQ(screen.at(0, 0), (Cell{' ', 0x17}));
    EXPECT_EQ(screen.at(24, 79), (Cell{' ', 0x17}));
    EXPECT_EQ(screen.cursorRow(), 0);
    EXPECT_EQ(screen.cursorCol(), 0);
}

TEST(TextScreenTest, VersionChangesWithEveryChange) {
    struct Case {
        const char* name;
        void (*change)(TextScreen&);
    };
    const Case cases[] = {
        {"clear", [](TextScreen& s) { s.clear(); }},
        {"put", [](TextScreen& s) { s.put(1, 1, "a", 0x07); }},
        {"fill", [](TextScreen& s) { s.fill(1, 1, 2, 2, 'b', 0x07); }},
        {"print", [](TextScreen& s) { s.print("c", false); }},
        {"line end", [](TextScreen& s) { s.print("", true); }},
        {"cursor", [](TextScreen& s) { s.setCursor(7, 7); }},
    };
    for (const Case& c : cases) {
        // A new screen for each case, so that no change can lean on an earlier one. Moving the
        // cursor counts as a change though no cell differs.
        TextScreen screen;
        const uint64_t before = screen.version();
        c.change(screen);
        EXPECT_GT(screen.version(), before) << c.name;
    }
}

}  // namespace
}  // namespace dji

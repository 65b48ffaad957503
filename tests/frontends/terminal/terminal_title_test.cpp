/*
 * Checks the text that puts a program's status into a terminal's title: which terminal names get a
 * title, how the title is put together, and the escape sequences that set it and give the old one
 * back.
 */
#include "frontends/terminal/terminal_title.h"

#include <gtest/gtest.h>

#include <string>

namespace dji {
namespace {

TEST(TakesTitle, XtermAndTheTerminalsThatFollowItNotTheConsole) {
    struct Case {
        const char* term;
        bool titled;
    };
    // Names match by family: a suffix after a dash or a dot is accepted, while "xtermish" only
    // begins like xterm and is refused.
    const Case cases[] = {
        {"xterm", true},
        {"xterm-256color", true},
        {"screen", true},
        {"screen.xterm-256color", true},
        {"tmux-256color", true},
        {"rxvt-unicode-256color", true},
        {"st-256color", true},
        {"linux", false},
        {"dumb", false},
        {"vt100", false},
        {"", false},
        {"xtermish", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(takesTitle(c.term), c.titled) << c.term;
    }
}

TEST(TitleFor, TheStatusWordsAfterTheProgramsName) {
    struct Case {
        std::string words;
        std::string title;
    };
    // A control byte among the words could end the title sequence early, so it is dropped and the
    // printable bytes around it stay.
    const Case cases[] = {
        {"", "djichart"},
        {"chart options", "djichart - chart options"},
        {"Monthly bar chart - page 2", "djichart - Monthly bar chart - page 2"},
        {"bell\a, escape\x1b]0;x, delete\x7F", "djichart - bell, escape]0;x, delete"},
        {"caf\xC3\xA9", "djichart - caf\xC3\xA9"},  // UTF-8 passes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(titleFor(c.words), c.title) << testing::PrintToString(c.words);
    }
}

TEST(TitleSequences, TheFirstSavesTheTerminalsTitleAndTheEndRestoresIt) {
    EXPECT_EQ(setTitleSequence("djichart", true), "\x1b[22;2t\x1b]2;djichart\a");
    EXPECT_EQ(setTitleSequence("djichart - x", false), "\x1b]2;djichart - x\a");
    // The title is emptied before the saved one is popped, so a terminal that keeps no stack of
    // titles ends with a blank one, not a stale one.
    EXPECT_EQ(restoreTitleSequence(), "\x1b]2;\a\x1b[23;2t");
}

}  // namespace
}  // namespace dji

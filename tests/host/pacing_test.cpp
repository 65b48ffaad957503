/*
 * Checks how a host loop is paced: when to look at the input again and when to show the screen
 * again. Times are passed in as durations since the clock's start, so nothing sleeps. The due
 * questions leave the intervals running; inputTaken() and shown() start them anew, and have to be
 * called once the work is done.
 */
#include "host/pacing.h"

#include <gtest/gtest.h>

#include "support/test_machine.h"

namespace dji {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// A machine to show and a pacing on a clock the test sets.
struct Paced : test::TestMachine {
    Pacing pacing;
};

TEST(Pacing, LooksAtTheInputOnceAMillisecondAtMost) {
    Pacing pacing;
    EXPECT_FALSE(pacing.inputDue(microseconds(999)));  // the clock's start counts as a look
    EXPECT_TRUE(pacing.inputDue(milliseconds(1)));
    pacing.inputTaken(milliseconds(5));
    EXPECT_FALSE(pacing.inputDue(milliseconds(5)));
    EXPECT_FALSE(pacing.inputDue(microseconds(5999)));
    EXPECT_TRUE(pacing.inputDue(milliseconds(6)));
}

TEST(Pacing, ShowsAChangedScreenOnceAnIntervalHasPassed) {
    Paced p;
    EXPECT_TRUE(p.pacing.needsShow(p.machine));  // nothing shown yet
    // A first show waits out the interval too, counted from the clock's start.
    EXPECT_FALSE(p.pacing.showDue(p.machine, milliseconds(15)));
    EXPECT_TRUE(p.pacing.showDue(p.machine, milliseconds(16)));
    p.pacing.shown(p.machine, milliseconds(20));
    EXPECT_FALSE(p.pacing.needsShow(p.machine));
    EXPECT_FALSE(p.pacing.showDue(p.machine, milliseconds(500)));  // nothing changed
    p.machine.text.print("x", false);
    EXPECT_TRUE(p.pacing.needsShow(p.machine));
    EXPECT_FALSE(p.pacing.showDue(p.machine, milliseconds(35)));
    // Counted from the last show at 20, not from the change: 20 + 16 = 36.
    EXPECT_TRUE(p.pacing.showDue(p.machine, milliseconds(36)));
    // A longer interval, as for a page that costs more to send.
    EXPECT_FALSE(p.pacing.showDue(p.machine, milliseconds(219), milliseconds(200)));
    // Still 20 + 200: the yes given at 36 did not count as a show.
    EXPECT_TRUE(p.pacing.showDue(p.machine, milliseconds(220), milliseconds(200)));
}

TEST(Pacing, WhatCallsForAShow) {
    struct Case {
        const char* what;
        void (*change)(Paced&);
        bool needsShow;
    };
    const Case cases[] = {
        {"nothing", [](Paced&) {}, false},
        {"text printed", [](Paced& p) { p.machine.text.print("x", false); }, true},
        {"the display exposed", [](Paced& p) { p.pacing.expose(); }, true},
        {"mode 12h set",
         [](Paced& p) { ASSERT_TRUE(p.machine.vga.setMode(VideoMode::Graphics12h)); }, true},
        {"a pixel set in text mode", [](Paced& p) { p.machine.vga.setPixel(1, 1, 4); }, false},
    };
    for (const Case& c : cases) {
        Paced p;
        // A fresh pacing needs a show whatever happens, which would hide what the change itself
        // does.
        p.pacing.shown(p.machine, milliseconds(0));
        c.change(p);
        EXPECT_EQ(p.pacing.needsShow(p.machine), c.needsShow) << c.what;
        p.pacing.shown(p.machine, milliseconds(1));
        // An exposure must end with the show as well, or the same screen would be sent again and
        // again.
        EXPECT_FALSE(p.pacing.needsShow(p.machine)) << c.what << ", once shown";
    }
}

}  // namespace
}  // namespace dji

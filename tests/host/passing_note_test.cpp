/*
 * Checks a note that is shown for a few seconds, on times the test passes in. left() tells a wait
 * how long it may sleep: nothing when there is no note, zero when one is overdue. lapse() and
 * clear() remove the note and return true only if there was one to remove.
 */
#include "host/passing_note.h"

#include <gtest/gtest.h>

#include <chrono>

namespace dji {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(PassingNote, SaidForFourSecondsThenGone) {
    PassingNote note;
    EXPECT_EQ(note.left(seconds(1)), std::nullopt);
    note.say("screenshot saved as /tmp/a.png", seconds(10));
    EXPECT_EQ(note.left(seconds(10)), seconds(4));
    EXPECT_FALSE(note.lapse(seconds(14) - milliseconds(1)));
    EXPECT_EQ(note.words(), "screenshot saved as /tmp/a.png");
    EXPECT_EQ(note.left(seconds(13)), seconds(1));
    EXPECT_TRUE(note.lapse(seconds(14)));
    EXPECT_EQ(note.words(), "");
    EXPECT_FALSE(note.lapse(seconds(15)));  // gone once
    EXPECT_EQ(note.left(seconds(15)), std::nullopt);
}

TEST(PassingNote, ANewNoteStartsItsOwnSecondsAndALateWaitSleepsNoMore) {
    PassingNote note;
    note.say("first", seconds(0));
    note.say("second", seconds(3));
    // The first note would have ended here, at 0 + 4; the second lasts until 3 + 4 = 7.
    EXPECT_FALSE(note.lapse(seconds(4)));
    EXPECT_EQ(note.words(), "second");
    // Looked at only after its end: a wait does not sleep at all.
    EXPECT_EQ(note.left(seconds(9)), seconds(0));
    EXPECT_TRUE(note.lapse(seconds(9)));
}

TEST(PassingNote, AKeyForTheProgramClearsItAtOnce) {
    PassingNote note;
    EXPECT_FALSE(note.clear());
    note.say("no screenshot: cannot write", seconds(0));
    EXPECT_TRUE(note.clear());
    EXPECT_EQ(note.words(), "");
    EXPECT_FALSE(note.clear());
    // Past the cleared note's end at 4, yet its lapse is not reported a second time.
    EXPECT_FALSE(note.lapse(seconds(5)));
}

}  // namespace
}  // namespace dji

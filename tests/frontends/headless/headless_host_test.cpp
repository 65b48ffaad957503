/*
 * Runs a machine on a headless host fed by a key script and checks what its reads return, when the
 * program ends, and which snapshots and notices the host leaves behind. Each test builds its own
 * Rig, drives it mostly through waiting and non-waiting reads, then looks at the host's counters,
 * the notice stream or a temporary folder. Reads use up the script and waits trigger the saving
 * and the notices, so the order of calls in a test is part of what it checks.
 */
#include "frontends/headless/headless_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "pc/machine.h"
#include "support/lagging_printer.h"
#include "support/temp_dir.h"

namespace dji {
namespace {

// A machine run by a headless host on a key script.
struct Rig {
    explicit Rig(std::string_view script,
                 std::optional<std::filesystem::path> screens = std::nullopt,
                 PageWaits pageWaits = PageWaits::scripted, std::ostream* notices = nullptr)
        : host(parseKeyScript(script), std::move(screens), pageWaits, notices),
          machine(std::make_unique<Machine>(host, printer, manual.clock(), MachineConfig{})) {}

    // The machine is built from the host, the printer and the clock, so they are declared before
    // it: members are constructed in this order and destroyed in reverse, the machine first.
    HeadlessHost host;
    test::LaggingPrinter printer;
    ManualClock manual;
    std::unique_ptr<Machine> machine;
};

Key key(char c) { return Key::character(static_cast<uint8_t>(c)); }

// What n non-waiting reads in a row find: '.' for nothing, else the character.
std::string polls(Machine& machine, int n) {
    // A scripted '.' would look the same as an empty read, so scripts used with this helper need
    // other characters.
    std::string found;
    for (int i = 0; i < n; ++i) {
        const std::optional<Key> k = machine.pollKey();
        found += k ? static_cast<char>(k->ch) : '.';
    }
    return found;
}

TEST(HeadlessHost, WaitingReadsTakeTheScriptInOrderThenTheProgramEnds) {
    Rig rig("a{Enter}{Up}");
    EXPECT_EQ(rig.machine->waitKey(), key('a'));
    EXPECT_EQ(rig.machine->waitKey(), Key::character(kEnter));
    EXPECT_EQ(rig.machine->waitKey(), Key::extended(ExtKey::Up));
    EXPECT_THROW(rig.machine->waitKey(), ProgramExit);
    EXPECT_EQ(rig.host.keysTaken(), 3u);
}

TEST(HeadlessHost, PlainKeystrokesAreNeverTakenByNonWaitingReads) {
    Rig rig("ab");
    EXPECT_EQ(polls(*rig.machine, 50), std::string(50, '.'));
    EXPECT_EQ(rig.machine->waitKey(), key('a'));
    EXPECT_EQ(polls(*rig.machine, 50), std::string(50, '.'));
    EXPECT_EQ(rig.machine->waitKey(), key('b'));
}

TEST(HeadlessHost, PollKeystrokeIsTakenByTheNthNonWaitingRead) {
    Rig rig("{Poll 3}x{Poll 1}y{Poll 2}z");
    // Each count starts afresh after the keystroke before it: x comes at read 3, y at the very
    // next read, z at the second read after y, and the last two reads find the script used up.
    EXPECT_EQ(polls(*rig.machine, 8), "..xy.z..");
}

TEST(HeadlessHost, PollCountStartsWhenTheWaitingReadTakesThePreviousKeystroke) {
    // The reads made while 'a' waits for a waiting read do not count towards 'b'.
    Rig rig("a{Poll 2}b");
    EXPECT_EQ(polls(*rig.machine, 5), ".....");
    EXPECT_EQ(rig.machine->waitKey(), key('a'));
    EXPECT_EQ(polls(*rig.machine, 3), ".b.");
}

TEST(HeadlessHost, WaitingReadTakesAPendingPollKeystroke) {
    // Typed ahead while the program worked; it is there when the program waits.
    Rig rig("{Poll 5}x{Poll 2}y");
    EXPECT_EQ(polls(*rig.machine, 4), "....");
    // The wait takes x after four of its five reads. The fifth is not owed any more: y's count of
    // two starts here.
    EXPECT_EQ(rig.machine->waitKey(), key('x'));
    EXPECT_EQ(polls(*rig.machine, 2), ".y");
}

TEST(HeadlessHost, UsedUpScriptLeavesNonWaitingReadsEmpty) {
    Rig rig("{Poll 1}x");
    EXPECT_EQ(polls(*rig.machine, 3), "x..");
    EXPECT_THROW(rig.machine->waitKey(), ProgramExit);
}

// Nothing shows the status words here: a wait for a printer that takes nothing is told as a
// notice, once, when the words would appear.
TEST(HeadlessHost, APrinterThatTakesNothingIsToldAsANotice) {
    std::ostringstream notices;
    // Escape arrives at non-waiting read kStalledSteps + 3, late enough for the notice to appear
    // first. The callback's exception then leaves the wait, so the printer has been waited on one
    // time fewer than that.
    Rig rig("{Poll " + std::to_string(Machine::kStalledSteps + 3) + "}{Esc}", std::nullopt,
            PageWaits::scripted, &notices);
    rig.printer.behindAt = 0;
    struct Escaped {};
    EXPECT_THROW(rig.machine->waitForPrinter([](Key typed) {
        if (typed.isEscape()) throw Escaped{};
    }),
                 Escaped);
    EXPECT_EQ(notices.str(), "djichart: the printer is not taking data\n");
    EXPECT_EQ(rig.printer.waits, Machine::kStalledSteps + 2);
}

TEST(HeadlessHost, TonesAreOnlyRecorded) {
    Rig rig("");
    rig.machine->tone(800, 1);
    EXPECT_EQ(rig.machine->speaker.history(), (std::vector<Tone>{{800, 1}}));
}

TEST(HeadlessHost, WaitSavesTheScreenWhenItChangedAndBeforeTheEnd) {
    test::TempDir screens;
    Rig rig("ab", screens.path());
    rig.machine->text.print("FIRST", true);
    rig.machine->waitKey();
    rig.machine->waitKey();  // nothing changed: no snapshot
    rig.machine->text.print("SECOND", true);
    // The script is used up, but the changed screen is saved before the exception leaves the wait,
    // which makes this the second snapshot.
    EXPECT_THROW(rig.machine->waitKey(), ProgramExit);
    EXPECT_EQ(rig.host.snapshotCount(), 2);
    EXPECT_TRUE(test::readFile(screens / "0001.txt").starts_with("FIRST "));
    EXPECT_NE(test::readFile(screens / "0002.txt").find("SECOND"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(screens / "0003.txt"));
}

TEST(HeadlessHost, TurnedPageWaitsKeepOnlyThePagesAndAreAnsweredOnceTheScriptIsUsedUp) {
    test::TempDir screens;
    Rig rig("ab", screens.path(), PageWaits::turned);
    Machine& machine = *rig.machine;
    machine.text.print("FORM", true);
    EXPECT_EQ(machine.waitKey(), key('a'));  // a form's wait: not saved
    ASSERT_TRUE(machine.vga.setMode(VideoMode::Graphics12h));
    machine.vga.setPixel(0, 0, 4);
    EXPECT_EQ(machine.waitKey(), key('b'));  // the script comes first
    machine.vga.setPixel(1, 0, 4);
    // With the script used up, a wait on a graphics page is answered with a space instead of
    // ending the program.
    EXPECT_EQ(machine.waitKey(), key(' '));
    EXPECT_EQ(machine.waitKey(), key(' '));  // the same page again: saved once
    // Back in text mode a wait is no longer answered, so the next one ends the program and saves
    // nothing.
    EXPECT_TRUE(machine.vga.setMode(VideoMode::Text80));
    EXPECT_THROW(machine.waitKey(), ProgramExit);
    EXPECT_EQ(rig.host.snapshotCount(), 2);
    // Pixel (1, 0) was set between the two saved waits, so it tells the pages apart: 0 in the
    // first, 4 in the second.
    EXPECT_EQ(readIndexedPng(screens / "0001.png").at(1, 0), 0);
    EXPECT_EQ(readIndexedPng(screens / "0002.png").at(1, 0), 4);
    EXPECT_FALSE(std::filesystem::exists(screens / "0001.txt"));
    EXPECT_FALSE(std::filesystem::exists(screens / "0003.png"));
}

TEST(HeadlessHost, WithoutScreensFolderNothingIsSaved) {
    Rig rig("a");
    rig.machine->text.print("TEXT", true);
    rig.machine->waitKey();
    EXPECT_EQ(rig.host.snapshotCount(), 0);
}

TEST(HeadlessHost, EachNoticeIsWrittenOnceAtTheNextWaitAlsoAtTheEnd) {
    std::ostringstream notices;
    Rig rig("ab", std::nullopt, PageWaits::scripted, &notices);
    rig.machine->setStatus("only a status");
    rig.machine->waitKey();
    EXPECT_EQ(notices.str(), "");
    rig.machine->notify("no column");
    rig.machine->waitKey();
    rig.machine->notify("no column");  // said again: a chart of its own
    rig.machine->setStatus("options");
    // The status set after the notice does not displace it: the notice is still written before the
    // program ends, and the status stays as set.
    EXPECT_THROW(rig.machine->waitKey(), ProgramExit);
    EXPECT_EQ(notices.str(), "djichart: no column\ndjichart: no column\n");
    EXPECT_EQ(rig.machine->status(), "options");
}

}  // namespace
}  // namespace dji

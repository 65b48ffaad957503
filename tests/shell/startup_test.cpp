/*
 * Checks the steps around a chart run: finding the program's directory, reading the daily price
 * file, checking the video system, timing the busy loop and resetting the output. The file and
 * video tests act on a ProgramMachine and read the results from its program's startup values, its
 * screen and its speaker. The timing tests replace real time with clocks that move only when they
 * are read, so their counts are exact and can be compared between the direct, the sliced and the
 * background measurement.
 */
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shell/calibration.h"
#include "support/price_fixture.h"
#include "support/program_machine.h"
#include "support/settings_codes.h"
#include "support/special_files.h"

namespace dji {
namespace {

using test::ProgramMachine;

// The directory is everything up to and including the last slash, so a file name can be appended
// to it directly. A path without a slash gives an empty string, and the file name then stands
// alone.
TEST(ProgramDir, IsTheDirectoryOfTheProgramWithItsSeparator) {
    struct Row {
        const char* path;
        const char* dir;
    };
    const Row rows[] = {
        {"/opt/charts/djichart", "/opt/charts/"},
        {"/C/CHARTS/ABCDEFGH.EXE", "/C/CHARTS/"},
        {"/usr/local/bin/a-much-longer-program-name", "/usr/local/bin/"},
        {"/djichart", "/"},
        {"djichart", ""},
        {"", ""},
    };
    for (const Row& row : rows) EXPECT_EQ(programDirOf(row.path), row.dir) << row.path;
}

class DailyFileTest : public ::testing::Test {
protected:
    test::TempDir dir;

    // Replaces the daily file and points the program at its directory; nothing is read until the
    // test calls readDailyFile.
    void startWith(const std::vector<PriceRecord>& records) {
        test::writePriceFile(dir.path(), kDailyFileName, records);
        machine.program.startup.programDir = dir.path();
    }

    ProgramMachine machine;
};

TEST_F(DailyFileTest, KeepsRecordOneAndTheBoundDates) {
    startWith({test::priceRecord(18960526, 0, 0, 4094, '2'),
               test::priceRecord(18960527, 0, 0, 4010, '3'),
               test::priceRecord(18960528, 4100, 3990, 4050, '4')});
    readDailyFile(machine.program);
    const StartupValues& startup = machine.program.startup;
    // Record one is kept apart with its own date, flag and close. The first date offered comes
    // from record two, here 18960527, and the last date from the final record.
    EXPECT_EQ(startup.recordOneDate, "18960526");
    EXPECT_EQ(startup.recordOneFlag, '2');
    // The close is held in its encoded form and has to be decoded before it is compared.
    EXPECT_EQ(decodePrice(startup.recordOneClose), 4094u);
    EXPECT_EQ(startup.firstDate, "18960527");
    EXPECT_EQ(startup.lastDate, "18960528");
    EXPECT_EQ(machine.program.fileEnd.lastRecord, 3);
}

TEST_F(DailyFileTest, YearEndSubstitutionOnlyForTheTwoDates) {
    // Just the exact dates 19941230 and 19951229 are shown as 31 December of their year. Their
    // neighbours 19951230 and 19941229 stay as they are, so this is no general rounding to the
    // year's end.
    const std::pair<int32_t, const char*> rows[] = {
        {19941230, "19941231"},
        {19951229, "19951231"},
        {19951230, "19951230"},
        {19941229, "19941229"},
    };
    for (const auto& [last, shown] : rows) {
        startWith({test::priceRecord(19900102, 1, 1, 1, '1'),
                   test::priceRecord(19900103, 1, 1, 1, '2'), test::priceRecord(last, 1, 1, 1)});
        readDailyFile(machine.program);
        EXPECT_EQ(machine.program.startup.lastDate, shown) << last;
    }
}

// Each refusal names the path; a FIFO, which nobody writes, is refused without waiting on it.
TEST_F(DailyFileTest, RefusesAFileThatCannotMakeAChart) {
    // The records are written only if create is set, and special puts something other than a
    // regular file under the name. With neither, the file is missing; create with no records makes
    // an empty file.
    struct Row {
        std::vector<PriceRecord> records;
        bool create;
        std::optional<test::SpecialFile> special;
        const char* problem;
    };
    const std::string file = dir.path() + kDailyFileName;
    const std::vector<Row> rows{
        {{}, false, std::nullopt, "cannot open the daily price file"},
        {{}, true, std::nullopt, "holds no whole record"},
        {{test::priceRecord(19900102, 1, 1, 1, '1')}, true, std::nullopt, "holds only one record"},
        {{}, false, test::SpecialFile::fifo, " is not a regular file"},
        {{}, false, test::SpecialFile::folder, " is not a regular file"},
        {{}, false, test::SpecialFile::device, " is not a regular file"},
    };
    const test::HangGuard guard;
    for (const Row& row : rows) {
        // Whatever the row before left under this name has to go, or the row for a missing file
        // would find one.
        std::filesystem::remove(file);
        if (row.create) test::writePriceFile(dir.path(), kDailyFileName, row.records);
        if (row.special) test::makeSpecialFile(file, *row.special);
        machine.program.startup.programDir = dir.path();
        try {
            readDailyFile(machine.program);
            // Reached only if the read did not throw, so an accepted file counts as a failure too.
            ADD_FAILURE() << "accepted: " << row.problem;
        } catch (const StartupError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(row.problem), std::string::npos) << message;
            EXPECT_NE(message.find(dir.path() + "TRNDHIST.DAT"), std::string::npos) << message;
        }
    }
}

TEST(CheckVideo, WithVgaSetsTheFlagAndLeavesTextMode) {
    ProgramMachine machine;
    checkVideo(machine.program);
    EXPECT_EQ(machine.program.startup.vgaOk, 1);
    EXPECT_EQ(machine.machine.vga.mode(), VideoMode::Text80);
    EXPECT_TRUE(machine.machine.speaker.history().empty());
}

TEST(CheckVideo, WithoutVgaBeepsTwiceShowsTheMessageAndWaitsForAKey) {
    ProgramMachine machine("x", MachineConfig{.vga = false, .pacing = true, .programPath = ""});
    checkVideo(machine.program);
    EXPECT_EQ(machine.program.startup.vgaOk, 0);
    // Each tone is a frequency and a length, and the history holds them in the order they were
    // sounded.
    EXPECT_EQ(machine.machine.speaker.history(), (std::vector<Tone>{{800, 1}, {800, 1}}));
    const std::string screen = machine.machine.text.dumpText();
    const std::string blank(80, ' ');
    const std::string first = "THIS SOFTWARE WILL NOT BE ABLE TO DISPLAY ANY CHARTS";
    const std::string second = "BECAUSE THIS VIDEO SYSTEM IS NOT A VGA SYSTEM";
    // A dumped row is 80 characters and a newline, so row n, counted from 0, starts at n * 81.
    // Rows 0 to 2 are blank and the two message lines stand in rows 3 and 5.
    EXPECT_EQ(screen.substr(0, 3 * 81), blank + "\n" + blank + "\n" + blank + "\n");
    EXPECT_EQ(screen.substr(3 * 81, 81), first + std::string(80 - first.size(), ' ') + "\n");
    EXPECT_EQ(screen.substr(5 * 81, 81), second + std::string(80 - second.size(), ' ') + "\n");
    // The one scripted keystroke was taken by the wait after the message.
    EXPECT_THROW(machine.machine.waitKey(), ProgramExit);
}

// Calibration on a clock that advances one tick per reading: half a second is ten ticks,
// so the loop is measured over ten rounds of 1,000.
TEST(CalibrateBusyLoop, MeasuresRoundsPerSecondOnAManualClockAlsoInSlices) {
    struct Row {
        uint32_t startTicks;
        const char* what;
    };
    // The later rows start 5 and 2 ticks before the day's tick count starts over, so the new day
    // falls once within the ten measured ticks and once before they begin.
    const Row rows[] = {
        {1000, "an ordinary start"},
        {Clock::kTicksPerDay - 5, "midnight passes during the measurement"},
        {Clock::kTicksPerDay - 2, "midnight passes while waiting for the tick edge"},
    };
    const std::atomic<bool> never{false};
    for (const Row& row : rows) {
        ManualClock manual{row.startTicks, 1};
        // 10,000 rounds over ten ticks, whatever tick the measurement started on.
        const double tenTicks = 10 * Clock::kSecondsPerTick;
        const int64_t counted = measureLoopsPerSecond(manual.clock(), never);
        // The count is a whole number, so it is matched to the quotient within 2.
        EXPECT_NEAR(static_cast<double>(counted), 10000 / tenTicks, 2) << row.what;

        // In slices, on a time of day that moves a tick at each reading, started mid-tick as
        // the manual clock's ticks move; a second passes between slices, which the count must
        // not see. A tick is more than a slice: each step is a slice.
        double now = (row.startTicks + 0.5) * Clock::kSecondsPerTick;
        // The clock is captured by reference, so the pauses in the loop below move the same time.
        // It hands out the reading from before its step and does not start over at midnight; in
        // the later rows it simply runs on past the length of a day.
        SlicedCount count([&now] {
            const double reading = now;
            now += Clock::kSecondsPerTick;
            return reading;
        });
        int pauses = 0;
        std::optional<int64_t> sliced;
        // An empty result means that the count is not finished and another slice is needed.
        while (!(sliced = count.countSlice())) {
            // This pause is longer than the whole half second to be measured, so counting even one
            // of them would spoil the result.
            now += 1.0;
            ++pauses;
        }
        // The sliced count must equal the direct one exactly, without the tolerance used above.
        EXPECT_EQ(sliced, counted) << row.what;
        EXPECT_EQ(count.countSlice(), counted) << row.what << ": asked again";
        // Ten ticks are measured and each takes at least one slice, so a count that finished in
        // fewer calls did not give control back in between.
        EXPECT_GE(pauses, 10) << row.what;
    }
}

TEST(CalibrateBusyLoop, InTheBackgroundGivesTheSameCountAndStopsWhenAsked) {
    ManualClock manual{1000, 1};
    const std::atomic<bool> never{false};
    const int64_t counted = measureLoopsPerSecond(manual.clock(), never);
    // The direct measurement moved the clock on with each reading; setting it back lets the
    // background count start from the same tick.
    manual.ticks = 1000;
    {
        BackgroundCalibration background(manual.clock());
        EXPECT_EQ(background.loopsPerSecond(), counted);
        EXPECT_EQ(background.loopsPerSecond(), counted);  // asked again: no second count
    }
    // A clock that never moves never reaches a tick edge: only the stop ends the count.
    ManualClock stopped{1000, 0};
    { BackgroundCalibration abandoned(stopped.clock()); }
    // With the stop already set, the measurement gives 0 instead of waiting for a tick that never
    // comes.
    const std::atomic<bool> stop{true};
    EXPECT_EQ(measureLoopsPerSecond(stopped.clock(), stop), 0);
}

TEST(ResetOutput, SendsTheResetOfTheEmulationAndReturnsToText) {
    struct Row {
        int16_t target;
        int16_t kind;
        std::string bytes;
    };
    // Target 1 sends nothing, and neither do printer kinds 3 and 4. The reset ESC E is written as
    // two literals because E is a hexadecimal digit and would otherwise be read as part of the
    // \x1b escape; @ is not one and needs no split.
    const std::vector<Row> rows{
        {1, 1, ""},
        {2, 1, "\x1b@"},
        {3, 2, "\x1b@"},
        {2, 3, ""},
        {3, 5,
         "\x1b"
         "E"},
        {2, 4, ""},
    };
    for (const Row& row : rows) {
        ProgramMachine machine;
        ChartRun run;
        run.settings.displayTarget = test::target(row.target);
        run.settings.printerKind = test::printer(row.kind);
        // Graphics mode is set first, so that finding text mode afterwards shows that the reset
        // changed it, whatever the target.
        ASSERT_TRUE(machine.machine.vga.setMode(VideoMode::Graphics12h));
        resetOutput(run, machine.machine);
        EXPECT_EQ(machine.printer.bytes(), row.bytes)
            << "target " << row.target << ", printer " << row.kind;
        EXPECT_EQ(machine.machine.vga.mode(), VideoMode::Text80);
    }
}

}  // namespace
}  // namespace dji

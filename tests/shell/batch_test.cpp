// A chart from the command line: its options checked against what the forms offer, the
// keystrokes that make them on the forms, and why a chart was not made.
#include "shell/batch.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/dialog_fixture.h"
#include "shell/main_loop.h"
#include "shell/shell_fixture.h"
#include "support/price_fixture.h"
#include "support/program_machine.h"

namespace dji {
namespace {

using Options = std::map<std::string, std::string, std::less<>>;

// Each row goes the whole way from options to settings: a BatchChart turns the options into a key
// script, a machine with the real forms plays the script, and the settings and text boxes are read
// back. A choice that reaches the wrong control therefore shows up as a wrong setting, whatever
// the script looks like.
TEST(BatchChart, TheKeysMakeTheChoicesOnTheForms) {
    struct Row {
        Options options;
        DisplayTarget target;
        // The speed words end as these numbers: fast is 10000, medium 40 and slow 10. A row that
        // names no speed expects 10000, the same as fast.
        int16_t drawSpeed;
        PrinterKind printer;
        PriceBasis basis;
        BarPeriod period;  // none: point and figure
        int16_t linesPerInch;
        // The box's text just as the option gave it, so ".03" stays without a leading zero. Rows
        // for bar charts expect the box to be empty.
        const char* reversal;
        // A row without "from" expects the first date of the file here, and one without "to"
        // expects the last date in the next field. The monthly row gives only "to", so it pairs
        // test::kFirstDate with 19950615.
        const char* begin;
        const char* end;
    };
    // The form's own choices, and each option of every group at least once.
    const Row rows[] = {
        {{{"chart", "D"}},
         DisplayTarget::screen,
         10000,
         PrinterKind::hp,
         PriceBasis::highLowClose,
         BarPeriod::day,
         30,
         "",
         test::kFirstDate,
         test::kLastDate},
        {{{"chart", "W"},
          {"target", "printer"},
          {"speed", "slow"},
          {"printer", "epson24"},
          {"basis", "close"},
          {"lpi", "6"},
          {"from", "19930104"},
          {"to", "19931231"}},
         DisplayTarget::printer,
         10,
         PrinterKind::epson24,
         PriceBasis::close,
         BarPeriod::week,
         6,
         "",
         "19930104",
         "19931231"},
        {{{"chart", "M"},
          {"target", "both"},
          {"speed", "medium"},
          {"printer", "epson9"},
          {"basis", "hl"},
          {"lpi", "8"},
          {"to", "19950615"}},
         DisplayTarget::both,
         40,
         PrinterKind::epson9,
         PriceBasis::highLow,
         BarPeriod::month,
         8,
         "",
         test::kFirstDate,
         "19950615"},
        {{{"chart", "Q"}, {"printer", "ibm"}, {"basis", "hlc"}, {"lpi", "12"}},
         DisplayTarget::screen,
         10000,
         PrinterKind::ibm,
         PriceBasis::highLowClose,
         BarPeriod::quarter,
         12,
         "",
         test::kFirstDate,
         test::kLastDate},
        {{{"chart", "Y"},
          {"target", "screen"},
          {"speed", "fast"},
          {"printer", "hp"},
          {"lpi", "18"}},
         DisplayTarget::screen,
         10000,
         PrinterKind::hp,
         PriceBasis::highLowClose,
         BarPeriod::year,
         18,
         "",
         test::kFirstDate,
         test::kLastDate},
        {{{"chart", "P"}, {"reversal", "2.5"}, {"lpi", "24"}, {"from", "19920102"}},
         DisplayTarget::screen,
         10000,
         PrinterKind::hp,
         PriceBasis::highLowClose,
         BarPeriod::none,
         24,
         "2.5",
         "19920102",
         test::kLastDate},
        {{{"chart", "P"}, {"reversal", ".03"}, {"basis", "close"}, {"lpi", "30"}},
         DisplayTarget::screen,
         10000,
         PrinterKind::hp,
         PriceBasis::close,
         BarPeriod::none,
         30,
         ".03",
         test::kFirstDate,
         test::kLastDate},
    };
    for (const Row& row : rows) {
        const BatchChart chart(row.options);
        // The first two arguments are the same dates that rows without "from" or "to" expect in
        // the boxes; the last says that VGA is present.
        const std::string keys = chart.keys(test::kFirstDate, test::kLastDate, true);
        // The rows have no name of their own, so the key script tells which one failed.
        SCOPED_TRACE(keys);
        test::DialogMachine machine(keys);
        machine.run();
        // Read together with the next check: the whole script was taken, and OK let the entries
        // through exactly once. Without both, the settings below could come from a script that
        // stopped halfway or from a form that refused it.
        EXPECT_TRUE(machine.scriptUsedUp());
        EXPECT_EQ(machine.accepted, 1) << "OK did not pass the entries";
        const ChartSettings& settings = machine.settings;
        EXPECT_EQ(settings.displayTarget, row.target);
        // prints() is asked of the chart, which knows only the options, while the line above has
        // tied row.target to what the form chose. The two must agree on whether the printer is
        // used.
        EXPECT_EQ(chart.prints(), showsPrinter(row.target));
        EXPECT_EQ(settings.drawSpeed, row.drawSpeed);
        EXPECT_EQ(settings.printerKind, row.printer);
        EXPECT_EQ(settings.priceBasis, row.basis);
        // The period stands for the chart kind as well: the row for "W" expects a bar chart with
        // BarPeriod::week, and a row for "P" expects point and figure with BarPeriod::none.
        EXPECT_EQ(settings.chartKind,
                  row.period == BarPeriod::none ? ChartKind::pointAndFigure : ChartKind::bar);
        EXPECT_EQ(settings.barPeriod, row.period);
        EXPECT_EQ(settings.linesPerInch, row.linesPerInch);
        EXPECT_EQ(machine.text(H1DJIM1, "txtREVERSE"), row.reversal);
        EXPECT_EQ(machine.text(H1DJIM1, "txtBEGINDATE"), row.begin);
        EXPECT_EQ(machine.text(H1DJIM1, "txtENDDATE"), row.end);
        // Without VGA a key first clears the start-up's message.
        EXPECT_EQ(chart.keys(test::kFirstDate, test::kLastDate, false), "{Space}" + keys);
    }
}

// These refusals come from the constructor alone; no form or price file takes part. It checks how
// a value is written and how options fit together. A well-formed value that only the forms can
// judge, such as a reversal of 0 or 30 February, passes here and is covered by the BatchRefusal
// test.
TEST(BatchChart, ValuesTheFormsDoNotOfferAreRefused) {
    struct Row {
        Options options;
        const char* message;
    };
    // Each row breaks one rule, so the message expected is not in doubt. Close misses are
    // included: "m" is refused where "M" is taken, "." has no digit, and "1995010" is one digit
    // short of YYYYMMDD.
    const Row rows[] = {
        {{{"from", "19950103"}},
         "--from is for a chart from the command line: give --chart=KIND too"},
        {{{"chart", "X"}},
         "--chart=X: the chart is D, W, M, Q or Y (bars of a day, week, month, quarter or "
         "year) or P (point and figure)"},
        {{{"chart", "m"}},
         "--chart=m: the chart is D, W, M, Q or Y (bars of a day, week, month, quarter or "
         "year) or P (point and figure)"},
        {{{"chart", "M"}, {"target", "plotter"}},
         "--target=plotter: the target is screen, printer or both"},
        {{{"chart", "M"}, {"speed", "1000"}}, "--speed=1000: the speed is fast, medium or slow"},
        {{{"chart", "M"}, {"printer", "epson"}},
         "--printer=epson: the printer is epson24, epson9, ibm or hp"},
        {{{"chart", "M"}, {"basis", "high"}}, "--basis=high: the prices are hlc, hl or close"},
        {{{"chart", "M"}, {"lpi", "10"}},
         "--lpi=10: the lines per inch are 6, 8, 12, 18, 24 or 30"},
        {{{"chart", "P"}}, "--chart=P needs --reversal=R"},
        {{{"chart", "M"}, {"reversal", "3"}},
         "--reversal is for point-and-figure charts (--chart=P)"},
        {{{"chart", "P"}, {"reversal", "3%"}},
         "--reversal=3%: a reversal is a percent, as 3 or 2.5"},
        {{{"chart", "P"}, {"reversal", "."}}, "--reversal=.: a reversal is a percent, as 3 or 2.5"},
        {{{"chart", "P"}, {"reversal", "-2"}},
         "--reversal=-2: a reversal is a percent, as 3 or 2.5"},
        {{{"chart", "M"}, {"from", "1995-01-03"}}, "--from=1995-01-03: a date is YYYYMMDD"},
        {{{"chart", "M"}, {"to", "1995010"}}, "--to=1995010: a date is YYYYMMDD"},
        {{{"chart", "M"}, {"from", "19950103"}, {"to", "19940103"}},
         "--to=19940103 is before --from=19950103"},
    };
    for (const Row& row : rows) {
        try {
            BatchChart chart(row.options);
            // Reached only when the constructor did not throw. The failure is not fatal, so the
            // remaining rows are still tried.
            ADD_FAILURE() << "accepted: " << row.message;
        } catch (const BatchOptionError& e) {
            // Made a std::string so that the texts are compared; two plain char pointers would be
            // compared by address.
            EXPECT_EQ(std::string(e.what()), row.message);
        }
    }
}

// A program past start-up on the daily file of the dialogs' tests, with the keys of a batch
// chart.
struct BatchProgram : test::ProgramMachine {
    // The keys are made as for a VGA machine even when the config has none. The program begins
    // past start-up, so no start-up message is waiting for the extra "{Space}", and that key would
    // go to the menu instead.
    BatchProgram(const Options& options, const std::string& dir, MachineConfig config = {})
        : ProgramMachine(BatchChart(options).keys(test::kFirstDate, test::kLastDate, true),
                         std::move(config)) {
        // Has to come before the main loop, which needs the price directory and the file's dates
        // already in place.
        test::pastStartUp(program, dir, machine.vga.present());
        // The loop is left by this exception, also when the script runs out, so the program stays
        // as the last key left it and batchRefusal can read it.
        EXPECT_THROW(runMainLoop(program), ProgramExit);
    }
};

// Each program runs to the end of its keys, and batchRefusal then works out from the state left
// behind why there is no chart.
TEST(BatchRefusal, SaysWhatTheCorrectionFormTheScreenOrTheNoticeSaidWhenNoChartWasMade) {
    test::TempDir dir;
    // Only the daily file is written, which is why the weekly row finds no TRH001.DAT.
    test::writePriceFile(dir.path(), kDailyFileName,
                         test::dailyRecords(test::weekdayDates(19900102, 19951229)));
    // The message for the begin date. The end date's differs only in its first word, so the rows
    // build it as "END" + dates.substr(5), which drops the five letters of "BEGIN" and keeps the
    // space after them.
    const std::string dates =
        "BEGIN DATE MUST BE BETWEEN 19900102 AND 19951231 FORMAT = "
        "YYYYMMDD DON'T USE SLASHES";
    const MachineConfig noVga{.vga = false, .pacing = true, .programPath = ""};
    struct Row {
        const char* what;
        Options options;
        MachineConfig config;
        // Empty when the chart was made and there is nothing to report.
        std::optional<std::string> refusal;
    };
    const Row rows[] = {
        {"printed",
         {{"chart", "D"}, {"target", "printer"}, {"from", "19950103"}},
         {},
         std::nullopt},
        // The correction form asks for both dates; only the wrong one is named.
        {"a date before the file's",
         {{"chart", "D"}, {"from", "19890103"}},
         {},
         "the chart options were refused:\n  " + dates},
        {"30 February",
         {{"chart", "P"}, {"reversal", "3"}, {"to", "19950230"}},
         {},
         "the chart options were refused:\n  END" + dates.substr(5)},
        {"both dates outside the file's",
         {{"chart", "M"}, {"from", "19890103"}, {"to", "19960102"}},
         {},
         "the chart options were refused:\n  " + dates + "\n  END" + dates.substr(5)},
        {"a reversal of 0",
         {{"chart", "P"}, {"reversal", "0"}},
         {},
         "the chart options were refused:\n  REVERSE % MUST BE GREATER THAN ZERO 3 = 3 PERCENT "
         ".03 = .03 PERCENT"},
        {"no weekly file",
         {{"chart", "W"}, {"target", "printer"}},
         {},
         // The line with the path wraps at the right edge of the screen.
         "no chart was made:\n  THE CHART CANNOT BE MADE:\n  cannot open the price file " +
             dir.path() +
             "TRH001.DAT: No such file or directory\n  PRESS ANY KEY TO RETURN TO THE CHART "
             "OPTIONS"},
        {"no VGA",
         {{"chart", "D"}},
         noVga,
         "no chart was made:\n  THIS SOFTWARE WILL NOT BE ABLE TO DISPLAY ANY CHARTS\n  BECAUSE "
         "THIS VIDEO SYSTEM IS NOT A VGA SYSTEM"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const BatchProgram batch(row.options, dir.path(), row.config);
        EXPECT_TRUE(batch.host.scriptUsedUp());
        EXPECT_EQ(batchRefusal(batch.program), row.refusal);
    }

    // A chart that ran without a column: prices of 0 make none.
    test::TempDir zeros;
    std::vector<PriceRecord> records = test::dailyRecords(test::weekdayDates(19950102, 19950131));
    // Dates and flags are kept and only the prices become 0, so the range asked for is still found
    // in the file.
    for (PriceRecord& record : records) {
        record = test::priceRecord(recordDate(record), 0, 0, 0, record.flag);
    }
    test::writePriceFile(zeros.path(), kDailyFileName, records);
    const BatchProgram batch({{"chart", "D"}, {"from", "19950103"}, {"to", "19950131"}},
                             zeros.path());
    // The run did take place: the entries were accepted, and it is the missing columns that make
    // this a refusal.
    EXPECT_EQ(batch.program.chartsRun, 1);
    EXPECT_EQ(batch.program.machine.notice(),
              "the chart has no column from 19950103 to 19950131: nothing to show or print");
    // The reason stays in the notice checked above; the refusal itself is the bare sentence,
    // without the colon and the indented lines of the other cases.
    EXPECT_EQ(batchRefusal(batch.program), "no chart was made");
}

}  // namespace
}  // namespace dji

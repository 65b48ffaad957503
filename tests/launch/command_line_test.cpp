// djichart's command line as a plan, without a process: the message and status of each line
// that cannot work, the text of --help and --version, and the plan of each line that can.
#include "launch/command_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dji::launch {
namespace {

using BatchOptions = std::map<std::string, std::string, std::less<>>;

// Each line must come back from planOf as an Ending, not a Plan, with status 2, nothing for
// standard output and one exact message for standard error.
TEST(DjichartCommandLine, ALineThatCannotWorkEndsWithStatusTwoAndWhatIsWrong) {
    struct Row {
        std::vector<std::string> args;
        // The bare words: the loop puts the program's name before them and the hint after them.
        std::string message;
    };
    // Rows with two faults fix which one is told. An unknown frontend comes before a bad chart, so
    // --frontend=bogus with --chart=X names bogus, though X is no chart kind either. With
    // --chart=M, --keys=- and --frontend=window together, the keys are told and not the window.
    const Row rows[] = {
        // The shared parser's words.
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-k"}, "unknown option '-k'"},
        {{"chart"}, "unexpected argument 'chart'"},
        {{"-"}, "unexpected argument '-'"},
        {{"--frontend"}, "option --frontend needs a value (--frontend=...)"},
        {{"--keys="}, "option --keys needs a value (--keys=...)"},
        {{"--chart=P", "--reversal="}, "option --reversal needs a value (--reversal=...)"},
        {{"--no-vga=yes"}, "option --no-vga takes no value"},
        {{"--help=me"}, "option --help takes no value"},
        {{"--keys=a.txt", "--keys=b.txt"}, "option --keys given twice"},
        {{"--chart=M", "--chart=M"}, "option --chart given twice"},
        {{"--no-vga", "--no-vga"}, "option --no-vga given twice"},
        // The frontend, and what a batch chart does not go with.
        {{"--frontend=bogus"}, "unknown frontend 'bogus' (window, terminal or headless)"},
        {{"--frontend=Window"}, "unknown frontend 'Window' (window, terminal or headless)"},
        {{"--frontend=bogus", "--chart=X"},
         "unknown frontend 'bogus' (window, terminal or headless)"},
        {{"--keys=keys.txt", "--chart=M"}, "--chart types its own keys: leave out --keys"},
        {{"--chart=M", "--keys=-", "--frontend=window"},
         "--chart types its own keys: leave out --keys"},
        {{"--chart=M", "--frontend=window"}, "--chart runs headless, not with --frontend=window"},
        {{"--frontend=terminal", "--chart=D"},
         "--chart runs headless, not with --frontend=terminal"},
        // The batch chart's values, in its own words (tests/shell/batch_test.cpp has them all).
        {{"--chart=P"}, "--chart=P needs --reversal=R"},
        {{"--reversal=3"},
         "--reversal is for a chart from the command line: give --chart=KIND too"},
        {{"--lpi=6", "--to=19950103"},
         "--lpi is for a chart from the command line: give --chart=KIND too"},
        {{"--chart=M", "--reversal=3"}, "--reversal is for point-and-figure charts (--chart=P)"},
        {{"--chart=M", "--lpi=7"}, "--lpi=7: the lines per inch are 6, 8, 12, 18, 24 or 30"},
        {{"--chart=m"},
         "--chart=m: the chart is D, W, M, Q or Y (bars of a day, week, month, quarter or year) "
         "or P (point and figure)"},
        {{"--chart=M", "--from=1995-01-03"}, "--from=1995-01-03: a date is YYYYMMDD"},
        {{"--chart=M", "--to=1995010"}, "--to=1995010: a date is YYYYMMDD"},
        {{"--chart=M", "--from=19950103", "--to=19940103"},
         "--to=19940103 is before --from=19950103"},
        // --help and --version answer only a line that is right.
        {{"--help", "--bogus"}, "unknown option '--bogus'"},
        {{"--help", "--frontend=tv"}, "unknown frontend 'tv' (window, terminal or headless)"},
        {{"--help", "--chart=P"}, "--chart=P needs --reversal=R"},
        {{"--version", "--chart=M", "--keys=keys.txt"},
         "--chart types its own keys: leave out --keys"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        // The arguments go in without the program's name, so the first element is already an
        // option, or a stray word such as 'chart'.
        const Expected<Plan, Ending> planned = planOf(row.args);
        // An assertion rather than an expectation, because error() may be read only when there is
        // no plan. A row that fails here ends the whole test, while a failed EXPECT below lets the
        // later rows run.
        ASSERT_FALSE(planned);
        const Ending& ending = planned.error();
        EXPECT_EQ(ending.status, 2);
        EXPECT_EQ(ending.out, "");
        // The whole text is compared, line ends included. For --bogus it is "djichart: unknown
        // option '--bogus'", a newline, then the hint line with its own newline.
        EXPECT_EQ(ending.err,
                  "djichart: " + row.message + "\nTry 'djichart --help' for the options.\n");
    }
}

// Help and version arrive by the same error side of planOf as a faulty line, since neither leads
// to a run. The status and the stream tell them apart: 0 with the text in out here, 2 with the
// text in err above.
TEST(DjichartCommandLine, HelpAndVersionEndWithStatusZeroAndTheirTextOnStandardOutput) {
    struct Row {
        std::vector<std::string> args;
        // Only the beginning is held, so the list of options and whatever follows "djichart " in
        // the version can change without touching the rows.
        std::string start;  // of the text
    };
    const Row rows[] = {
        {{"--help"}, "Usage: djichart [OPTION]...\n"},
        // Nothing the options name is looked at, and help comes before the version.
        {{"--keys=missing.txt", "--data-dir=missing", "--help"}, "Usage: djichart [OPTION]...\n"},
        {{"--version", "--help"}, "Usage: djichart [OPTION]...\n"},
        {{"--help", "--chart=P", "--reversal=2"}, "Usage: djichart [OPTION]...\n"},
        {{"--version"}, "djichart "},
        {{"--version", "--frontend=window", "--screens=missing/shots"}, "djichart "},
    };
    for (const Row& row : rows) {
        // front() needs at least one argument, so a row with an empty line cannot be added here.
        SCOPED_TRACE(row.args.front());
        const Expected<Plan, Ending> planned = planOf(row.args);
        ASSERT_FALSE(planned);
        const Ending& ending = planned.error();
        EXPECT_EQ(ending.status, 0);
        EXPECT_TRUE(ending.out.starts_with(row.start)) << ending.out;
        EXPECT_TRUE(ending.out.ends_with("\n")) << ending.out;
        EXPECT_EQ(ending.err, "");
    }
}

// Every row is compared in full, so an option that changed a field it should leave alone would
// fail as surely as one that was lost.
TEST(DjichartCommandLine, ALineThatCanWorkIsPlannedAsGiven) {
    struct Row {
        std::vector<std::string> args;
        // The defaults from here down are the plan of an empty line, which the first row checks. A
        // row therefore names only the fields its options change; a changed default in planOf has
        // to be changed here too.
        Frontend frontend = Frontend::automatic;
        std::optional<std::string> keyScript = std::nullopt;
        std::optional<std::string> screens = std::nullopt;
        std::optional<std::string> lpt1 = std::nullopt;
        std::optional<std::string> dataDir = std::nullopt;
        bool vga = true;
        // The chart's options by name, without the dashes, and empty when the line has no --chart.
        // Host options such as --no-vga and --lpt1 stay out of it and are checked in their own
        // fields.
        std::optional<BatchOptions> batch = std::nullopt;
    };
    // Designated initializers must follow the order in which Row declares its members, so .vga
    // comes after .dataDir and .batch is last, whatever the order of the arguments.
    const Row rows[] = {
        {.args = {}},
        {.args = {"--frontend=window"}, .frontend = Frontend::window},
        {.args = {"--frontend=terminal"}, .frontend = Frontend::terminal},
        {.args = {"--frontend=headless"}, .frontend = Frontend::headless},
        // A key script implies headless unless a frontend is named.
        {.args = {"--keys=keys.txt"}, .frontend = Frontend::headless, .keyScript = "keys.txt"},
        {.args = {"--frontend=terminal", "--keys=-"},
         .frontend = Frontend::terminal,
         .keyScript = "-"},
        {.args = {"--no-vga", "--screens=shots/new", "--lpt1=|lp -o raw", "--data-dir=data/",
                  "--frontend=window"},
         .frontend = Frontend::window,
         .screens = "shots/new",
         .lpt1 = "|lp -o raw",
         .dataDir = "data/",
         .vga = false},
        // A batch chart runs headless, with the host options it goes with, in any order.
        {.args = {"--chart=M"},
         .frontend = Frontend::headless,
         .batch = BatchOptions{{"chart", "M"}}},
        {.args = {"--frontend=headless", "--chart=Y", "--screens=pages"},
         .frontend = Frontend::headless,
         .screens = "pages",
         .batch = BatchOptions{{"chart", "Y"}}},
        {.args = {"--to=19951231", "--lpt1=out.prn", "--reversal=2.5", "--chart=P", "--no-vga",
                  "--basis=close", "--from=19950103", "--target=both", "--printer=epson9",
                  "--lpi=12", "--speed=slow"},
         .frontend = Frontend::headless,
         .lpt1 = "out.prn",
         .vga = false,
         .batch = BatchOptions{{"chart", "P"},
                               {"reversal", "2.5"},
                               {"from", "19950103"},
                               {"to", "19951231"},
                               {"basis", "close"},
                               {"target", "both"},
                               {"printer", "epson9"},
                               {"lpi", "12"},
                               {"speed", "slow"}}},
        // Dates of no calendar and a reversal of nothing are for the forms to refuse.
        {.args = {"--chart=P", "--reversal=0", "--to=19950230"},
         .frontend = Frontend::headless,
         .batch = BatchOptions{{"chart", "P"}, {"reversal", "0"}, {"to", "19950230"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.args));
        const Expected<Plan, Ending> planned = planOf(row.args);
        // The streamed part is evaluated only when the assertion fails, so error() is not touched
        // on a line that has a plan.
        ASSERT_TRUE(planned) << planned.error().err;
        const Plan& plan = *planned;
        EXPECT_EQ(plan.frontend, row.frontend);
        EXPECT_EQ(plan.keyScript, row.keyScript);
        EXPECT_EQ(plan.screens, row.screens);
        EXPECT_EQ(plan.lpt1, row.lpt1);
        EXPECT_EQ(plan.dataDir, row.dataDir);
        EXPECT_EQ(plan.vga, row.vga);
        // This must stop the test on a mismatch: the block below looks only at row.batch before it
        // goes through plan.batch, which would be undefined if the plan held no chart.
        ASSERT_EQ(plan.batch.has_value(), row.batch.has_value());
        if (row.batch) {
            // The chart the options make types the keys of the chart those options make.
            for (const bool vga : {true, false}) {
                // The options are not compared one by one but through the keys they lead to,
                // beside a BatchChart built straight from the expected map. The two dates are the
                // same for both sides and enclose the 1995 dates of the rows. Both values of vga
                // are tried for each row, apart from the plan's own vga, because keys() takes it
                // as an argument.
                EXPECT_EQ(plan.batch->keys("19940103", "19961231", vga),
                          BatchChart(*row.batch).keys("19940103", "19961231", vga));
            }
        }
    }
}

}  // namespace
}  // namespace dji::launch

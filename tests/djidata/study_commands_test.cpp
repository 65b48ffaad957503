// `columns` and `swings` on a set whose swings are known: closes only, zig-zagging by 10 % to
// 35 % between extremes a few days apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart_ledger.h"
#include "djidata_fixture.h"
#include "swings.h"

namespace dji {
namespace {

using test::Outcome;
using test::run;

// Weekdays of January 2000 and 1 February, with closes (in hundredths) that run from extreme
// to extreme: record 1 stands before the range, which begins on record 2 (4 January).
//   100.00 -> 120.00 (6 Jan)    rising 20 % from the close before the range
//          ->  90.00 (11 Jan)   falling 25 %, 3 trading days
//          -> 112.50 (17 Jan)   rising 25 %, 4 days
//          -> 101.25 (18 Jan)   falling 10 %, 1 day
//          -> 121.50 (20 Jan)   rising 20 %, 2 days; the next day is only 2.9 % lower
//          ->  97.20 (28 Jan)   falling 20 %, 6 days
//          -> 105.00 (31 Jan)   rising 8 %, still open; the last close 104.00 enters no column
class StudyCommands : public testing::Test {
protected:
    // GoogleTest builds the fixture anew for each test, so every test has its own set and may
    // damage it.
    StudyCommands() {
        // Each close belongs to the weekday at the same position: the fourth, 12000, is 6 January.
        // There are 22 closes for the 22 weekdays from 3 January to 1 February; the loop below
        // indexes the dates by the closes, so a longer list would read past their end.
        const uint32_t closes[] = {10000, 10000, 11000, 12000, 11000, 10000, 9000,  9500,
                                   10000, 10500, 11250, 10125, 11000, 12150, 11800, 11500,
                                   11000, 10500, 10000, 9720,  10500, 10400};
        const std::vector<int32_t> dates = test::weekdayDates(20000103, 20000201);
        std::vector<PriceRecord> daily;
        for (size_t i = 0; i < std::size(closes); ++i) {
            // High and low are 0, which marks them as missing, so bars and columns take their
            // extremes from the closes.
            daily.push_back(test::priceRecord(dates[i], 0, 0, closes[i]));
        }
        test::writeSet(dir.path(), daily);
    }

    Outcome columns(std::vector<std::string> options) {
        // The command and its folder go in front, so a test passes options alone. The parameter is
        // a copy and can be changed here.
        options.insert(options.begin(), {"columns", dir.path()});
        return run(options);
    }

    test::TempDir dir;
};

TEST_F(StudyCommands, PointAndFigureColumnsWithTheirTurnsMovesAndRecords) {
    // 2.5 % reads the daily file, so the records are trading days.
    const Outcome r = columns({"--chart=P", "--reversal=2.5"});
    EXPECT_EQ(r.status, kExitSuccess) << r.err;
    // A column counts the records from one extreme to the next with both ends: 6, 7, 10 and 11
    // January make 4. The first one counts record 1 as well, the close before the range, and takes
    // its low of 100.00 from it. The reversal date is the first day that is 2.5 % or more off the
    // extreme: 118.00 on 21 January is 2.9 % below 121.50. The last column has no such day,
    // because 104.00 is less than 1 % below 105.00, so its date stays empty.
    EXPECT_EQ(r.out,
              "date,high,low,close,direction,reversal_date,move_percent,records,state\n"
              "20000106,120.00,100.00,120.00,rising,20000107,20.00,4,turned\n"
              "20000111,120.00,90.00,90.00,falling,20000112,-25.00,4,turned\n"
              "20000117,112.50,90.00,112.50,rising,20000118,25.00,5,turned\n"
              "20000118,112.50,101.25,101.25,falling,20000119,-10.00,2,turned\n"
              "20000120,121.50,101.25,121.50,rising,20000121,20.00,3,turned\n"
              "20000128,121.50,97.20,97.20,falling,20000131,-20.00,7,turned\n"
              "20000131,105.00,97.20,105.00,rising,,8.02,2,open\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(StudyCommands, BarColumnsOverTheChosenRange) {
    struct Row {
        std::vector<std::string> options;
        std::string csv;
    };
    // The daily bars repeat one close in all their prices. The week to 21 January spans the closes
    // 112.50, 101.25, 110.00, 121.50 and 118.00, hence high 121.50, low 101.25 and close 118.00.
    // The January bar shows the alignment to whole months: its low of 90.00 is from 11 January,
    // although the range asked for begins on the 20th.
    const Row rows[] = {
        {{"--chart=D", "--from=20000127", "--to=20000131"},
         "date,high,low,close\n"
         "20000127,100.00,100.00,100.00\n"
         "20000128,97.20,97.20,97.20\n"
         "20000131,105.00,105.00,105.00\n"},
        // Weeks from the weekly file, the range moved to no boundary.
        {{"--chart=W", "--basis=close", "--from=20000117", "--to=20000128"},
         "date,high,low,close\n"
         "20000121,121.50,101.25,118.00\n"
         "20000128,115.00,97.20,97.20\n"},
        // Months: the dates are aligned to whole months and the bars dated YYYYMM00.
        {{"--chart=M", "--from=20000120", "--to=20000201"},
         "date,high,low,close\n"
         "20000100,121.50,90.00,105.00\n"
         "20000200,104.00,104.00,104.00\n"},
    };
    for (const Row& row : rows) {
        const Outcome r = columns(row.options);
        EXPECT_EQ(r.status, kExitSuccess) << row.options[0] << r.err;
        EXPECT_EQ(r.out, row.csv) << row.options[0];
    }
}

TEST_F(StudyCommands, BadColumnsOptionsExitWithStatusTwo) {
    struct Row {
        std::vector<std::string> options;
        std::string message;
    };
    // Each row breaks one rule, and where the fault lies in another option a valid --chart comes
    // with it, so that the missing chart is not what gets reported. 20000230 has the right form
    // but is no day of the calendar. 20000103 has a record in the daily file and is still refused,
    // since that record serves as the close before the range.
    const Row rows[] = {
        {{}, "columns: --chart=D|W|M|Q|Y|P is required"},
        {{"--chart=X"},
         "columns: --chart=X: the chart is D, W, M, Q or Y (bars of a day, week, month, "
         "quarter or year) or P (point and figure)"},
        {{"--chart"}, "columns: option --chart needs a value (--chart=...)"},
        {{"--chart="}, "columns: option --chart needs a value (--chart=...)"},
        {{"--chart=P"}, "columns: --chart=P needs --reversal=R, a percent above 0"},
        {{"--chart=P", "--reversal=0"},
         "columns: --reversal=0: a reversal is a percent above 0, as 3 or 2.5"},
        {{"--chart=P", "--reversal=-3"},
         "columns: --reversal=-3: a reversal is a percent above 0, as 3 or 2.5"},
        {{"--chart=P", "--reversal=3%"},
         "columns: --reversal=3%: a reversal is a percent above 0, as 3 or 2.5"},
        {{"--chart=D", "--reversal=3"}, "columns: --reversal is for point and figure, --chart=P"},
        {{"--chart=D", "--basis=high"}, "columns: --basis=high: the prices are hlc, hl or close"},
        {{"--chart=D", "--from=2000-01-05"}, "columns: --from=2000-01-05 is not a date YYYYMMDD"},
        {{"--chart=D", "--to=20000230"}, "columns: --to=20000230 is not a date YYYYMMDD"},
        // The set's dates run from record 2 to the last, as the forms take them.
        {{"--chart=D", "--from=20000103"},
         "columns: --from=20000103 is outside the dates of the set, 20000104 to 20000201"},
        {{"--chart=D", "--to=20000202"},
         "columns: --to=20000202 is outside the dates of the set, 20000104 to 20000201"},
        {{"--chart=D", "--from=20000120", "--to=20000119"},
         "columns: --to=20000119 is before --from=20000120"},
        {{"--chart=D", "--chart=W"}, "columns: option --chart given twice"},
        {{"--chart=D", "--csv"}, "columns: unknown option '--csv'"},
        {{"--chart=D", "--step=2"}, "columns: unknown option '--step=2'"},
    };
    for (const Row& row : rows) {
        const Outcome r = columns(row.options);
        EXPECT_EQ(r.status, kExitUsage) << row.message;
        // The whole of stderr is compared, so a second message or a missing hint fails as well.
        // Standard output must stay empty, so that a script reading the CSV gets no partial table.
        EXPECT_EQ(r.err, "djidata: " + row.message + "\nTry 'djidata --help'.\n");
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(StudyCommands, AMissingFileIsNamed) {
    // A reversal of 3 % reads the swing file, so this is the file the run below needs; at 2.5 %
    // the daily file would be read and the loss would not show. The name is a link, and removing
    // it leaves the set folder as it was.
    std::filesystem::remove(dir / "TRH005.DAT");
    const Outcome r = columns({"--chart=P", "--reversal=3"});
    EXPECT_EQ(r.status, kExitFailure);
    // The path is the one under the folder given on the command line, and the reason is the
    // system's own text for a file that does not exist.
    EXPECT_EQ(r.err, "djidata: " + dir.path() +
                         "TRH005.DAT: cannot open: No such file or "
                         "directory\n");
    EXPECT_EQ(r.out, "");
}

// 2.5 % reads the daily file and 5 % the swing file: the same swings. At 15 % the dip to
// 101.25 is no turn, and the fall to 97.20 is still open at the end. At 50 % there is none.
TEST_F(StudyCommands, SwingsCountedAndMeasuredAsWorkedOutByHand) {
    const Outcome r = run({"swings", dir.path(), "--reversal=2.5,5,15,50", "--csv"});
    EXPECT_EQ(r.status, kExitSuccess) << r.err;
    // Finished swings alone are counted: the first rise to 120.00 and the last one to 105.00 are
    // left out. The two rises are 25 % in 4 days and 20 % in 2, so mean and median are both 22.50
    // % and 3.0 days. The falls of 25, 10 and 20 % have the median 20.00 and the mean 18.33; their
    // 3, 1 and 6 days average 3.3. Falls are given as positive sizes here, unlike move_percent in
    // `columns`. With no swing at all, just the count is filled.
    EXPECT_EQ(r.out,
              "reversal,direction,count,median_percent,mean_percent,median_days,mean_days,"
              "largest_percent,largest_from,largest_to,largest_days\n"
              "2.5,rising,2,22.50,22.50,3.0,3.0,25.00,20000111,20000117,4\n"
              "2.5,falling,3,20.00,18.33,3.0,3.3,25.00,20000106,20000111,3\n"
              "5,rising,2,22.50,22.50,3.0,3.0,25.00,20000111,20000117,4\n"
              "5,falling,3,20.00,18.33,3.0,3.3,25.00,20000106,20000111,3\n"
              "15,rising,1,35.00,35.00,7.0,7.0,35.00,20000111,20000120,7\n"
              "15,falling,1,25.00,25.00,3.0,3.0,25.00,20000106,20000111,3\n"
              "50,rising,0,,,,,,,,\n"
              "50,falling,0,,,,,,,,\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(StudyCommands, SwingsAsAnAlignedTable) {
    const Outcome r = run({"swings", dir.path(), "--reversal=15,50", "--basis=close"});
    EXPECT_EQ(r.status, kExitSuccess) << r.err;
    // The same figures as the CSV gives for 15 and 50 %, because a set with closes only has the
    // same swings on either basis. Values that do not exist are shown as "-" instead of an empty
    // field, and the padding is compared too.
    EXPECT_EQ(r.out,
              "reversal %  direction  count  median %  mean %  median days  mean days  largest %"
              "      from        to  days\n"
              "        15  rising         1     35.00   35.00          7.0        7.0      35.00"
              "  20000111  20000120     7\n"
              "        15  falling        1     25.00   25.00          3.0        3.0      25.00"
              "  20000106  20000111     3\n"
              "        50  rising         0         -       -            -          -          -"
              "         -         -     -\n"
              "        50  falling        0         -       -            -          -          -"
              "         -         -     -\n");
}

TEST_F(StudyCommands, BadSwingsOptionsExitWithStatusTwo) {
    struct Row {
        std::vector<std::string> args;
        std::string message;
    };
    // In 3,,5 the piece between the commas is what gets refused, so the message quotes an empty
    // value; an option with nothing after its equals sign is reported as lacking a value instead.
    // The basis hl, which `columns` accepts, is refused here.
    const Row rows[] = {
        {{}, "swings: --reversal=R[,R...] is required, as --reversal=3,5,10"},
        {{"--reversal=3,,5"}, "swings: --reversal=: a reversal is a percent above 0, as 3 or 2.5"},
        {{"--reversal=3", "--basis=hl"}, "swings: --basis=hl: the prices are hlc or close"},
        {{"--reversal=3", "--csv=yes"}, "swings: option --csv takes no value"},
        {{"--reversal=3", "--csv", "--csv"}, "swings: option --csv given twice"},
        {{"--reversal="}, "swings: option --reversal needs a value (--reversal=...)"},
    };
    for (const Row& row : rows) {
        // The row's options follow the command and its folder, so the empty row is a run without
        // --reversal.
        std::vector<std::string> args{"swings", dir.path()};
        args.insert(args.end(), row.args.begin(), row.args.end());
        const Outcome r = run(args);
        EXPECT_EQ(r.status, kExitUsage) << row.message;
        EXPECT_EQ(r.err, "djidata: " + row.message + "\nTry 'djidata --help'.\n");
    }
}

}  // namespace
}  // namespace dji

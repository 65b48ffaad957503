/*
 * Runs the deflate command on a small price set and a CPI file, and calls the arithmetic behind it
 * directly. The fixture writes the set into a temporary folder; a test supplies the CPI text, runs
 * the command through deflate() and looks at status, output, errors and the out folder. A
 * successful run must write the daily file and the derived files byte for byte as recomputed here.
 * A refused run must report its problems in full and leave the out folder as it was, whether that
 * folder held a set or did not exist.
 */
#include "deflate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "djidata_fixture.h"

namespace dji {
namespace {

using test::fileBytes;
using test::Outcome;
using test::record;
using test::run;

// One day in each month from January to August 1995. February's low of 0.01 is the price
// that a falling index can round away; March has a close only.
std::vector<PriceRecord> eightMonths() {
    // The arguments after the date are high, low and close in hundredths, so 10100 is 101.00. With
    // one trading day in each month, each of the eight months needs its own CPI value.
    return {record("19950105", 10100, 9900, 10000),  record("19950215", 10000, 1, 5000),
            record("19950315", 0, 0, 10200),         record("19950414", 10400, 10200, 10300),
            record("19950515", 10500, 10300, 10400), record("19950615", 10600, 10400, 10500),
            record("19950714", 10700, 10500, 10600), record("19950815", 10800, 10600, 10700)};
}

// An index for January to August 1995, one value a month.
std::string cpiCsv(const std::vector<std::string>& values) {
    std::string csv = "Date,CPI\n";
    for (size_t m = 0; m < values.size(); ++m) {
        csv += "1995-0" + std::to_string(m + 1) + "," + values[m] + "\n";
    }
    return csv;
}

// GoogleTest builds a new fixture for each test, so each starts with its own folder and a freshly
// written source set. The CPI file lies beside that set; out() is a subfolder that the fixture
// names but does not create.
class DeflateCommand : public testing::Test {
protected:
    DeflateCommand() { test::writeSet(source(), eightMonths()); }

    std::string source() const { return work.path(); }
    std::string cpiPath() const { return work.path() + "CPI.csv"; }
    std::string out() const { return work.path() + "out/"; }

    // Overwrites the CPI file on each call, so one test can run many indexes against the same
    // source set.
    Outcome deflate(const std::string& cpi, const std::string& outDir) {
        test::writeFile(cpiPath(), cpi);
        return run({"deflate", source(), cpiPath(), outDir, "--replace"});
    }

    test::TempDir work;
};

TEST_F(DeflateCommand, PricesBeforeTheIndexDoublesAreDoubled) {
    // One tolerated variation after another: a byte order mark, lower case and spaces in the
    // header, CRLF line ends, a blank line, dates with a day, a quoted value and decimals. The
    // mark is a literal of its own because a hex escape would otherwise swallow the "da" of "date"
    // as further digits.
    const Outcome r = deflate(
        "\xEF\xBB\xBF"
        "date, cpi \r\n1995-01,100\r\n1995-02,100\r\n\r\n1995-03-01,100\r\n"
        "1995-04,\"100\"\r\n1995-05,100.000\r\n1995-06,200\r\n1995-07,200\r\n"
        "1995-08-31,200\r\n",
        out());
    ASSERT_EQ(r.status, kExitSuccess) << r.err;
    EXPECT_EQ(r.err, "");
    // In the money of August: the days up to May at twice their price, a missing price still
    // missing, the flags as they were.
    std::vector<PriceRecord> expected = eightMonths();
    // Days 0 to 4 are January to May, at index 100 against the last month's 200. February's low
    // goes from 1 to 2, and March's zero high and low stay zero when doubled.
    for (size_t day = 0; day < 5; ++day) {
        for (PriceBytes* price : {&expected[day].high, &expected[day].low, &expected[day].close}) {
            *price = encodePrice(decodePrice(*price) * 2);
        }
    }
    setWeekFlags(expected);
    EXPECT_EQ(test::readFile(out() + kDailyFileName), fileBytes(expected, kDailyRecordLength));
    // The derived files are expected to come from the restated days, so they are computed afresh
    // from the doubled prices.
    const DerivedFiles derived = deriveFiles(expected);
    for (int i = 0; i < kDerivedFileCount; ++i) {
        EXPECT_EQ(test::readFile(out() + derivedFileName(i)),
                  fileBytes(derived[static_cast<size_t>(i)], kDerivedRecordLength))
            << derivedFileName(i);
    }
    EXPECT_EQ(r.out, "Deflated 8 days of " + source() + " to the money of 1995-08 (CPI 200) into " +
                         out() + ": " + describePriceSet(expected, derived) + ".\n");
}

// price x CPI(last) / CPI(month), to hundredths half up, worked exactly.
TEST(DeflateHistory, RestatesEachPriceRoundedHalfUp) {
    struct Row {
        uint32_t price;
        uint64_t month, last;  // in millionths
        uint32_t restated;
    };
    // The first row is 101 x 300 / 200 = 151.5, which goes up to 152. The last takes the largest
    // 24-bit price: 16777215 x 2000000 / 2000001 is about 16777206.61, so 16777207, and its
    // product is far beyond 32 bits.
    const Row rows[] = {
        {101, 200000000, 300000000, 152},        // 1.515
        {103, 200000000, 300000000, 155},        // 1.545
        {10000, 3000000, 1000000, 3333},         // 33.333...
        {2, 3000000, 1000000, 1},                // 0.00666... rounds up to 0.01
        {100, 313689000, 313689000, 100},        // the last month's own money
        {99, 100500000, 201000000, 198},         // values with decimals, exactly 1.98
        {16777215, 2000001, 2000000, 16777207},  // 167772.15 x 0.9999995000002 = 167772.066
    };
    for (const Row& row : rows) {
        // The January day is the one under test; the February day belongs to the index's last
        // month, whose money is the base.
        const std::vector<PriceRecord> daily{record("19950105", row.price, row.price, row.price),
                                             record("19950206", 100, 100, 100)};
        const DeflatedHistory history =
            deflateHistory(daily, {{2, 199501, row.month}, {3, 199502, row.last}});
        // Asserted before daily[0] is read, so a refused history ends the test here.
        ASSERT_TRUE(history.cpiProblems.empty()) << row.price;
        ASSERT_TRUE(history.priceProblems.empty()) << row.price;
        EXPECT_EQ(decodePrice(history.daily[0].close), row.restated) << row.price;
        EXPECT_EQ(history.baseMonth, 199502);
    }
}

TEST_F(DeflateCommand, EveryRefusedCaseNamesItsLineAndOutIsLeftAlone) {
    // An index of 1 throughout leaves prices unchanged, so a problem in a row built on it comes
    // from the inserted line.
    const std::vector<std::string> ones(8, "1");
    struct Row {
        const char* what;
        std::string cpi;
        std::vector<std::string> problems;  // "line N: ..." of the CPI, or a day's price
    };
    const auto withLine = [&](std::vector<std::string> values, size_t at, std::string line) {
        std::string csv = cpiCsv(values);
        size_t start = 0;
        for (size_t n = 0; n < at; ++n) start = csv.find('\n', start) + 1;
        return csv.insert(start, line + "\n");
    };
    const Row rows[] = {
        {"a month left out",
         "Date,CPI\n1995-01,1\n1995-02,1\n1995-04,1\n1995-05,1\n"
         "1995-06,1\n1995-07,1\n1995-08,1\n",
         {"line 4: no CPI for 1995-03, a month with trading days, before this line's 1995-04"}},
        {"a month without a value",
         cpiCsv({"1", "1", "", "1", "1", "1", "1", "1"}),
         {"line 4: no CPI value for 1995-03, a month with trading days"}},
        {"an index that starts late",
         "Date,CPI\n1995-03,1\n1995-04,1\n1995-05,1\n1995-06,1\n"
         "1995-07,1\n1995-08,1\n",
         {"line 2: no CPI for 1995-01 to 1995-02, months with trading days, before this "
          "line's 1995-03"}},
        {"no value for the last month",
         cpiCsv({"1", "1", "1", "1", "1", "1", "1"}),
         {"line 8: no CPI for 1995-08, a month with trading days, after this line's 1995-07"}},
        {"a repeated month",
         withLine(ones, 4, "1995-03,1"),
         {"line 5: month 1995-03 repeats the month of line 4"}},
        {"months out of order",
         withLine(ones, 4, "1995-02,1"),
         {"line 5: month 1995-02 is before the month of line 4, 1995-03"}},
        {"bad values",
         cpiCsv({"abc", "0", "-1", "1e3", "1.0000001", "100000", "1", "."}),
         {"line 2: CPI \"abc\" is not a decimal number", "line 3: CPI \"0\" is not above 0",
          "line 4: CPI \"-1\" is not above 0", "line 5: CPI \"1e3\" is not a decimal number",
          "line 6: CPI \"1.0000001\" has more than six decimals",
          "line 7: CPI \"100000\" is 100000 or more"}},
        {"a bad date",
         withLine(ones, 8, "1995-13,1"),
         {"line 9: date \"1995-13\" is not a month YYYY-MM or a day of it YYYY-MM-DD"}},
        {"no CPI column", "Date,Value\n1995-01,1\n", {"line 1: the header names no CPI column"}},
        {"no month", "Date,CPI\n", {"line 1: the header is followed by no month"}},
        // January at 1,680 times its money: its high and close no longer fit 24 bits.
        {"prices too large",
         cpiCsv({"1", "1680", "1680", "1680", "1680", "1680", "1680", "1680"}),
         {"19950105: the high 101.00 is above 167772.15 in the money of 1995-08, the largest "
          "price the files hold",
          "19950105: the close 100.00 is above 167772.15 in the money of 1995-08, the largest "
          "price the files hold"}},
        {"a price rounded away",
         cpiCsv({"1", "3", "1", "1", "1", "1", "1", "1"}),
         {"19950215: the low 0.01 is 0.00 in the money of 1995-08, the mark of a missing "
          "price"}},
    };
    // Puts an older set in the out folder and keeps its contents, so that a refused run which
    // replaced or removed a file would show.
    test::writeSet(out(), {record("20000103", 300, 100, 200)});
    const std::map<std::string, std::string> before = test::folderFiles(out());
    const std::string absent = work.path() + "absent/";
    for (const Row& row : rows) {
        std::string expected;
        for (const std::string& problem : row.problems) {
            // Problems that begin with "line" belong to the CPI file and carry its path; those
            // that begin with a day belong to the daily price file.
            expected += (problem.starts_with("line") ? cpiPath() + ": " : "TRNDHIST.DAT: ") +
                        problem + "\n";
        }
        const size_t count = row.problems.size();
        for (const std::string& outDir : {out(), absent}) {
            const Outcome r = deflate(row.cpi, outDir);
            EXPECT_EQ(r.status, kExitFailure) << row.what;
            // Compares the whole error text, so an extra problem, a lost one or a changed order
            // fails the row.
            EXPECT_EQ(r.err, expected + "djidata: " + std::to_string(count) +
                                 (count == 1 ? " problem" : " problems") +
                                 ", so nothing was written to " + outDir + "\n")
                << row.what;
            EXPECT_EQ(r.out, "") << row.what;
        }
        EXPECT_EQ(test::folderFiles(out()), before) << row.what;
        EXPECT_FALSE(std::filesystem::exists(absent)) << row.what;
    }
}

TEST_F(DeflateCommand, AnUnsoundSetIsNotDeflated) {
    std::vector<PriceRecord> daily = eightMonths();
    setWeekFlags(daily);
    // 14 April is the sole trading day of its week, so its right flag is '1'. The flags were set
    // properly first, which leaves this as the one wrong byte.
    daily[3].flag = '7';
    test::writeFile(source() + kDailyFileName, fileBytes(daily, kDailyRecordLength));
    // The index is valid for all eight months, so the refusal has to come from the price set.
    const Outcome r = deflate(cpiCsv(std::vector<std::string>(8, "1")), out());
    EXPECT_EQ(r.status, kExitFailure);
    EXPECT_TRUE(r.err.ends_with("djidata: " + source() +
                                "TRNDHIST.DAT is not sound, so "
                                "nothing was written to " +
                                out() + "\n"))
        << r.err;
    EXPECT_FALSE(std::filesystem::exists(out()));
}

}  // namespace
}  // namespace dji

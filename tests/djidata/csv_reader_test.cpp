#include "csv_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "djidata_fixture.h"

namespace dji {
namespace {

using test::show;

std::vector<std::string> shownDays(const DailyCsv& csv) {
    std::vector<std::string> shown;
    for (size_t i = 0; i < csv.lines.size(); ++i) {
        shown.push_back(std::to_string(csv.lines[i]) + ": " + show(csv.daily.records[i]));
    }
    return shown;
}

std::vector<std::string> shownProblems(const DailyCsv& csv) {
    std::vector<std::string> shown;
    for (const CsvProblem& problem : csv.problems) {
        shown.push_back(describeProblem("p.csv", problem));
    }
    return shown;
}

// Every price in the layout of its file: with commas or tabs between fields a point marks
// the decimals, with semicolons a comma. The other mark is taken out only where it groups
// thousands exactly, so a decimal comma is never read as a grouping where a point marks the
// decimals, nor the other way round.
TEST(CsvPrice, DecimalTextToHundredthsRoundedHalfUp) {
    struct Row {
        char separator;
        std::string text;
        PriceStatus status;
        uint32_t hundredths;
    };
    const Row rows[] = {
        {',', "101.005", PriceStatus::price, 10101},  // exactly half: up
        {',', "101.00499999", PriceStatus::price, 10100},
        {',', "101.0050", PriceStatus::price, 10101},
        {',', "101.015", PriceStatus::price, 10102},  // half up, not half even
        {',', "0.1", PriceStatus::price, 10},
        {',', "12", PriceStatus::price, 1200},
        {',', "12.", PriceStatus::price, 1200},
        {',', ".5", PriceStatus::price, 50},
        {',', " \t12.5 ", PriceStatus::price, 1250},
        {',', "0.005", PriceStatus::price, 1},
        {',', "0000000000000000000042.10", PriceStatus::price, 4210},
        {',', "167772.15", PriceStatus::price, kMaxPrice},
        {',', "167772.154999", PriceStatus::price, kMaxPrice},
        {',', "167772.155", PriceStatus::tooLarge, 0},  // rounds to 167772.16
        {',', "167772.16", PriceStatus::tooLarge, 0},
        {',', "9999999", PriceStatus::tooLarge, 0},
        {',', "123456789012345678901234567890", PriceStatus::tooLarge, 0},
        {',', "0.0049", PriceStatus::tooSmall, 0},
        {',', "0.000001", PriceStatus::tooSmall, 0},
        {',', "", PriceStatus::missing, 0},
        {',', "   ", PriceStatus::missing, 0},
        {',', "null", PriceStatus::missing, 0},
        {',', "NULL", PriceStatus::missing, 0},
        {',', "0", PriceStatus::missing, 0},
        {',', "0.00", PriceStatus::missing, 0},
        {',', "-0.00", PriceStatus::missing, 0},
        {',', "-1", PriceStatus::negative, 0},
        {',', "-0.01", PriceStatus::negative, 0},
        {',', "1e3", PriceStatus::notDecimal, 0},
        {',', "1.5E+2", PriceStatus::notDecimal, 0},
        {',', "+5", PriceStatus::notDecimal, 0},
        {',', ".", PriceStatus::missing, 0},  // a holiday in a central bank's series
        {',', "-", PriceStatus::missing, 0},
        {',', "--1", PriceStatus::notDecimal, 0},
        {',', "1.2.3", PriceStatus::notDecimal, 0},
        {',', "1,2.3", PriceStatus::misgrouped, 0},
        {',', "1 000", PriceStatus::notDecimal, 0},
        {',', "NaN", PriceStatus::notDecimal, 0},
        {',', "0x1F", PriceStatus::notDecimal, 0},
        {',', "12\xC2\xA0", PriceStatus::notDecimal, 0},
        {',', "19,881.76", PriceStatus::price, 1988176},
        {',', "1,000.00", PriceStatus::price, 100000},
        {',', "1,234", PriceStatus::price, 123400},  // a comma file has no decimal comma
        {',', "123,456.7", PriceStatus::price, 12345670},
        {',', "1,234,567.00", PriceStatus::tooLarge, 0},
        {',', "-1,234.00", PriceStatus::negative, 0},
        {',', "101,5", PriceStatus::misgrouped, 0},  // a decimal comma, quoted
        {',', "1,2345.6", PriceStatus::misgrouped, 0},
        {',', "1234,567", PriceStatus::misgrouped, 0},
        {',', "0,123", PriceStatus::misgrouped, 0},
        {',', ",5", PriceStatus::misgrouped, 0},
        {',', "1,", PriceStatus::misgrouped, 0},
        {',', "1,234.5,6", PriceStatus::misgrouped, 0},
        {',', "1.234,56", PriceStatus::misgrouped, 0},
        {'\t', "42,342.24", PriceStatus::price, 4234224},
        {'\t', "101,5", PriceStatus::misgrouped, 0},
        {';', "19.881,76", PriceStatus::price, 1988176},
        {';', "19881,76", PriceStatus::price, 1988176},
        {';', "1,234", PriceStatus::price, 123},     // a decimal comma: 1.234
        {';', "1.234", PriceStatus::price, 123400},  // a grouping: 1234
        {';', ",5", PriceStatus::price, 50},
        {';', "1,005", PriceStatus::price, 101},
        {';', "1.234.567", PriceStatus::tooLarge, 0},
        {';', "101.5", PriceStatus::misgrouped, 0},  // a point where the comma marks decimals
        {';', "1.234,5.6", PriceStatus::misgrouped, 0},
        {';', "1,2,3", PriceStatus::notDecimal, 0},
        {';', ".", PriceStatus::missing, 0},
        {';', "-", PriceStatus::missing, 0},
    };
    for (const Row& row : rows) {
        const CsvPrice price = parseCsvPrice(row.text, numberMarks(row.separator));
        EXPECT_EQ(price.status, row.status) << row.separator << " \"" << row.text << '"';
        EXPECT_EQ(price.hundredths, row.hundredths) << row.separator << " \"" << row.text << '"';
    }
}

// A number without a thousands separator reads the same with either decimal mark: a point
// where commas or tabs separate the fields, a comma where semicolons do. Every text of up to
// seven of these characters, so each way of reading a price meets every other on the same
// digits; "." alone is the word of a missing price, and "," no word at all.
TEST(CsvPrice, EitherDecimalMarkReadsTheSameNumber) {
    constexpr std::string_view kCharacters = "0459.- ";
    std::vector<std::string> texts{""};
    for (size_t from = 0; from < texts.size() && texts[from].size() < 7; ++from) {
        for (const char c : kCharacters) texts.push_back(texts[from] + c);
    }
    for (const std::string& point : texts) {
        if (point.find_first_not_of(' ') == point.find_last_not_of(' ') &&
            point.find('.') != std::string::npos) {
            continue;
        }
        std::string comma = point;
        std::replace(comma.begin(), comma.end(), '.', ',');
        const CsvPrice a = parseCsvPrice(point, numberMarks(','));
        const CsvPrice b = parseCsvPrice(comma, numberMarks(';'));
        ASSERT_EQ(a.status, b.status) << '"' << point << '"';
        ASSERT_EQ(a.hundredths, b.hundredths) << '"' << point << '"';
    }
}

// Over the whole range of prices: every price written with two decimals reads back as
// itself, and a third decimal rounds it half up.
TEST(CsvPrice, EveryPriceReadsBackAndRoundsOnItsThirdDecimal) {
    for (uint32_t hundredths = 1; hundredths <= kMaxPrice; hundredths += 997) {
        const std::string text = pointsText(hundredths);
        ASSERT_EQ(parseCsvPrice(text).hundredths, hundredths) << text;
        for (char third : {'0', '4', '5', '9'}) {
            const CsvPrice price = parseCsvPrice(text + third);
            const uint32_t expected = hundredths + (third >= '5' ? 1 : 0);
            ASSERT_EQ(price.status,
                      expected <= kMaxPrice ? PriceStatus::price : PriceStatus::tooLarge)
                << text << third;
            ASSERT_EQ(price.hundredths, expected <= kMaxPrice ? expected : 0) << text << third;
        }
    }
    EXPECT_EQ(pointsText(kMaxPrice), "167772.15");
    EXPECT_EQ(pointsText(5), "0.05");
    EXPECT_EQ(pointsText(1230), "12.30");
}

TEST(CsvDate, TheThreeFormsAndRealDays) {
    struct Row {
        std::string text;
        bool wellFormed;
        int32_t date;  // 0: not a real day
    };
    const Row rows[] = {
        {"1997-01-06", true, 19970106},
        {"19970106", true, 19970106},
        {"01/06/1997", true, 19970106},
        {"1/6/1997", true, 19970106},
        {"12/31/1896", true, 18961231},
        {" 2000-02-29\t", true, 20000229},
        {"1900-02-29", true, 0},
        {"1997-02-30", true, 0},
        {"1997-13-01", true, 0},
        {"0000-01-01", true, 0},
        {"13/01/1997", true, 0},  // day first is not one of the forms' orders
        {"1997-1-6", false, 0},
        {"97-01-06", false, 0},
        {"1/6/97", false, 0},
        {"001/6/1997", false, 0},
        {"/6/1997", false, 0},
        {"1997/01/06", false, 0},
        {"1997-01-06 00:00:00", false, 0},
        {"1997-01-06T00:00", false, 0},
        {"1997010", false, 0},
        {"6 Jan 1997", false, 0},
        {"", false, 0},
    };
    for (const Row& row : rows) {
        const CsvDate date = parseCsvDate(row.text);
        EXPECT_EQ(date.wellFormed, row.wellFormed) << '"' << row.text << '"';
        EXPECT_EQ(date.date ? dateNumber(*date.date) : 0, row.date) << '"' << row.text << '"';
    }
}

// The import's forms: month names and two-digit years in every layout, the day first with
// dots in a semicolon file, where slashes are not read (a European locale writes them day
// first too). A two-digit year is the latest year not after the current one.
TEST(CsvDate, TheImportsFormsInEachLayoutAndTwoDigitYears) {
    struct Row {
        char separator;
        int currentYear;
        std::string text;
        bool wellFormed;
        int32_t date;  // 0: not a real day
    };
    const Row rows[] = {
        {',', 2026, "12/30/16", true, 20161230},
        {',', 2026, "1/6/29", true, 19290106},
        {',', 2030, "1/6/29", true, 20290106},
        {',', 2026, "12/31/26", true, 20261231},
        {',', 2026, "1/1/27", true, 19270101},
        {',', 2000, "1/1/00", true, 20000101},
        {',', 2099, "1/1/00", true, 20000101},
        {',', 2100, "1/1/00", true, 21000101},
        {',', 2026, "2/29/00", true, 20000229},
        {',', 2026, "2/29/26", true, 0},
        {',', 2026, "12/30/016", false, 0},
        {',', 2026, "12/30/6", false, 0},
        {',', 2026, "Dec 20, 2024", true, 20241220},
        {',', 2026, "dec  20,  2024", true, 20241220},
        {',', 2026, "December 20, 2024", true, 20241220},
        {',', 2026, "Sep 1, 1997", true, 19970901},
        {',', 2026, "Dec 20, 24", true, 20241220},
        {',', 2026, "20 Dec 2024", true, 20241220},
        {',', 2026, "1 SEPTEMBER 1997", true, 19970901},
        {',', 2026, "Feb 30, 2024", true, 0},
        {',', 2026, "Dec 20 2024", false, 0},
        {',', 2026, "20 Dec, 2024", false, 0},
        {',', 2026, "Sept 1, 1997", false, 0},
        {',', 2026, "Dec 123, 2024", false, 0},
        {',', 2026, "Dec 20, 2024 10:00", false, 0},
        {',', 2026, "06.01.1997", false, 0},
        {'\t', 2026, "Dec 20, 2024", true, 20241220},
        {'\t', 2026, "12/20/2024", true, 20241220},
        {';', 2026, "30.12.2016", true, 20161230},
        {';', 2026, "6.1.97", true, 19970106},
        {';', 2026, "31.02.2016", true, 0},
        {';', 2026, "2016-12-30", true, 20161230},
        {';', 2026, "30 Dec 2016", true, 20161230},
        {';', 2026, "12/30/2016", false, 0},
    };
    for (const Row& row : rows) {
        const CsvDate date = parseCsvDate(row.text, csvDateForms(row.separator, row.currentYear));
        const std::string trace = row.separator + std::string(" ") +
                                  std::to_string(row.currentYear) + " \"" + row.text + '"';
        EXPECT_EQ(date.wellFormed, row.wellFormed) << trace;
        EXPECT_EQ(date.date ? dateNumber(*date.date) : 0, row.date) << trace;
    }
}

// The header finds its columns by name in any order; what a provider's export may add
// around the lines (a byte order mark, CRLF, blank lines, quotes, lines of empty fields,
// columns of its own) changes nothing.
TEST(CsvReader, FindsTheColumnsByNameWhateverTheExportAddsAroundThem) {
    const std::string rows[] = {
        "Date,Open,High,Low,Close,Adj Close,Volume\n"
        "1997-01-06,1,102.50,99.50,101.00,101.00,1000\n"
        "1997-01-07,1,103.00,100.00,102.00,102.00,1000\n",

        "\xEF\xBB\xBF"
        " volume ,\"CLOSE\",low,Adj Close,HIGH,date\r\n"
        "\r\n"
        "1000,101.00,99.50,7,102.50,01/06/1997\r\n"
        "  \t \r\n"
        "1000 , \"102\" ,\" 100.00\",x,103,\"19970107\"\r\n"
        ",,,,,\r\n",

        "Date,High,Low,Close,Comment\n"
        "1997-01-06,102.5,99.5,101,\"said \"\"hi\"\", then left\"\n"
        "1997-01-07,103,100,102,\n",
    };
    for (const std::string& text : rows) {
        const DailyCsv csv = readDailyCsv(text);
        EXPECT_EQ(shownProblems(csv), std::vector<std::string>{}) << text;
        ASSERT_EQ(csv.daily.records.size(), 2u) << text;
        EXPECT_EQ(show(csv.daily.records[0]), "19970106 1 10250 9950 10100") << text;
        EXPECT_EQ(show(csv.daily.records[1]), "19970107 1 10300 10000 10200") << text;
    }
}

// Old spreadsheets end lines with a CR alone; a "Unicode text" export is UTF-16 with its
// byte order mark, read as such. Without the mark it is named, not read as a header of NULs.
TEST(CsvReader, ReadsCrLineEndsAndUtf16) {
    struct Row {
        std::string what;
        std::string text;
        std::vector<std::string> days;
        std::vector<std::string> problems;
    };
    const std::u16string utf16 = u"Date,Close,Note\r\n1997-01-06,101,caf\u00E9 \U0001F600\r\n";
    const std::vector<std::string> oneDay{"2: 19970106 1 0 0 10100"};
    const std::string noMark =
        "p.csv: is UTF-16 text without its byte order mark: save it as UTF-8 (or as UTF-16 with "
        "the mark)";
    const Row rows[] = {
        {"CR",
         "Date,Close\r1997-01-06,101\r\r1997-01-07,102\r",
         {"2: 19970106 1 0 0 10100", "4: 19970107 1 0 0 10200"},
         {}},
        {"CR, CRLF and LF",
         "Date,Close\r\n1997-01-06,101\r1997-01-07,102\n",
         {"2: 19970106 1 0 0 10100", "3: 19970107 1 0 0 10200"},
         {}},
        {"a CR ends a quoted field's line",
         "Date,Close\r1997-01-06,\"1\r01\"\r",
         {},
         {"p.csv: line 2: field 2: the quote is not closed",
          "p.csv: line 3: has 1 fields where the header has 2"}},
        {"UTF-16 LE", test::utf16Bytes(utf16, true), oneDay, {}},
        {"UTF-16 BE", test::utf16Bytes(utf16, false), oneDay, {}},
        {"UTF-16 LE without the mark", test::utf16Bytes(utf16, true, false), {}, {noMark}},
        {"UTF-16 BE without the mark", test::utf16Bytes(utf16, false, false), {}, {noMark}},
        {"UTF-16 cut short",
         test::utf16Bytes(u"Date,Close\n1997-01-06,101", true) + "\x31",
         {},
         {"p.csv: line 2: close \"101\\xEF\\xBF\\xBD\" is not a decimal number"}},
    };
    for (const Row& row : rows) {
        const DailyCsv csv = readDailyCsv(row.text);
        EXPECT_EQ(shownDays(csv), row.days) << row.what;
        EXPECT_EQ(shownProblems(csv), row.problems) << row.what;
    }
}

// The columns read, as "date|high|low|close" ("-" for none), or the problems of the text.
std::string readColumns(const std::string& text, const CsvReadOptions& options) {
    const DailyCsv csv = readDailyCsv(text, options);
    if (!csv.problems.empty()) {
        std::string shown;
        for (const std::string& problem : shownProblems(csv)) shown += problem + "\n";
        return shown;
    }
    const CsvColumnsUsed& c = csv.columns;
    return c.date + '|' + c.high.value_or("-") + '|' + c.low.value_or("-") + '|' + c.close + " " +
           show(csv.daily.records.at(0));
}

CsvReadOptions named(std::string date, std::string close = "", std::string high = "",
                     std::string low = "") {
    CsvReadOptions options;
    options.date = std::move(date);
    options.close = std::move(close);
    options.high = std::move(high);
    options.low = std::move(low);
    return options;
}

// The separator comes from the header line, and the close from the names that the usual
// downloads give it: a plain close first, then the adjusted one, then the one value column of
// a series' download; an option names a column the rules do not find.
TEST(CsvReader, FindsTheSeparatorAndTheColumnsByTheirNames) {
    struct Row {
        std::string text;
        CsvReadOptions options;
        std::string read;
    };
    const std::string day = "19970106 1 10250 9950 10100";
    const Row rows[] = {
        {"observation_date,DJIA\n1997-01-06,101\n",
         {},
         "observation_date|-|-|DJIA 19970106 1 0 0 10100"},
        {"DATE,DJIA\n1997-01-06,101\n", {}, "DATE|-|-|DJIA 19970106 1 0 0 10100"},
        {"\"Date\",\"Price\",\"Open\",\"High\",\"Low\",\"Vol.\",\"Change %\"\n"
         "\"01/06/1997\",\"101\",\"100\",\"102.5\",\"99.5\",\"339.18M\",\"-0.42%\"\n",
         {},
         "Date|High|Low|Price " + day},
        {"Date, Open, High, Low, Close\n1997-01-06, 100, 102.5, 99.5, 101\n",
         {},
         "Date|High|Low|Close " + day},
        {"Date,Close/Last,Open,High,Low\n1997-01-06,101,100,102.5,99.5\n",
         {},
         "Date|High|Low|Close/Last " + day},
        {"Date;Open;High;Low;Close\n1997-01-06;100;102,5;99,5;101\n",
         {},
         "Date|High|Low|Close " + day},
        {"Date\tOpen\tHigh\tLow\tClose*\tAdj Close**\tVolume\n"
         "1997-01-06\t100\t102.5\t99.5\t101\t98\t1000\n",
         {},
         "Date|High|Low|Close* " + day},
        {"Date,Last,Volume\n1997-01-06,101,1000\n", {}, "Date|-|-|Last 19970106 1 0 0 10100"},
        {"Date,Adj Close,High,Low\n1997-01-06,101,102.5,99.5\n",
         {},
         "Date|High|Low|Adj Close " + day},
        // Separators inside quotes do not count.
        {"\"Date\";\"Close, adjusted\";\"Price\"\n1997-01-06;98;101\n",
         {},
         "Date|-|-|Price 19970106 1 0 0 10100"},
        {"Datum,Max,Min,Schluss\n1997-01-06,102.5,99.5,101\n",
         named("datum", "schluss", "MAX", " min "), "Datum|Max|Min|Schluss " + day},
        {"Date,Close,Price\n1997-01-06,101,99\n", named("", "Close"),
         "Date|-|-|Close 19970106 1 0 0 10100"},
        {"Date,Close,Price\n",
         {},
         "p.csv: line 1: the header names two Close columns, \"Close\" (field 2) and \"Price\" "
         "(field 3); name the one to read with --close=NAME\n"},
        {"Date,observation_date,Close\n",
         {},
         "p.csv: line 1: the header names two Date columns, \"Date\" (field 1) and "
         "\"observation_date\" (field 2); name the one to read with --date=NAME\n"},
        {"Date,Close,Close*\n",
         {},
         "p.csv: line 1: the header names the Close column twice, as fields 2 and 3\n"},
        {"Date,High\n",
         {},
         "p.csv: line 1: the header names no Close column (Close, Close/Last, Price, Last or "
         "Adj Close; --close=NAME names another)\n"},
        {"Date,Close\n", named("", "Last"),
         "p.csv: line 1: the header names no column \"Last\" (--close=Last)\n"},
        {"Date,High,Close\n", named("", "", "Close"),
         "p.csv: line 1: field 3, \"Close\", cannot be both the High and the Close column\n"},
        {"Date;Close\n1997-01-06,101\n",
         {},
         "p.csv: line 2: has 1 fields where the header has 2\n"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(readColumns(row.text, row.options), row.read) << row.text;
    }
}

// Missing prices: a day with a close and no high or low is kept with 0 for them (the files'
// missing mark, which the chart fills from the close); a row without any price is no trading
// day and is left out, counted. Without High and Low columns the history holds closes only.
TEST(CsvReader, MissingPricesAndRowsWithoutAny) {
    const DailyCsv csv = readDailyCsv(
        "Date,Open,High,Low,Close\n"
        "1997-01-06,,,,101.00\n"
        "1997-01-07,null,null,NULL,null\n"
        "1997-01-08,,103.00,,102.00\n"
        "1997-01-09,5,,,\n");
    EXPECT_EQ(shownProblems(csv), std::vector<std::string>{});
    EXPECT_EQ(shownDays(csv),
              (std::vector<std::string>{"2: 19970106 1 0 0 10100", "4: 19970108 1 10300 0 10200"}));
    EXPECT_EQ(csv.emptyRows, 2);

    const DailyCsv closes = readDailyCsv("Date,Close\n19970106,101\n19970107,102.25\n");
    EXPECT_EQ(shownDays(closes),
              (std::vector<std::string>{"2: 19970106 1 0 0 10100", "3: 19970107 1 0 0 10225"}));
}

// Each kind of bad line in the smallest text that shows it; every problem names its line.
TEST(CsvReader, NamesTheLineAndTheFaultOfEveryBadLine) {
    struct Row {
        std::string text;
        std::vector<std::string> problems;
    };
    const std::string header = "Date,High,Low,Close\n";
    const Row rows[] = {
        {"", {"p.csv: holds no header line"}},
        {"\n \r\n", {"p.csv: holds no header line"}},
        {header, {"p.csv: line 1: the header is followed by no day with a price"}},
        {header + "1997-01-06,,,\n",
         {"p.csv: line 1: the header is followed by no day with a price"}},
        {"Date,High,Low\n1997-01-06,1,1\n",
         {"p.csv: line 1: the header names no Close column (Close, Close/Last, Price, Last or "
          "Adj Close; --close=NAME names another)"}},
        {"High,Low,Close\n",
         {"p.csv: line 1: the header names no Date column (Date or observation_date; "
          "--date=NAME names another)"}},
        {"Date,Close,close\n",
         {"p.csv: line 1: the header names the Close column twice, as "
          "fields 2 and 3"}},
        {"Date,\"Close\n", {"p.csv: line 1: header field 2: the quote is not closed"}},
        {header + "1997-01-06,102,99\n", {"p.csv: line 2: has 3 fields where the header has 4"}},
        {header + "1997-01-06,102,99,100,5\n",
         {"p.csv: line 2: has 5 fields where the header has 4"}},
        {header + "1997-01-06,\"102\"x,99,100\n",
         {"p.csv: line 2: field 2: text after the closing quote"}},
        {header + "1997-01-06,102,99,\"100\n", {"p.csv: line 2: field 4: the quote is not closed"}},
        {header + ",102,99,100\n", {"p.csv: line 2: the date is missing"}},
        {header + "06.01.1997,102,99,100\n",
         {"p.csv: line 2: date \"06.01.1997\" is not in the form YYYY-MM-DD, YYYYMMDD, "
          "MM/DD/YYYY, Mon D, YYYY or D Mon YYYY"}},
        {"Date;Close\n12/30/2016;100\n",
         {"p.csv: line 2: date \"12/30/2016\" is not in the form YYYY-MM-DD, YYYYMMDD, "
          "DD.MM.YYYY, Mon D, YYYY or D Mon YYYY"}},
        {header + "1997-02-29,102,99,100\n",
         {"p.csv: line 2: date \"1997-02-29\" is not a calendar date"}},
        {header + "1997-01-06,abc,99,100\n",
         {"p.csv: line 2: high \"abc\" is not a decimal number"}},
        {header + "1997-01-06,102,1e2,100\n",
         {"p.csv: line 2: low \"1e2\" is not a decimal number"}},
        {header + "1997-01-06,102,99,-100\n", {"p.csv: line 2: close \"-100\" is negative"}},
        {header + "1997-01-06,\"101,5\",99,100\n",
         {"p.csv: line 2: high \"101,5\" has a ',' that does not group thousands (the decimal "
          "mark of this file is '.')"}},
        {"Date;Close\n1997-01-06;101.5\n",
         {"p.csv: line 2: close \"101.5\" has a '.' that does not group thousands (the decimal "
          "mark of this file is ',')"}},
        {header + "1997-01-06,,,167772.16\n",
         {"p.csv: line 2: close \"167772.16\" is above 167772.15, the largest price the files "
          "hold"}},
        {header + "1997-01-06,,,0.001\n",
         {"p.csv: line 2: close \"0.001\" is below 0.005 and would round to 0.00, the mark of a "
          "missing price"}},
        {header + "1997-01-06,99,102,100\n",
         {"p.csv: line 2: high 99.00 is below low 102.00",
          "p.csv: line 2: close 100.00 is above high 99.00",
          "p.csv: line 2: close 100.00 is below low 102.00"}},
        {header + "1997-01-06,,99,\n", {"p.csv: line 2: has a high or a low but no close"}},
        {header + "1997-01-06,102,99,null\n", {"p.csv: line 2: has a high or a low but no close"}},
        {header + "1997-01-06,102,,x\n", {"p.csv: line 2: close \"x\" is not a decimal number"}},
        {header + "1997-01-06,102,99,102.01\n",
         {"p.csv: line 2: close 102.01 is above high 102.00"}},
        {header + "1997-01-06,102,99,98.99\n", {"p.csv: line 2: close 98.99 is below low 99.00"}},
        {header + "1997-01-06,102,99,100\n1997-01-08,102,99,100\n1997-01-07,102,99,100\n",
         {"p.csv: line 4: date \"1997-01-07\" is before the date of line 3, \"1997-01-08\""}},
        {header + "1997-01-06,102,99,100\n01/06/1997,102,99,100\n",
         {"p.csv: line 3: date \"01/06/1997\" repeats the date of line 2"}},
        // The dates of an order message as written, quotes and blanks around them taken off,
        // from a date column that is not the first, past blank and empty lines between.
        {"High,Low,Close,Date\n1,1,1,19970106\n1,1,1,\" Jan 8, 1997 \"\n\n,,,\n"
         "1,1,1,  \"1/7/1997\"\n",
         {"p.csv: line 6: date \"1/7/1997\" is before the date of line 3, \"Jan 8, 1997\""}},
        // Control codes and a long field reach the terminal neither raw nor whole.
        {header + "1997-01-06,102,99,100\n\x01\x7f" + std::string(60, 'x') + ",1,1,1\n",
         {"p.csv: line 3: date \"\\x01\\x7F" + std::string(38, 'x') +
          "...\" is not in the form YYYY-MM-DD, YYYYMMDD, MM/DD/YYYY, Mon D, YYYY or D Mon YYYY"}},
    };
    for (const Row& row : rows) {
        const DailyCsv csv = readDailyCsv(row.text);
        EXPECT_EQ(shownProblems(csv), row.problems) << row.text;
        EXPECT_TRUE(csv.daily.records.empty() || !csv.problems.empty()) << row.text;
    }
}

// A file runs oldest first or newest first, whichever way most of its dates run from line
// to line (oldest first on a tie); newest first, its days are turned round. A date against
// that order, or repeated, is a problem of its line, however the other lines run.
TEST(CsvReader, ReadsANewestFirstFileInReverseAndRefusesAMixedOrder) {
    struct Row {
        std::string dates;  // one a line, each day with the close 100
        bool newestFirst;
        std::vector<std::string> read;  // days, or the problems
    };
    const Row rows[] = {
        {"1997-01-06 1997-01-07 1997-01-09",
         false,
         {"2: 19970106 1 0 0 10000", "3: 19970107 1 0 0 10000", "4: 19970109 1 0 0 10000"}},
        {"1997-01-09 1997-01-07 1997-01-06",
         true,
         {"4: 19970106 1 0 0 10000", "3: 19970107 1 0 0 10000", "2: 19970109 1 0 0 10000"}},
        {"1997-01-07 1997-01-06", true, {"3: 19970106 1 0 0 10000", "2: 19970107 1 0 0 10000"}},
        {"1997-01-07", false, {"2: 19970107 1 0 0 10000"}},
        // A newest-first file with one line out of place: that line, not every other.
        {"1997-01-10 1997-01-09 1997-01-13 1997-01-08 1997-01-07",
         true,
         {"p.csv: line 4: date \"1997-01-13\" is after the date of line 3, \"1997-01-09\", in a "
          "file that runs newest first"}},
        {"1997-01-09 1997-01-08 1997-01-08 1997-01-07",
         true,
         {"p.csv: line 4: date \"1997-01-08\" repeats the date of line 3"}},
        // Mixed: as many lines run up as down, so oldest first.
        {"1997-01-06 1997-01-08 1997-01-07",
         false,
         {"p.csv: line 4: date \"1997-01-07\" is before the date of line 3, \"1997-01-08\""}},
        {"1997-01-08 1997-01-06 1997-01-07 1997-01-02",
         true,
         {"p.csv: line 4: date \"1997-01-07\" is after the date of line 3, \"1997-01-06\", in a "
          "file that runs newest first"}},
    };
    for (const Row& row : rows) {
        std::string text = "Date,Close\n";
        std::istringstream dates(row.dates);
        for (std::string date; dates >> date;) text += date + ",100\n";
        const DailyCsv csv = readDailyCsv(text);
        EXPECT_EQ(csv.problems.empty() ? shownDays(csv) : shownProblems(csv), row.read)
            << row.dates;
        EXPECT_EQ(csv.newestFirst, row.newestFirst) << row.dates;
    }
}

// One run lists every problem of every line, in line order, and a bad line does not make the
// good lines around it look bad: the order of dates is judged from line to line.
TEST(CsvReader, ReportsAllBadLinesNotOnlyTheFirst) {
    const DailyCsv csv = readDailyCsv(
        "Date,High,Low,Close\n"
        "1997-01-06,102,99,100\n"
        "2097-01-07,102,99,100\n"  // a mistyped year: the next line is out of order
        "1997-01-08,102,99,100\n"
        "1997-01-09,x,-1,100\n"
        "not a date,102,99,100\n"
        "1997-01-10,102,99,100\n"
        "1997-01-13,102,99\n"
        "1997-01-14,99,102,103\n");
    EXPECT_EQ(shownProblems(csv),
              (std::vector<std::string>{
                  "p.csv: line 4: date \"1997-01-08\" is before the date of line 3, \"2097-01-07\"",
                  "p.csv: line 5: high \"x\" is not a decimal number",
                  "p.csv: line 5: low \"-1\" is negative",
                  "p.csv: line 6: date \"not a date\" is not in the form YYYY-MM-DD, "
                  "YYYYMMDD, MM/DD/YYYY, Mon D, YYYY or D Mon YYYY",
                  "p.csv: line 8: has 3 fields where the header has 4",
                  "p.csv: line 9: high 99.00 is below low 102.00",
                  "p.csv: line 9: close 103.00 is above high 99.00",
              }));
}

}  // namespace
}  // namespace dji

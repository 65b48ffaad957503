/*
 * Runs the `import` command through `run` and compares exit status, printed text and resulting
 * files with exact expectations. `folderFiles` reads a folder into a map from file name to
 * content, so a missing, extra or altered file makes two maps unequal. The `Import` fixture writes
 * the long sample once and shares it between its tests, while each test works in its own `work_`
 * folder. The `ImportLayouts` tests need no sample: they feed short texts in many formats and
 * compare with a plain layout or a list of problems. Failure tests take the folder's content
 * beforehand and require it unchanged afterwards.
 */
#include "csv_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "commands.h"
#include "djidata_fixture.h"
#include "price_set.h"
#include "sample.h"

namespace dji {
namespace {

namespace fs = std::filesystem;
using test::folderFiles;
using test::Outcome;
using test::providerCsv;
using test::record;
using test::run;

// `std::getline` drops the '\n' and reports no extra line after a final one, so "a\nb\n" gives two
// entries and an empty text gives none. A '\r' would stay at the end of its entry.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

// The CSV's lines from `first` (1 the header) to `last`, with the header in front.
std::string csvLines(const std::vector<std::string>& all, size_t first, size_t last) {
    // `all` must hold at least the header, and `last` must not exceed `all.size()`, since the
    // entries are indexed without a check.
    std::string text = all[0] + '\n';
    // Line numbers count from 1 and the vector from 0, hence `all[n - 1]`. Starting at 2 or later
    // keeps the header from appearing twice when `first` is 1, and a `first` beyond `last` gives
    // the header alone.
    for (size_t n = std::max<size_t>(first, 2); n <= last; ++n) text += all[n - 1] + '\n';
    return text;
}

// The sample is written out once as a provider's CSV and as the set `djidata sample` makes.
class Import : public testing::Test {
protected:
    // GoogleTest calls this once before the first test of the suite. The CSV and the set come from
    // two separate routes, `providerCsv` and `sampleCommand`, which is what makes comparing an
    // import of the one with the other worthwhile. Tests must treat the shared folder as
    // read-only, or they would affect those that run later.
    static void SetUpTestSuite() {
        dir_ = new test::TempDir;
        csv_ = new std::string(providerCsv(sampleDaily()));
        test::writeFile(dir_->path() + "sample.csv", *csv_);
        std::ostringstream out;
        std::ostringstream err;
        // A failing ASSERT returns from this function at once, so `sampleFiles_` then stays null.
        // The teardown copes with that, because deleting a null pointer does nothing.
        ASSERT_EQ(sampleCommand(dir_->path() + "sample", out, err), kExitSuccess) << err.str();
        sampleFiles_ = new std::map<std::string, std::string>(folderFiles(samplePath()));
    }
    static void TearDownTestSuite() {
        delete dir_;
        delete csv_;
        delete sampleFiles_;
        // Clearing the pointers lets a repeated run of the suite in the same process start from
        // null again, with nothing pointing at freed memory.
        dir_ = nullptr;
        csv_ = nullptr;
        sampleFiles_ = nullptr;
    }
    static std::string csvPath() { return dir_->path() + "sample.csv"; }
    static std::string samplePath() { return dir_->path() + "sample/"; }
    // This and `sampleFiles()` dereference the shared pointers, so they are valid only between the
    // suite's setup and its teardown.
    static const std::string& csv() { return *csv_; }
    static const std::map<std::string, std::string>& sampleFiles() { return *sampleFiles_; }

    // GoogleTest builds a new fixture object for each test, so every test starts with its own
    // folder and leaves nothing in it for the next.
    test::TempDir work_;

private:
    static inline test::TempDir* dir_ = nullptr;
    static inline std::string* csv_ = nullptr;
    static inline std::map<std::string, std::string>* sampleFiles_ = nullptr;
};

// The CSV of the sample imports as the very set `djidata sample` writes: the daily file with
// its flags and the six derived files, byte for byte.
TEST_F(Import, TheSampleAsCsvGivesTheSampleSet) {
    const Outcome r = run({"import", csvPath(), work_.path()});
    ASSERT_EQ(r.status, kExitSuccess) << r.err;
    EXPECT_EQ(r.err, "");
    // The whole summary is pinned, with both paths printed as they were passed. A change to the
    // wording, a count or the names of the columns found has to be made here too.
    EXPECT_EQ(r.out, "Imported 36583 days, 18960526 to 20261218, from " + csvPath() + " into " +
                         work_.path() +
                         " (date \"Date\", high \"High\", low \"Low\", close \"Close\"): "
                         "TRNDHIST.DAT 36583 records, TRH001.DAT 6813 records, TRH002.DAT "
                         "6813 records, TRH003.DAT 1568 records, TRH004.DAT 1568 records, "
                         "TRH005.DAT 21971 records, TRH006.DAT 6676 records.\n");
    // The CSV lies in the shared folder and not in `work_`, so the maps can be equal. EXPECT_TRUE
    // on the comparison keeps a failure short, where EXPECT_EQ would print the contents of both
    // sets.
    EXPECT_TRUE(folderFiles(work_.path()) == sampleFiles());
    EXPECT_EQ(run({"check", work_.path()}).status, kExitSuccess);
}

// djidata dump of the imported daily file gives back every price of the CSV in hundredths.
TEST_F(Import, DumpGivesBackThePricesOfTheCsv) {
    ASSERT_EQ(run({"import", csvPath(), work_.path()}).status, kExitSuccess);
    const Outcome dump = run({"dump", work_.path() + "TRNDHIST.DAT"});
    ASSERT_EQ(dump.status, kExitSuccess) << dump.err;
    const std::vector<std::string> dumped = lines(dump.out);
    const std::vector<std::string> given = lines(csv());
    // Equal line counts make it valid to index both vectors with the same `n` below. Both have one
    // header line.
    ASSERT_EQ(dumped.size(), given.size());
    // An empty field between two commas is kept as an empty string, which keeps the later columns
    // in place. An empty field at the very end of a line would be lost, but the fields compared
    // here stand before the CSV's last columns or in a dump line whose size is checked.
    const auto fields = [](const std::string& line) {
        std::vector<std::string> result;
        std::istringstream in(line);
        for (std::string field; std::getline(in, field, ',');) result.push_back(field);
        return result;
    };
    // "40.00" is 4000 hundredths, an empty field 0.
    const auto hundredths = [](std::string points) {
        points.erase(std::remove(points.begin(), points.end(), '.'), points.end());
        return points.empty() ? std::string("0") : std::to_string(std::stoul(points));
    };
    // Index 0 is the header in both vectors, so the day at index `n` is also record number `n` of
    // the dump. The failure text adds 1 to give the line as an editor counts it.
    for (size_t n = 1; n < given.size(); ++n) {
        // Date,Open,High,Low,Close,... against record,date,flag,high,low,close.
        const std::vector<std::string> from = fields(given[n]);
        const std::vector<std::string> back = fields(dumped[n]);
        ASSERT_EQ(back.size(), 6u) << dumped[n];
        std::string date = from[0];
        date.erase(std::remove(date.begin(), date.end(), '-'), date.end());
        const std::vector<std::string> expected{std::to_string(n), date, hundredths(from[2]),
                                                hundredths(from[3]), hundredths(from[4])};
        // `back[2]`, the flag, is left out because the CSV has no such column, and `from[1]`, the
        // open, because the dump has none. "1896-05-26" has become "18960526" by now, the form in
        // which the dump prints dates.
        ASSERT_EQ((std::vector<std::string>{back[0], back[1], back[3], back[4], back[5]}), expected)
            << "line " << n + 1 << ": " << given[n];
    }
}

// The layouts that data providers and spreadsheets write, each with the same five days
// (the fourth a holiday where a file lists one): each imports as the set that the plain
// layout of the same days gives, and the summary says how it was read.
TEST(ImportLayouts, EachGivesTheSetOfThePlainLayout) {
    // The gap between 23 and 27 December matters: some layouts below list the 26th without a
    // price, and those must still give these five days.
    const std::string plain =
        "Date,Open,High,Low,Close\n"
        "2016-12-23,19900.00,19933.81,19870.30,19933.81\n"
        "2016-12-27,19940.00,19980.24,19939.80,19945.04\n"
        "2016-12-28,19950.00,19981.11,19827.31,19833.68\n"
        "2016-12-29,19830.00,19878.45,19788.94,19819.78\n"
        "2016-12-30,19820.00,19852.55,19718.67,19762.60\n";
    // The same dates and closes without the other columns. Layouts that carry no high or low are
    // compared with this text's set, as their records cannot match the set made from `plain`.
    const std::string closes =
        "Date,Close\n"
        "2016-12-23,19933.81\n"
        "2016-12-27,19945.04\n"
        "2016-12-28,19833.68\n"
        "2016-12-29,19819.78\n"
        "2016-12-30,19762.60\n";
    // `plain` refers to one of the two texts above, which must outlive the table, and doubles as
    // the key for looking up the expected set. `options` holds extra arguments for headers that
    // need to be named by hand.
    struct Row {
        std::string layout;
        const std::string& plain;
        std::string text;
        std::vector<std::string> options;
        std::string reading;  // as the summary says it
    };
    // Each row varies several things at once. The bank files have a sixth line for the holiday,
    // empty or ".", which must be skipped and not counted. Quoted prices contain the separator
    // itself, and "12/30/16" must become 20161230. In the semicolon files "19939,8" is 19939.80
    // and "19.933,81" is 19933.81, so grouped and ungrouped prices may share a file. "Close*" must
    // win over "Adj Close**", and `--date=datum` must find "Datum" despite its case. Rows that run
    // newest first must say so in `reading`.
    const Row rows[] = {
        {"central bank",
         closes,
         "observation_date,DJIA\n"
         "2016-12-23,19933.81\n"
         "2016-12-26,\n"
         "2016-12-27,19945.04\n"
         "2016-12-28,19833.68\n"
         "2016-12-29,19819.78\n"
         "2016-12-30,19762.60\n",
         {},
         "date \"observation_date\", close \"DJIA\", no high or low"},
        {"central bank, older",
         closes,
         "DATE,DJIA\r\n"
         "2016-12-23,19933.81\r\n"
         "2016-12-26,.\r\n"
         "2016-12-27,19945.04\r\n"
         "2016-12-28,19833.68\r\n"
         "2016-12-29,19819.78\r\n"
         "2016-12-30,19762.60\r\n",
         {},
         "date \"DATE\", close \"DJIA\", no high or low"},
        {"investing portal",
         plain,
         "\"Date\",\"Price\",\"Open\",\"High\",\"Low\",\"Vol.\",\"Change %\"\n"
         "\"12/30/2016\",\"19,762.60\",\"19,820.00\",\"19,852.55\",\"19,718.67\",\"339.18M\","
         "\"-0.29%\"\n"
         "\"12/29/2016\",\"19,819.78\",\"19,830.00\",\"19,878.45\",\"19,788.94\",\"253.02M\","
         "\"-0.07%\"\n"
         "\"12/28/2016\",\"19,833.68\",\"19,950.00\",\"19,981.11\",\"19,827.31\",\"252.63M\","
         "\"-0.56%\"\n"
         "\"12/27/2016\",\"19,945.04\",\"19,940.00\",\"19,980.24\",\"19,939.80\",\"201.48M\","
         "\"0.06%\"\n"
         "\"12/23/2016\",\"19,933.81\",\"19,900.00\",\"19,933.81\",\"19,870.30\",\"188.09M\","
         "\"0.07%\"\n",
         {},
         "date \"Date\", high \"High\", low \"Low\", close \"Price\"; newest first, read in "
         "reverse"},
        {"newspaper",
         plain,
         "Date, Open, High, Low, Close\n"
         "12/30/16, 19820.00, 19852.55, 19718.67, 19762.60\n"
         "12/29/16, 19830.00, 19878.45, 19788.94, 19819.78\n"
         "12/28/16, 19950.00, 19981.11, 19827.31, 19833.68\n"
         "12/27/16, 19940.00, 19980.24, 19939.80, 19945.04\n"
         "12/23/16, 19900.00, 19933.81, 19870.30, 19933.81\n",
         {},
         "date \"Date\", high \"High\", low \"Low\", close \"Close\"; newest first, read in "
         "reverse"},
        {"exchange",
         plain,
         "Date,Close/Last,Open,High,Low\n"
         "12/30/2016,19762.60,19820.00,19852.55,19718.67\n"
         "12/29/2016,19819.78,19830.00,19878.45,19788.94\n"
         "12/28/2016,19833.68,19950.00,19981.11,19827.31\n"
         "12/27/2016,19945.04,19940.00,19980.24,19939.80\n"
         "12/23/2016,19933.81,19900.00,19933.81,19870.30\n",
         {},
         "date \"Date\", high \"High\", low \"Low\", close \"Close/Last\"; newest first, read in "
         "reverse"},
        {"European spreadsheet",
         plain,
         "Date;Open;High;Low;Close\n"
         "23.12.2016;19.900,00;19.933,81;19.870,30;19.933,81\n"
         "27.12.2016;19940;19980,24;19939,8;19945,04\n"
         "28.12.2016;19.950;19.981,11;19.827,31;19.833,68\n"
         "29.12.2016;19830,00;19878,45;19788,94;19819,78\n"
         "30.12.2016;19.820,00;19.852,55;19.718,67;19.762,60\n",
         {},
         "date \"Date\", high \"High\", low \"Low\", close \"Close\""},
        {"European spreadsheet, own names",
         plain,
         "Datum;Erster;Hoch;Tief;Schlusskurs\n"
         "23.12.2016;19.900,00;19.933,81;19.870,30;19.933,81\n"
         "27.12.2016;19.940,00;19.980,24;19.939,80;19.945,04\n"
         "28.12.2016;19.950,00;19.981,11;19.827,31;19.833,68\n"
         "29.12.2016;19.830,00;19.878,45;19.788,94;19.819,78\n"
         "30.12.2016;19.820,00;19.852,55;19.718,67;19.762,60\n",
         {"--date=datum", "--close=Schlusskurs", "--high=Hoch", "--low=Tief"},
         "date \"Datum\", high \"Hoch\", low \"Tief\", close \"Schlusskurs\""},
        {"web page table",
         plain,
         "Date\tOpen\tHigh\tLow\tClose*\tAdj Close**\tVolume\n"
         "Dec 30, 2016\t19,820.00\t19,852.55\t19,718.67\t19,762.60\t19,762.60\t339,180,000\n"
         "Dec 29, 2016\t19,830.00\t19,878.45\t19,788.94\t19,819.78\t19,819.78\t253,020,000\n"
         "Dec 28, 2016\t19,950.00\t19,981.11\t19,827.31\t19,833.68\t19,833.68\t252,630,000\n"
         "Dec 27, 2016\t19,940.00\t19,980.24\t19,939.80\t19,945.04\t19,945.04\t201,480,000\n"
         "Dec 23, 2016\t19,900.00\t19,933.81\t19,870.30\t19,933.81\t19,933.81\t188,090,000\n",
         {},
         "date \"Date\", high \"High\", low \"Low\", close \"Close*\"; newest first, read in "
         "reverse"},
        {"old spreadsheet, CR line ends",
         plain,
         "Date,Open,High,Low,Close\r"
         "2016-12-23,19900.00,19933.81,19870.30,19933.81\r"
         "2016-12-27,19940.00,19980.24,19939.80,19945.04\r"
         "2016-12-28,19950.00,19981.11,19827.31,19833.68\r"
         "2016-12-29,19830.00,19878.45,19788.94,19819.78\r"
         "2016-12-30,19820.00,19852.55,19718.67,19762.60\r",
         {},
         "date \"Date\", high \"High\", low \"Low\", close \"Close\""},
        {"spreadsheet's Unicode text, UTF-16",
         plain,
         test::utf16Bytes(u"Date\tOpen\tHigh\tLow\tClose\r\n"
                          u"12/23/2016\t19900\t19933.81\t19870.3\t19933.81\r\n"
                          u"12/27/2016\t19940\t19980.24\t19939.8\t19945.04\r\n"
                          u"12/28/2016\t19950\t19981.11\t19827.31\t19833.68\r\n"
                          u"12/29/2016\t19830\t19878.45\t19788.94\t19819.78\r\n"
                          u"12/30/2016\t19820\t19852.55\t19718.67\t19762.6\r\n",
                          true),
         {},
         "date \"Date\", high \"High\", low \"Low\", close \"Close\""},
    };
    test::TempDir work;
    const std::map<std::string, std::map<std::string, std::string>> expected = [&] {
        std::map<std::string, std::map<std::string, std::string>> sets;
        for (const std::string* text : {&plain, &closes}) {
            // The folder name is built before the insertion below, so the two texts get "plain0"
            // and "plain1". The CSV is placed beside its folder and not in it, which keeps it out
            // of the map that `folderFiles` returns.
            const std::string dir = work.path() + "plain" + std::to_string(sets.size());
            test::writeFile(dir + ".csv", *text);
            // EXPECT and not ASSERT, because a fatal assertion returns without a value and this
            // lambda has to return the map.
            EXPECT_EQ(run({"import", dir + ".csv", dir}).status, kExitSuccess);
            sets[*text] = folderFiles(dir);
        }
        return sets;
    }();
    // `layout.csv` is overwritten for each row, but the output folder is named after the layout,
    // so one row's files cannot be taken for another's. Layout names must therefore be unique and
    // usable as folder names.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.layout);
        const std::string csv = work.path() + "layout.csv";
        const std::string dir = work.path() + row.layout;
        test::writeFile(csv, row.text);
        std::vector<std::string> args{"import", csv, dir};
        // The options follow the two paths here, whereas the append tests put `--append` in front
        // of them, so the command has to accept both orders.
        args.insert(args.end(), row.options.begin(), row.options.end());
        const Outcome r = run(args);
        ASSERT_EQ(r.status, kExitSuccess) << r.err;
        // The comparison stops before the record counts of the files. Those are covered by the
        // byte comparison that follows.
        EXPECT_TRUE(r.out.starts_with("Imported 5 days, 20161223 to 20161230, from " + csv +
                                      " into " + dir + " (" + row.reading + "): "))
            << r.out;
        EXPECT_TRUE(folderFiles(dir) == expected.at(row.plain));
    }
}

// What is refused for a fault in the plain layout is refused in the others, on its line:
// here a price with a grouping that is not by thousands, and a day out of the file's order.
TEST(ImportLayouts, AFaultIsRefusedOnItsLineInEveryLayout) {
    // Each line of `problems` starts with the colon that follows the file's path in the output.
    // The path is put in front later, since it depends on the temporary folder.
    struct Row {
        std::string text;
        std::string problems;
    };
    const Row rows[] = {
        {"\"Date\",\"Price\"\n\"12/30/2016\",\"19,762.60\"\n\"12/29/2016\",\"1,9819.78\"\n"
         "\"12/29/2016\",\"19,819.78\"\n",
         ": line 3: close \"1,9819.78\" has a ',' that does not group thousands (the decimal mark "
         "of this file is '.')\n"
         ": line 4: date \"12/29/2016\" repeats the date of line 3\n"},
        {"Date;Close\n29.12.2016;19819,78\n30.12.2016;19762.60\n28.12.2016;19833,68\n",
         ": line 3: close \"19762.60\" has a '.' that does not group thousands (the decimal mark "
         "of this file is ',')\n"
         ": line 4: date \"28.12.2016\" is before the date of line 3, \"30.12.2016\"\n"},
        {"Date\tClose*\nDec 30, 2016\t19,762.60\nDec 31, 2016\t19,819.78\nDec 28, 2016\t19,833.68\n"
         "Dec 27, 2016\t19,945.04\n",
         ": line 3: date \"Dec 31, 2016\" is after the date of line 2, \"Dec 30, 2016\", in a file "
         "that runs newest first\n"},
    };
    test::TempDir work;
    const std::string csv = work.path() + "bad.csv";
    for (const Row& row : rows) {
        test::writeFile(csv, row.text);
        const Outcome r = run({"import", csv, work.path()});
        EXPECT_EQ(r.status, kExitFailure) << row.text;
        std::string expected;
        // This stream hides the helper function `lines` within the loop body.
        std::istringstream lines(row.problems);
        size_t count = 0;
        // Counting the lines while adding the path gives both the total and its wording: the first
        // two texts end in "2 problems", the third in "1 problem".
        for (std::string line; std::getline(lines, line); ++count) expected += csv + line + '\n';
        EXPECT_EQ(r.err, expected + "djidata: " + std::to_string(count) +
                             (count == 1 ? " problem" : " problems") + " in " + csv +
                             ", so nothing was written to " + work.path() + "\n")
            << row.text;
        // The CSV lies in the target folder itself, so it must be the one file found there. As no
        // row is imported successfully, the check holds for each text in turn.
        EXPECT_TRUE(folderFiles(work.path()) ==
                    (std::map<std::string, std::string>{{"bad.csv", row.text}}));
    }
}

// A refused import writes nothing, also where --replace allows it: the set that was there
// stays byte for byte as it was, and no temporary file is left behind.
TEST_F(Import, AFailedImportLeavesTheSetAsItWas) {
    ASSERT_EQ(run({"import", csvPath(), work_.path()}).status, kExitSuccess);
    test::writeFile(work_.path() + "bad.csv",
                    "Date,High,Low,Close\n"
                    "2027-01-04,100,99,99.50\n"
                    "2027-01-05,100,101,100\n"
                    "2027-01-05,100,99,99.50\n");
    const std::map<std::string, std::string> before = folderFiles(work_.path());
    const Outcome r = run({"import", work_.path() + "bad.csv", work_.path(), "--replace"});
    EXPECT_EQ(r.status, kExitFailure);
    EXPECT_EQ(r.out, "");
    const std::string bad = work_.path() + "bad.csv";
    EXPECT_EQ(r.err, bad + ": line 3: high 100.00 is below low 101.00\n" + bad +
                         ": line 3: close 100.00 is below low 101.00\n" + bad +
                         ": line 4: date \"2027-01-05\" repeats the date of line 3\n"
                         "djidata: 3 problems in " +
                         bad + ", so nothing was written to " + work_.path() + "\n");
    EXPECT_TRUE(folderFiles(work_.path()) == before);

    // UTF-16 without its byte order mark is named as what it is, not as a header of NULs.
    const test::TempDir elsewhere;
    // The file is kept outside `work_`, so the map taken earlier can still be compared with the
    // folder.
    const std::string utf16Csv = elsewhere.path() + "utf16.csv";
    test::writeFile(utf16Csv, test::utf16Bytes(u"Date,Close\n2027-01-04,100\n", true, false));
    const Outcome utf16 = run({"import", utf16Csv, work_.path(), "--replace"});
    EXPECT_EQ(utf16.status, kExitFailure);
    // This problem concerns the whole file, so it has no line number, but it still counts as one
    // in the closing message.
    EXPECT_EQ(utf16.err, utf16Csv +
                             ": is UTF-16 text without its byte order mark: save it as UTF-8 (or "
                             "as UTF-16 with the mark)\n"
                             "djidata: 1 problem in " +
                             utf16Csv + ", so nothing was written to " + work_.path() + "\n");
    EXPECT_TRUE(folderFiles(work_.path()) == before);

    const Outcome missing = run({"import", work_.path() + "none.csv", work_.path(), "--replace"});
    EXPECT_EQ(missing.status, kExitFailure);
    // A file that cannot be opened gives a single message with no count of problems, as no content
    // was read.
    EXPECT_EQ(missing.err,
              "djidata: " + work_.path() + "none.csv: cannot open: No such file or directory\n");
    EXPECT_TRUE(folderFiles(work_.path()) == before);
}

// A folder where a price file belongs cannot be replaced by a rename: found before any file
// is renamed, so the files around it stay as they were.
TEST_F(Import, AFolderInThePlaceOfAFileStopsTheImportBeforeAnyRename) {
    // The text "old" serves as the witness: had the daily file been renamed into place before the
    // folder was noticed, these three bytes would be gone. The CSV itself is valid, so the folder
    // alone causes the failure.
    test::writeFile(work_.path() + "TRNDHIST.DAT", "old");
    fs::create_directory(work_.path() + "TRH004.DAT");
    const std::map<std::string, std::string> before = folderFiles(work_.path());
    const Outcome r = run({"import", csvPath(), work_.path(), "--replace"});
    EXPECT_EQ(r.status, kExitFailure);
    EXPECT_EQ(r.err, "djidata: " + work_.path() + "TRH004.DAT: is a folder, not a price file\n");
    EXPECT_TRUE(folderFiles(work_.path()) == before);
}

// Appending the rest of the history to a set of its first part gives the set of the whole,
// however much of the stored part the appended CSV repeats.
TEST_F(Import, AppendGivesTheSetOfTheWholeHistory) {
    const std::vector<std::string> all = lines(csv());
    // Line 30,003 is 2001-06-19, a Tuesday: the appended days finish a stored week.
    ASSERT_EQ(all[30002].substr(0, 10), "2001-06-19");
    // A flag is a day's place in its week, so cutting within a week means that the first appended
    // flags must be counted on from stored days. A cut between two weeks would not test that.
    test::writeFile(work_.path() + "first.csv", csvLines(all, 2, 30002));
    for (const size_t overlap : {size_t{0}, size_t{1}, size_t{250}}) {
        SCOPED_TRACE(testing::Message() << "overlap " << overlap);
        const std::string set = work_.path() + "set" + std::to_string(overlap);
        ASSERT_EQ(run({"import", work_.path() + "first.csv", set}).status, kExitSuccess);
        const std::string rest = work_.path() + "rest.csv";
        test::writeFile(rest, csvLines(all, 30003 - overlap, all.size()));
        const Outcome r = run({"import", "--append", rest, set});
        ASSERT_EQ(r.status, kExitSuccess) << r.err;
        // The number appended stays at 6,582 whatever the overlap, because repeated days are
        // counted apart. The record counts, by contrast, are those of the whole set and not of the
        // added part.
        EXPECT_EQ(r.out, "Appended 6582 days, 20010619 to 20261218, from " + rest + " to " + set +
                             " (date \"Date\", high \"High\", low \"Low\", close \"Close\"; " +
                             std::to_string(overlap) + (overlap == 1 ? " day" : " days") +
                             " already in the set): TRNDHIST.DAT 36583 records, TRH001.DAT 6813 "
                             "records, TRH002.DAT 6813 records, TRH003.DAT 1568 records, "
                             "TRH004.DAT 1568 records, TRH005.DAT 21971 records, TRH006.DAT "
                             "6676 records.\n");
        EXPECT_TRUE(folderFiles(set) == sampleFiles());
    }
}

// Days on or before the set's last day must be the stored days; each that is not is named,
// with the CSV's own problems, in line order, and the set is left as it was.
TEST_F(Import, AppendRefusesDaysThatDisagreeWithTheSet) {
    const std::string set = work_.path() + "set/";
    // The arguments after the date are high, low and close in hundredths, so 10250 is 102.50. A 0
    // for high or low stands for none, as the expected message for 19970109 shows.
    const std::vector<PriceRecord> stored{record("19970106", 10250, 9950, 10100),
                                          record("19970107", 10300, 10000, 10200),
                                          record("19970109", 0, 0, 10150)};
    test::writeFile(work_.path() + "first.csv", providerCsv(stored));
    ASSERT_EQ(run({"import", work_.path() + "first.csv", set}).status, kExitSuccess);
    const std::map<std::string, std::string> before = folderFiles(set);
    const std::string csv = work_.path() + "more.csv";
    test::writeFile(csv,
                    "Date,High,Low,Close\n"
                    "1997-01-06,102.50,99.50,101.00\n"  // as stored
                    "1997-01-07,103.00,100.00,102.01\n"
                    "1997-01-08,103.00,100.00,102.00\n"  // a day the set does not have
                    "1997-01-09,101.55,,101.50\n"
                    "1997-01-10,x,100.00,102.00\n");
    const Outcome r = run({"import", "--append", csv, set});
    EXPECT_EQ(r.status, kExitFailure);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, csv +
                         ": line 3: the set holds 19970107 with high 103.00, low 100.00, close "
                         "102.00; this line has high 103.00, low 100.00, close 102.01\n" +
                         csv +
                         ": line 4: 19970108 is not in the set, and is before its last day "
                         "19970109: append adds only later days\n" +
                         csv +
                         ": line 5: the set holds 19970109 with high none, low none, close "
                         "101.50; this line has high 101.55, low none, close 101.50\n" +
                         csv + ": line 6: high \"x\" is not a decimal number\n" +
                         "djidata: 4 problems in " + csv + ", so nothing was written to " + set +
                         "\n");
    EXPECT_TRUE(folderFiles(set) == before);

    // Nothing after the last day: nothing to write.
    test::writeFile(csv, "Date,Close\n1997-01-09,101.50\n");
    // Without high and low columns the line reads as having neither, which is just what the set
    // holds for this day, so it counts as a repeat. Having nothing to add is a success and not an
    // error.
    const Outcome none = run({"import", "--append", csv, set});
    EXPECT_EQ(none.status, kExitSuccess) << none.err;
    EXPECT_EQ(none.out, "No day of " + csv + " comes after 19970109, the last day in " + set +
                            "; the set is unchanged.\n");
    EXPECT_TRUE(folderFiles(set) == before);
}

// A newest-first download of the recent days appends as the same days oldest first do.
TEST_F(Import, AppendReadsANewestFirstDownloadInReverse) {
    const std::string whole = work_.path() + "whole";
    test::writeFile(work_.path() + "whole.csv",
                    "Date,Close\n1997-01-08,101.00\n1997-01-09,101.50\n1997-01-10,102.00\n"
                    "1997-01-13,102.50\n");
    ASSERT_EQ(run({"import", work_.path() + "whole.csv", whole}).status, kExitSuccess);
    const std::string set = work_.path() + "set";
    test::writeFile(work_.path() + "first.csv",
                    "Date,Close\n1997-01-08,101.00\n1997-01-09,101.50\n");
    ASSERT_EQ(run({"import", work_.path() + "first.csv", set}).status, kExitSuccess);
    const std::string recent = work_.path() + "recent.csv";
    // Read in reverse, the 9th comes first and repeats the last stored day, leaving the 10th and
    // the 13th to append. The 10th, a Friday, continues the stored week, and the 13th, a Monday,
    // opens a new one.
    test::writeFile(recent,
                    "\"Date\",\"Price\"\n\"Jan 13, 1997\",\"102.50\"\n"
                    "\"Jan 10, 1997\",\"102.00\"\n\"Jan 09, 1997\",\"101.50\"\n");
    const Outcome r = run({"import", "--append", recent, set});
    ASSERT_EQ(r.status, kExitSuccess) << r.err;
    EXPECT_TRUE(r.out.starts_with("Appended 2 days, 19970110 to 19970113, from " + recent + " to " +
                                  set +
                                  " (date \"Date\", close \"Price\", no high or low; newest "
                                  "first, read in reverse; 1 day already in the set): "))
        << r.out;
    // The two sets come from CSVs with different headers, date forms and directions, so equal
    // bytes show that nothing of the source's layout gets into the files.
    EXPECT_TRUE(folderFiles(set) == folderFiles(whole));
}

// Append builds on the stored daily file, so it must be there and sound.
TEST_F(Import, AppendNeedsASoundDailyFile) {
    test::writeFile(work_.path() + "new.csv", "Date,Close\n1997-01-10,101.50\n");
    // The folder holds nothing but the new CSV, and append does not fall back to a plain import
    // when the daily file is absent.
    const Outcome missing = run({"import", "--append", work_.path() + "new.csv", work_.path()});
    EXPECT_EQ(missing.status, kExitFailure);
    EXPECT_EQ(missing.err, "djidata: " + work_.path() +
                               "TRNDHIST.DAT: cannot open: No such file or directory\n");

    // The file has two faults. 19970109 is a Thursday, but as the first record it is the first day
    // of its week in this file, so its flag should be '1' and not '4'. The second record then goes
    // back a day. The day to append is later than both, so the refusal is due to the stored file
    // alone.
    test::writeFile(work_.path() + "TRNDHIST.DAT",
                    test::fileBytes({record("19970109", 0, 0, 10150, '4'),
                                     record("19970108", 0, 0, 10150, '1')},
                                    kDailyRecordLength));
    const std::map<std::string, std::string> before = folderFiles(work_.path());
    const Outcome unsound = run({"import", "--append", work_.path() + "new.csv", work_.path()});
    EXPECT_EQ(unsound.status, kExitFailure);
    // The lines about records give the bare file name, and the closing line gives the full path.
    EXPECT_EQ(unsound.err,
              "TRNDHIST.DAT: record 1: flag \"4\" should be \"1\", the day's place in its week\n"
              "TRNDHIST.DAT: record 2: date \"19970108\" is not after the date of record 1\n"
              "djidata: " +
                  work_.path() + "TRNDHIST.DAT is not sound, so nothing was appended\n");
    EXPECT_TRUE(folderFiles(work_.path()) == before);
}

}  // namespace
}  // namespace dji

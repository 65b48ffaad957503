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

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

// The CSV's lines from `first` (1 the header) to `last`, with the header in front.
std::string csvLines(const std::vector<std::string>& all, size_t first, size_t last) {
    std::string text = all[0] + '\n';
    for (size_t n = std::max<size_t>(first, 2); n <= last; ++n) text += all[n - 1] + '\n';
    return text;
}

// The sample is written out once as a provider's CSV and as the set `djidata sample` makes.
class Import : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new test::TempDir;
        csv_ = new std::string(providerCsv(sampleDaily()));
        test::writeFile(dir_->path() + "sample.csv", *csv_);
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(sampleCommand(dir_->path() + "sample", out, err), kExitSuccess) << err.str();
        sampleFiles_ = new std::map<std::string, std::string>(folderFiles(samplePath()));
    }
    static void TearDownTestSuite() {
        delete dir_;
        delete csv_;
        delete sampleFiles_;
        dir_ = nullptr;
        csv_ = nullptr;
        sampleFiles_ = nullptr;
    }
    static std::string csvPath() { return dir_->path() + "sample.csv"; }
    static std::string samplePath() { return dir_->path() + "sample/"; }
    static const std::string& csv() { return *csv_; }
    static const std::map<std::string, std::string>& sampleFiles() { return *sampleFiles_; }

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
    EXPECT_EQ(r.out, "Imported 36583 days, 18960526 to 20261218, from " + csvPath() + " into " +
                         work_.path() +
                         " (date \"Date\", high \"High\", low \"Low\", close \"Close\"): "
                         "TRNDHIST.DAT 36583 records, TRH001.DAT 6813 records, TRH002.DAT "
                         "6813 records, TRH003.DAT 1568 records, TRH004.DAT 1568 records, "
                         "TRH005.DAT 21971 records, TRH006.DAT 6676 records.\n");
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
    ASSERT_EQ(dumped.size(), given.size());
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
    for (size_t n = 1; n < given.size(); ++n) {
        // Date,Open,High,Low,Close,... against record,date,flag,high,low,close.
        const std::vector<std::string> from = fields(given[n]);
        const std::vector<std::string> back = fields(dumped[n]);
        ASSERT_EQ(back.size(), 6u) << dumped[n];
        std::string date = from[0];
        date.erase(std::remove(date.begin(), date.end(), '-'), date.end());
        const std::vector<std::string> expected{std::to_string(n), date, hundredths(from[2]),
                                                hundredths(from[3]), hundredths(from[4])};
        ASSERT_EQ((std::vector<std::string>{back[0], back[1], back[3], back[4], back[5]}), expected)
            << "line " << n + 1 << ": " << given[n];
    }
}

// A refused import writes nothing: the set that was there stays byte for byte as it was,
// and no temporary file is left behind.
TEST_F(Import, AFailedImportLeavesTheSetAsItWas) {
    ASSERT_EQ(run({"import", csvPath(), work_.path()}).status, kExitSuccess);
    test::writeFile(work_.path() + "bad.csv",
                    "Date,High,Low,Close\n"
                    "2027-01-04,100,99,99.50\n"
                    "2027-01-05,100,101,100\n"
                    "2027-01-05,100,99,99.50\n");
    const std::map<std::string, std::string> before = folderFiles(work_.path());
    const Outcome r = run({"import", work_.path() + "bad.csv", work_.path()});
    EXPECT_EQ(r.status, kExitFailure);
    EXPECT_EQ(r.out, "");
    const std::string bad = work_.path() + "bad.csv";
    EXPECT_EQ(r.err, bad + ": line 3: high 100.00 is below low 101.00\n" + bad +
                         ": line 3: close 100.00 is below low 101.00\n" + bad +
                         ": line 4: date \"2027-01-05\" repeats the date of line 3\n"
                         "djidata: 3 problems in " +
                         bad + ", so nothing was written to " + work_.path() + "\n");
    EXPECT_TRUE(folderFiles(work_.path()) == before);

    const Outcome missing = run({"import", work_.path() + "none.csv", work_.path()});
    EXPECT_EQ(missing.status, kExitFailure);
    EXPECT_EQ(missing.err,
              "djidata: " + work_.path() + "none.csv: cannot open: No such file or directory\n");
    EXPECT_TRUE(folderFiles(work_.path()) == before);
}

// A folder where a price file belongs cannot be replaced by a rename: found before any file
// is renamed, so the files around it stay as they were.
TEST_F(Import, AFolderInThePlaceOfAFileStopsTheImportBeforeAnyRename) {
    test::writeFile(work_.path() + "TRNDHIST.DAT", "old");
    fs::create_directory(work_.path() + "TRH004.DAT");
    const std::map<std::string, std::string> before = folderFiles(work_.path());
    const Outcome r = run({"import", csvPath(), work_.path()});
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
    test::writeFile(work_.path() + "first.csv", csvLines(all, 2, 30002));
    for (const size_t overlap : {size_t{0}, size_t{1}, size_t{250}}) {
        SCOPED_TRACE(testing::Message() << "overlap " << overlap);
        const std::string set = work_.path() + "set" + std::to_string(overlap);
        ASSERT_EQ(run({"import", work_.path() + "first.csv", set}).status, kExitSuccess);
        const std::string rest = work_.path() + "rest.csv";
        test::writeFile(rest, csvLines(all, 30003 - overlap, all.size()));
        const Outcome r = run({"import", "--append", rest, set});
        ASSERT_EQ(r.status, kExitSuccess) << r.err;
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
    const Outcome none = run({"import", "--append", csv, set});
    EXPECT_EQ(none.status, kExitSuccess) << none.err;
    EXPECT_EQ(none.out, "No day of " + csv + " comes after 19970109, the last day in " + set +
                            "; the set is unchanged.\n");
    EXPECT_TRUE(folderFiles(set) == before);
}

// Append builds on the stored daily file, so it must be there and sound.
TEST_F(Import, AppendNeedsASoundDailyFile) {
    test::writeFile(work_.path() + "new.csv", "Date,Close\n1997-01-10,101.50\n");
    const Outcome missing = run({"import", "--append", work_.path() + "new.csv", work_.path()});
    EXPECT_EQ(missing.status, kExitFailure);
    EXPECT_EQ(missing.err, "djidata: " + work_.path() +
                               "TRNDHIST.DAT: cannot open: No such file or directory\n");

    test::writeFile(work_.path() + "TRNDHIST.DAT",
                    test::fileBytes({record("19970109", 0, 0, 10150, '4'),
                                     record("19970108", 0, 0, 10150, '1')},
                                    kDailyRecordLength));
    const std::map<std::string, std::string> before = folderFiles(work_.path());
    const Outcome unsound = run({"import", "--append", work_.path() + "new.csv", work_.path()});
    EXPECT_EQ(unsound.status, kExitFailure);
    EXPECT_EQ(unsound.err,
              "TRNDHIST.DAT: record 1: flag \"4\" should be \"1\", the day's place in its week\n"
              "TRNDHIST.DAT: record 2: date \"19970108\" is not after the date of record 1\n"
              "djidata: " +
                  work_.path() + "TRNDHIST.DAT is not sound, so nothing was appended\n");
    EXPECT_TRUE(folderFiles(work_.path()) == before);
}

}  // namespace
}  // namespace dji

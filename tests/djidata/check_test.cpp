/*
 * Feeds price files built in memory to checkPriceFile and compares the problem lines it returns,
 * word for word. The records go through fileBytes, which lays them out at the given record length,
 * and bytesOf, which turns the string into the byte vector the checker takes. The file name passed
 * along does more than label messages: it also selects the rules, since the same bytes are judged
 * differently as TRH001.DAT and as TRH005.DAT. The tests for the daily layout start from
 * soundDaily, so a problem line can only come from the change a test makes.
 */
#include "check.h"

#include <gtest/gtest.h>

#include "djidata_fixture.h"

namespace dji {
namespace {

using test::fileBytes;
using test::record;

// Copies by the string's length, so a zero byte inside a record is kept and does not end the data.
std::vector<uint8_t> bytesOf(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Monday to Wednesday of one week, then the Monday of the next.
std::vector<PriceRecord> soundDaily() {
    // The flag counts the recorded days of a week, so it starts again at 1 on 19970113. The third
    // record has high and low 0 with a close of 1055: a zero high and low stand for no value, and
    // must not be reported as a close above the high.
    return {
        record("19970106", 1050, 1000, 1040, '1'),
        record("19970107", 1070, 1030, 1035, '2'),
        record("19970108", 0, 0, 1055, '3'),
        record("19970113", 1080, 1050, 1075, '1'),
    };
}

TEST(Check, ASoundFileHasNoProblemAndASummary) {
    const FileCheck check =
        checkPriceFile("TRNDHIST.DAT", bytesOf(fileBytes(soundDaily(), kDailyRecordLength)));
    EXPECT_TRUE(check.problems.empty());
    EXPECT_EQ(check.records.size(), 4u);
    EXPECT_EQ(check.firstDate, "19970106");
    EXPECT_EQ(check.lastDate, "19970113");
}

// Each row breaks one rule of the sound file and expects exactly the lines naming it.
TEST(Check, ReportsEveryBrokenRuleWithItsRecord) {
    struct Row {
        const char* what;
        int index;  // record to replace, 0-based
        PriceRecord replacement;
        std::vector<std::string> expected;
    };
    // The index counts from 0 and the messages from 1, so index 1 shows up as record 2. A date is
    // compared with the record before it, which is why putting 19970110 into record 1 is reported
    // at record 2, whose 19970107 is now too early. A date that cannot be read gives one line
    // only, with no follow-up on the order or the flags around it. A close of 0 is not held
    // against the low, as the row with high 1000, low 1030 and close 0 shows.
    const Row rows[] = {
        {"letter in the date",
         1,
         record("1997010x", 1070, 1030, 1035, '2'),
         {"TRNDHIST.DAT: record 2: date \"1997010x\" is not eight digits"}},
        {"control byte in the date",
         1,
         record(std::string("1997010\x01", 8), 1, 1, 1, '2'),
         {"TRNDHIST.DAT: record 2: date \"1997010\\x01\" is not eight digits"}},
        {"no such day",
         1,
         record("19970230", 1070, 1030, 1035, '2'),
         {"TRNDHIST.DAT: record 2: date \"19970230\" is not a calendar date"}},
        {"date repeated",
         1,
         record("19970106", 1070, 1030, 1035, '2'),
         {"TRNDHIST.DAT: record 2: date \"19970106\" is not after the date of record 1"}},
        {"date too early",
         1,
         record("19970103", 1070, 1030, 1035, '2'),
         {"TRNDHIST.DAT: record 2: date \"19970103\" is not after the date of record 1"}},
        {"date too late",
         0,
         record("19970110", 1050, 1000, 1040, '1'),
         {"TRNDHIST.DAT: record 2: date \"19970107\" is not after the date of record 1"}},
        {"flag not a digit",
         2,
         record("19970108", 0, 0, 1055, 'x'),
         {"TRNDHIST.DAT: record 3: flag \"x\" is not a digit from 1 to 7"}},
        {"flag zero",
         0,
         record("19970106", 1050, 1000, 1040, '0'),
         {"TRNDHIST.DAT: record 1: flag \"0\" is not a digit from 1 to 7"}},
        {"week not begun with 1",
         3,
         record("19970113", 1080, 1050, 1075, '4'),
         {"TRNDHIST.DAT: record 4: flag \"4\" should be \"1\", the day's place in its week"}},
        {"flag not rising by one",
         1,
         record("19970107", 1070, 1030, 1035, '3'),
         {"TRNDHIST.DAT: record 2: flag \"3\" should be \"2\", the day's place in its week"}},
        {"high below low",
         1,
         record("19970107", 1000, 1030, 0, '2'),
         {"TRNDHIST.DAT: record 2: high 1000 is below low 1030"}},
        {"close above high",
         1,
         record("19970107", 1070, 1030, 1071, '2'),
         {"TRNDHIST.DAT: record 2: close 1071 is above high 1070"}},
        {"close below low",
         3,
         record("19970113", 1080, 1050, 1049, '1'),
         {"TRNDHIST.DAT: record 4: close 1049 is below low 1050"}},
        {"two rules at once",
         1,
         record("19970107", 1000, 1030, 1035, '5'),
         {"TRNDHIST.DAT: record 2: flag \"5\" should be \"2\", the day's place in its week",
          "TRNDHIST.DAT: record 2: high 1000 is below low 1030",
          "TRNDHIST.DAT: record 2: close 1035 is above high 1000"}},
    };
    for (const Row& row : rows) {
        // A fresh copy for each row keeps the replacement of one row out of the next.
        std::vector<PriceRecord> daily = soundDaily();
        daily[row.index] = row.replacement;
        const FileCheck check =
            checkPriceFile("TRNDHIST.DAT", bytesOf(fileBytes(daily, kDailyRecordLength)));
        // Comparing the whole list makes an extra line fail the row as well as a lost one, and
        // fixes the order of the lines.
        EXPECT_EQ(check.problems, row.expected) << row.what;
    }
}

TEST(Check, ReportsATrailingPartAndAFileWithoutRecords) {
    const std::string whole = fileBytes(soundDaily(), kDailyRecordLength);
    const FileCheck trailing = checkPriceFile("TRNDHIST.DAT", bytesOf(whole + "19970"));
    EXPECT_EQ(trailing.records.size(), 4u);
    EXPECT_EQ(trailing.problems,
              std::vector<std::string>{"TRNDHIST.DAT: record 5: trailing part of 5 bytes, "
                                       "short of the 18-byte record"});
    // An empty file has no broken record to name, yet it must not pass as sound.
    EXPECT_EQ(checkPriceFile("TRH003.DAT", {}).problems,
              std::vector<std::string>{"TRH003.DAT: holds no whole record"});
}

// Derived files have no flag; only the swing files may hold one date more than once.
TEST(Check, DerivedLayoutsAndRepeatedSwingDates) {
    const std::vector<PriceRecord> repeated{record("19970106", 900, 900, 900),
                                            record("19970106", 950, 950, 950),
                                            record("19970103", 990, 990, 990)};
    const std::vector<uint8_t> bytes = bytesOf(fileBytes(repeated, kDerivedRecordLength));
    EXPECT_EQ(checkPriceFile("TRH001.DAT", bytes).problems,
              (std::vector<std::string>{
                  "TRH001.DAT: record 2: date \"19970106\" is not after the date of record 1",
                  "TRH001.DAT: record 3: date \"19970103\" is not after the date of record 2"}));
    // The same bytes under a swing file's name lose the first problem: the repeated 19970106 is
    // allowed, and only the step back to 19970103 is left.
    EXPECT_EQ(checkPriceFile("TRH005.DAT", bytes).problems,
              std::vector<std::string>{
                  "TRH005.DAT: record 3: date \"19970103\" is before the date of record 2"});
    EXPECT_EQ(checkPriceFile("TRH006.DAT", bytes).problems.size(), 1u);
}

}  // namespace
}  // namespace dji

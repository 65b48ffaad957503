/*
 * Runs djidata commands and checks what a user would see: the exit status, the standard output and
 * the standard error, mostly word for word. run() takes the arguments and, where given, the data
 * folder that stands in for a DIR left out, and returns the three results as an Outcome. Tests
 * that need files work in a test::TempDir of their own. Tests of faulty sets first write a sound
 * set with sample, import or test::writeSet, then damage it in one place and run a command on it.
 * One test skips run() and hands throwing functions straight to reportingFailures.
 */
#include "commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <new>
#include <sstream>
#include <system_error>

#include "chart/walks.h"
#include "djidata_fixture.h"
#include "price_set.h"

namespace dji {
namespace {

using test::fileBytes;
using test::record;

using test::Outcome;
using test::run;

TEST(Commands, HelpNamesTheCommandsAndCallsTheSampleSynthetic) {
    // All three spellings must succeed with the text on standard output and nothing on standard
    // error. Asking for help is thus no usage error, unlike a command line with no command at all.
    for (const char* help : {"--help", "help", "-h"}) {
        const Outcome r = run({help});
        EXPECT_EQ(r.status, kExitSuccess) << help;
        EXPECT_NE(r.out.find("SYNTHETIC"), std::string::npos) << help;
        // The command forms are looked up as substrings, so the layout of the help and the wording
        // around them can change freely. A changed argument or option of a command must be changed
        // here too.
        for (const char* command :
             {"sample [DIR] [--replace]", "import CSV [DIR] [--replace]",
              "import --append CSV [DIR]", "dump FILE", "check [DIR]", "columns [DIR]",
              "swings [DIR]", "deflate [DIR] CPI OUT [--replace]", "--version"}) {
            EXPECT_NE(r.out.find(command), std::string::npos) << help << " " << command;
        }
        EXPECT_EQ(r.err, "");
    }
}

TEST(Commands, BadCommandLinesExitWithStatusTwo) {
    struct Row {
        std::vector<std::string> args;
        std::string message;
    };
    // No data folder is passed to run() for these rows, so a DIR left out has nothing to stand in
    // for it. The count of arguments decides which error comes: `deflate a` is one short even with
    // DIR left out, while in `deflate a b` the two are CPI and OUT, and the missing DIR is
    // reported. --append belongs to the command only directly after import; behind the operands it
    // is an unknown option.
    const Row rows[] = {
        {{}, "djidata: no command given\n"},
        {{"plot", "x"}, "djidata: unknown command 'plot'\n"},
        {{"dump"}, "djidata: dump takes one argument, FILE; none was given\n"},
        {{"check", "a", "b"},
         "djidata: check takes one argument, DIR (DIR may be left out); more were given\n"},
        {{"import"},
         "djidata: import takes two arguments, CSV DIR (DIR may be left out); none was given\n"},
        {{"import", "--append", "a", "b", "c"},
         "djidata: import --append takes two arguments, CSV DIR (DIR may be left out); more "
         "were given\n"},
        {{"sample", "--replace=yes"}, "djidata: sample: option --replace takes no value\n"},
        {{"import", "--append", "--replace", "a.csv"},
         "djidata: import --append: unknown option '--replace'\n"},
        {{"import", "--apend", "a.csv", "data"}, "djidata: import: unknown option '--apend'\n"},
        {{"import", "a.csv", "data", "--append"}, "djidata: import: unknown option '--append'\n"},
        {{"deflate", "a"},
         "djidata: deflate takes three arguments, DIR CPI OUT (DIR may be left out); only one "
         "was given\n"},
        // A DIR left out where there is no data folder.
        {{"sample"}, "djidata: sample: no DIR given, and no data folder for it: HOME is not set\n"},
        {{"import", "--append", "a.csv"},
         "djidata: import --append: no DIR given, and no data folder for it: HOME is not set\n"},
        {{"import", "a.csv", "data", "--close="},
         "djidata: import: option --close needs a value (--close=...)\n"},
        {{"import", "--append", "a.csv", "data", "--high=H", "--high=X"},
         "djidata: import --append: option --high given twice\n"},
        {{"deflate", "a", "b"},
         "djidata: deflate: no DIR given, and no data folder for it: HOME is not set\n"},
        {{"deflate", "a", "b", "c", "--csv"}, "djidata: deflate: unknown option '--csv'\n"},
    };
    for (const Row& row : rows) {
        const Outcome r = run(row.args);
        EXPECT_EQ(r.status, kExitUsage) << row.message;
        // The hint line follows each message, so the rows hold only the part that differs. Nothing
        // may reach standard output, where a script could take it for a result.
        EXPECT_EQ(r.err, row.message + "Try 'djidata --help'.\n");
        EXPECT_EQ(r.out, "");
    }
}

TEST(Commands, DumpPrintsEachLayoutAsCsv) {
    test::TempDir dir;
    // The same two records go into both layouts, so the two outputs differ only by the flag
    // column, which the derived layout lacks. 16777215 is 2^24 - 1, the largest value three bytes
    // can hold, and 0 is the smallest; both must come out unchanged.
    const std::vector<PriceRecord> records{record("19970106", 1050, 1000, 1040, '1'),
                                           record("19970107", 16777215, 0, 300000, '2')};
    test::writeFile(dir.path() + "TRNDHIST.DAT", fileBytes(records, kDailyRecordLength));
    test::writeFile(dir.path() + "TRH001.DAT", fileBytes(records, kDerivedRecordLength));
    const Outcome daily = run({"dump", dir.path() + "TRNDHIST.DAT"});
    EXPECT_EQ(daily.status, kExitSuccess);
    EXPECT_EQ(daily.out,
              "record,date,flag,high,low,close\n"
              "1,19970106,1,1050,1000,1040\n"
              "2,19970107,2,16777215,0,300000\n");
    const Outcome derived = run({"dump", dir.path() + "TRH001.DAT"});
    EXPECT_EQ(derived.status, kExitSuccess);
    EXPECT_EQ(derived.out,
              "record,date,high,low,close\n"
              "1,19970106,1050,1000,1040\n"
              "2,19970107,16777215,0,300000\n");
}

// Bytes that would break a CSV line or reach a terminal as control codes are shown as \xNN;
// a trailing part is reported after the whole records.
TEST(Commands, DumpOfADamagedFile) {
    test::TempDir dir;
    // The date fills its eight bytes: 1997, a comma, a line feed, a quote and a backslash. They
    // come out as 2C, 0A, 22 and 5C, and the escape byte in the flag as 1B. The backslash is
    // escaped as well, since otherwise a \x in the data could not be told from one the dump wrote.
    // The three bytes "123" behind the record are the trailing part.
    PriceRecord damaged = record("1997,\n\"\\", 1, 2, 3, '\x1b');
    test::writeFile(dir.path() + "TRNDHIST.DAT", fileBytes({damaged}, kDailyRecordLength) + "123");
    const Outcome r = run({"dump", dir.path() + "TRNDHIST.DAT"});
    // A damaged file gives both results: the whole record is still printed, and the status and
    // standard error tell that the file does not end on a record.
    EXPECT_EQ(r.status, kExitFailure);
    EXPECT_EQ(r.out,
              "record,date,flag,high,low,close\n"
              "1,1997\\x2C\\x0A\\x22\\x5C,\\x1B,1,2,3\n");
    EXPECT_EQ(r.err, "djidata: " + dir.path() + "TRNDHIST.DAT" +
                         ": a trailing part of 3 bytes after record 1 is not a whole record\n");
}

TEST(Commands, InputAndOutputErrorsNameTheFile) {
    test::TempDir dir;
    const Outcome missing = run({"dump", dir.path() + "TRH009.DAT"});
    EXPECT_EQ(missing.status, kExitFailure);
    EXPECT_EQ(missing.err,
              "djidata: " + dir.path() + "TRH009.DAT: cannot open: No such file or directory\n");

    // A regular file stands where the path needs a folder, so plain/data cannot be created
    // whatever rights the user has. Only the start of the message is compared; the reason that
    // follows it is left open.
    test::writeFile(dir.path() + "plain", "x");
    const Outcome blocked = run({"sample", dir.path() + "plain" + "/data"});
    EXPECT_EQ(blocked.status, kExitFailure);
    EXPECT_NE(blocked.err.find(dir.path() + "plain" + "/data: cannot create the folder"),
              std::string::npos)
        << blocked.err;

    // A folder that does not exist gets a single message on standard error, not a list of seven
    // missing files. That list is for a folder that exists but lacks files.
    const Outcome noFolder = run({"check", dir.path() + "none"});
    EXPECT_EQ(noFolder.status, kExitFailure);
    EXPECT_EQ(noFolder.err, "djidata: " + dir.path() + "none" + ": not a folder\n");
}

// Every input is read whole, and only a regular file of at most 64 MB: a device, a FIFO or a
// folder in its place is named and refused at once, without a wait for a writer or a read
// without end.
TEST(Commands, InputsThatAreNoFilesOrTooLargeAreRefused) {
    test::TempDir dir;
    const std::string fifo = dir.path() + "fifo";
    // No process opens this FIFO for writing. An ordinary blocking open for reading would
    // therefore wait for good, and the test would hang instead of failing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string large = dir.path() + "large.csv";
    test::writeFile(large, "Date,Close\n");
    // 64 << 20 is 67108864, so the file is one byte past the limit, the 67108865 bytes the message
    // names. Growing it with resize_file avoids writing the 64 MB out.
    std::filesystem::resize_file(large, (uintmax_t{64} << 20) + 1);
    const std::string set = dir.path() + "set/";
    std::filesystem::create_directories(set);
    // The daily file's name is a link to the FIFO. The kind of file must be judged behind the
    // link, or check and import --append would open the FIFO and wait.
    std::filesystem::create_symlink(fifo, set + "TRNDHIST.DAT");
    struct Row {
        std::vector<std::string> args;
        std::string err;
    };
    // In the last row both inputs are bad, the CSV by its size and the set by its FIFO. The
    // message names the set's file, which fixes the order: import --append looks at the set before
    // the CSV.
    const Row rows[] = {
        {{"import", "/dev/zero", dir.path() + "out"},
         "djidata: /dev/zero: is a device, not a file to read\n"},
        {{"import", fifo, dir.path() + "out"},
         "djidata: " + fifo + ": is a FIFO, not a file to read\n"},
        {{"import", dir.path(), dir.path() + "out"},
         "djidata: " + dir.path() + ": is a folder, not a file to read\n"},
        {{"import", large, dir.path() + "out"},
         "djidata: " + large + ": too large to read: 67108865 bytes, more than 64 MB\n"},
        {{"dump", "/dev/zero"}, "djidata: /dev/zero: is a device, not a file to read\n"},
        {{"check", set}, "djidata: " + set + "TRNDHIST.DAT: is a FIFO, not a file to read\n"},
        {{"import", "--append", large, set},
         "djidata: " + set + "TRNDHIST.DAT: is a FIFO, not a file to read\n"},
    };
    for (const Row& row : rows) {
        const Outcome r = run(row.args);
        EXPECT_EQ(r.status, kExitFailure) << row.args[1];
        EXPECT_EQ(r.err, row.err) << row.args[1];
        // The input is refused before the target is touched, so not even an empty output folder
        // may be left behind.
        EXPECT_FALSE(std::filesystem::exists(dir.path() + "out")) << row.args[1];
    }
}

// What a command throws ends it with a message that names the file and a status, never an
// abort: a price file cut short under a chart walk, a host error of the file system, a want of
// memory.
TEST(Commands, WhatACommandThrowsBecomesAMessageAndAStatus) {
    struct Row {
        // The lambdas that only throw need the written `-> int`: without it their return type
        // would be deduced as void, and they would not convert to this function type.
        std::function<int()> command;
        int status;
        std::string err;
    };
    // An error that names its file is printed without the command's name; running out of memory
    // and a usage error have no file, so "columns" is put before them. From a filesystem_error
    // only the path and the system's reason are shown, and its text "cannot" is dropped. A
    // UsageError alone changes the status to kExitUsage and adds the hint. The last row shows that
    // a normal return passes its status through and prints nothing.
    const Row rows[] = {
        {[]() -> int {
             throw RecordLost("the price file set/TRH005.DAT no longer holds record 9");
         },
         kExitFailure,
         "djidata: the price file set/TRH005.DAT no longer holds record 9; it was cut short "
         "while it was read\n"},
        {[]() -> int {
             throw std::filesystem::filesystem_error(
                 "cannot", "set/current", std::make_error_code(std::errc::permission_denied));
         },
         kExitFailure, "djidata: set/current: Permission denied\n"},
        {[]() -> int { throw std::bad_alloc(); }, kExitFailure,
         "djidata: columns: out of memory\n"},
        {[]() -> int { throw FileError("set/TRNDHIST.DAT: cannot open: No such file"); },
         kExitFailure, "djidata: set/TRNDHIST.DAT: cannot open: No such file\n"},
        {[]() -> int { throw UsageError("--chart=Z is no chart"); }, kExitUsage,
         "djidata: columns: --chart=Z is no chart\nTry 'djidata --help'.\n"},
        {[] { return kExitSuccess; }, kExitSuccess, ""},
    };
    for (const Row& row : rows) {
        std::ostringstream err;
        EXPECT_EQ(reportingFailures(row.command, "columns", err), row.status) << row.err;
        EXPECT_EQ(err.str(), row.err);
    }
}

// A write that fails leaves the set as it was: nothing shows the new files, and neither a set
// folder nor a temporary link is left.
TEST(Commands, SampleReplacesASetOnlyWhenAllFilesAreWritten) {
    test::TempDir dir;
    test::writeFile(dir.path() + "TRNDHIST.DAT", "old");
    // A folder takes the temporary name that the link for TRH006.DAT needs, so the write fails
    // late, at the making of links. The entry inside keeps the folder from being empty, so a plain
    // remove cannot clear it out of the way as a leftover.
    std::filesystem::create_directory(dir.path() + "TRH006.DAT.djidata-tmp");
    std::filesystem::create_directory(dir.path() + "TRH006.DAT.djidata-tmp/keep");
    const auto before = test::folderFiles(dir.path());
    const Outcome failed = run({"sample", "--replace", dir.path()});
    EXPECT_EQ(failed.status, kExitFailure);
    EXPECT_NE(failed.err.find("TRH006.DAT.djidata-tmp: cannot make the link: File exists"),
              std::string::npos)
        << failed.err;
    // The listing was taken after the obstacle was placed, so equality means that the old daily
    // file and the obstacle are still there and that nothing was added, neither a set folder nor
    // links made before the failure.
    EXPECT_EQ(test::folderFiles(dir.path()), before);

    std::filesystem::remove_all(dir.path() + "TRH006.DAT.djidata-tmp");
    // The option stands behind DIR here and before it in the failed run above; both orders must be
    // accepted. With the obstacle gone the same write succeeds.
    const Outcome done = run({"sample", dir.path(), "--replace"});
    EXPECT_EQ(done.status, kExitSuccess) << done.err;
    EXPECT_EQ(done.out.rfind("Wrote the synthetic sample to ", 0), 0u) << done.out;
    EXPECT_EQ(test::readFile(dir.path() + "TRNDHIST.DAT").size(), 36583u * kDailyRecordLength);
}

// A DIR left out is the data folder the tool was given, for reading and for writing alike.
TEST(Commands, ADirLeftOutIsTheDataFolder) {
    test::TempDir dir;
    const std::string data = dir.path() + "data";
    // The data folder does not exist yet, so sample must create it as well as find it.
    const Outcome sample = run({"sample"}, data);
    EXPECT_EQ(sample.status, kExitSuccess) << sample.err;
    EXPECT_EQ(sample.out.rfind("Wrote the synthetic sample to " + data + ": ", 0), 0u)
        << sample.out;
    const Outcome check = run({"check"}, data);
    EXPECT_EQ(check.status, kExitSuccess) << check.out;
    EXPECT_TRUE(check.out.ends_with("All 7 files are sound.\n")) << check.out;
    const Outcome columns = run({"columns", "--chart=Y", "--from=20250101"}, data);
    EXPECT_EQ(columns.status, kExitSuccess) << columns.err;
    // The run with DIR named gets no data folder, so equal output shows that both ways lead to the
    // same set.
    EXPECT_EQ(columns.out, run({"columns", data, "--chart=Y", "--from=20250101"}).out);

    test::writeFile(dir.path() + "days.csv", "Date,Close\n2024-01-02,100\n2024-01-03,101\n");
    const Outcome import = run({"import", dir.path() + "days.csv", "--replace"}, data);
    EXPECT_EQ(import.status, kExitSuccess) << import.err;
    // Prices are stored in hundredths, so a close of 100 becomes 10000. The CSV has no high or low
    // column, and both are stored as 0.
    EXPECT_EQ(run({"dump", data + "/TRNDHIST.DAT"}).out,
              "record,date,flag,high,low,close\n"
              "1,20240102,1,0,0,10000\n"
              "2,20240103,2,0,0,10100\n");
}

// sample, import and deflate leave a set in their target as it is unless told --replace;
// the refusal comes before anything is read.
TEST(Commands, ASetIsWrittenOverOnlyWithReplace) {
    test::TempDir dir;
    const std::string set = dir.path() + "set";
    test::writeFile(dir.path() + "days.csv", "Date,Close\n2024-01-02,100\n2024-01-03,101\n");
    ASSERT_EQ(run({"import", dir.path() + "days.csv", set}).status, kExitSuccess);
    const auto before = test::folderFiles(set);
    // Each command comes once with its target named and once with DIR left out, where the data
    // folder is that same set. In the last row the two operands of deflate are CPI and OUT, so DIR
    // is left out but the target is still named. The input files do not exist: had a command read
    // them first, its error would name the missing file and not the set.
    const std::vector<std::string> commands[] = {
        {"sample", set},
        {"sample"},
        {"import", dir.path() + "missing.csv", set},
        {"import", dir.path() + "missing.csv"},
        {"deflate", dir.path() + "missing", dir.path() + "missing.csv", set},
        {"deflate", dir.path() + "missing.csv", set},
    };
    for (const std::vector<std::string>& args : commands) {
        const Outcome r = run(args, set);
        EXPECT_EQ(r.status, kExitFailure) << args[0];
        EXPECT_EQ(r.err, "djidata: " + set +
                             " holds a price set already; nothing was written (--replace writes "
                             "over it)\n");
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(test::folderFiles(set), before);
    const Outcome replaced = run({"sample", "--replace"}, set);
    EXPECT_EQ(replaced.status, kExitSuccess) << replaced.err;
    // The set came from days.csv, not from sample. The sentence about a replaced sample belongs to
    // an untouched sample written over without being told, so it must not appear here.
    EXPECT_EQ(replaced.out.find("It replaced"), std::string::npos) << replaced.out;
}

// The synthetic sample, as djidata writes it and a first run of djichart copies it, is written
// over without --replace: it can be made again. A sample with a file changed is the user's.
TEST(Commands, TheSampleUntouchedIsReplacedWithoutBeingTold) {
    test::TempDir dir;
    test::writeFile(dir.path() + "days.csv", "Date,Close\n2024-01-02,100\n2024-01-03,101\n");
    // The sample ends on 2026-12-18, so this day lies after it and can be appended.
    test::writeFile(dir.path() + "later.csv", "Date,Close\n2027-01-04,100\n");
    struct Row {
        const char* what;
        std::function<void(const std::string&)> touch;  // what is done to the sample first
        bool replaced;
    };
    const Row rows[] = {
        {"untouched", [](const std::string&) {}, true},
        {"copied as plain files, as djichart's first run copies it",
         [](const std::string& set) {
             // The bytes are read through the name before it is removed, since remove takes away
             // the link itself and not the file it leads to. Afterwards each name is a plain file
             // with the same content, so the sample must be recognised by its bytes and not by its
             // links.
             for (const std::string& name : priceSetFileNames()) {
                 const std::string bytes = test::readFile(set + "/" + name);
                 std::filesystem::remove(set + "/" + name);
                 test::writeFile(set + "/" + name, bytes);
             }
         },
         true},
        {"a day appended",
         [&](const std::string& set) {
             // ASSERT_EQ leaves only this lambda when it fails, and it compiles here because the
             // lambda returns void. The import of the row still runs after such a failure.
             ASSERT_EQ(run({"import", "--append", dir.path() + "later.csv", set}).status,
                       kExitSuccess);
         },
         false},
        {"a derived file cut short",
         [](const std::string& set) {
             // The file behind the link is cut to one record. What is left is still a whole number
             // of records, so the length alone does not give the change away; the content must be
             // compared with the sample.
             std::filesystem::resize_file(set + "/current/TRH006.DAT", kDerivedRecordLength);
         },
         false},
        {"a derived file missing",
         [](const std::string& set) { std::filesystem::remove(set + "/TRH004.DAT"); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The row's position in the array, taken as a pointer difference, gives each row a folder
        // of its own: set-0, set-1 and so on. This holds only while the loop variable is a
        // reference into rows; a copy would make the subtraction meaningless.
        const std::string set = dir.path() + "set-" + std::to_string(&row - rows);
        ASSERT_EQ(run({"sample", set}).status, kExitSuccess);
        row.touch(set);
        const Outcome import = run({"import", dir.path() + "days.csv", set});
        if (row.replaced) {
            EXPECT_EQ(import.status, kExitSuccess) << import.err;
            EXPECT_TRUE(import.out.ends_with("It replaced the synthetic sample that " + set +
                                             " held, untouched (djidata sample writes it "
                                             "again).\n"))
                << import.out;
            // Two records are the two days of days.csv, so nothing of the 36583 days of the sample
            // is left in the daily file.
            EXPECT_EQ(test::readFile(set + "/TRNDHIST.DAT").size(), 2u * kDailyRecordLength);
        } else {
            EXPECT_EQ(import.status, kExitFailure);
            EXPECT_EQ(import.err, "djidata: " + set +
                                      " holds a price set already; nothing was written "
                                      "(--replace writes over it)\n");
        }
    }
}

TEST(Commands, CheckSummarisesASoundSet) {
    test::TempDir dir;
    ASSERT_EQ(run({"sample", dir.path()}).status, kExitSuccess);
    const Outcome r = run({"check", dir.path()});
    EXPECT_EQ(r.status, kExitSuccess) << r.out;
    // The counts can be worked out from the daily range. From May 1896 to December 2026 there are
    // 130 * 12 + 8 = 1568 calendar months, the count of TRH003 and TRH004, and the days span 6813
    // calendar weeks, the count of TRH001 and TRH002. A change to the sample's range or its
    // derivation changes these numbers.
    EXPECT_EQ(r.out,
              "TRNDHIST.DAT: 36583 records, 18960526 to 20261218\n"
              "TRH001.DAT: 6813 records, 18960530 to 20261218\n"
              "TRH002.DAT: 6813 records, 18960530 to 20261218\n"
              "TRH003.DAT: 1568 records, 18960530 to 20261218\n"
              "TRH004.DAT: 1568 records, 18960530 to 20261218\n"
              "TRH005.DAT: 21971 records, 18960526 to 20261218\n"
              "TRH006.DAT: 6676 records, 18960526 to 20261218\n"
              "All 7 files are sound.\n");
}

// Files each sound in themselves but of two sets, as a write cut short could leave them: each
// derived file that the daily file did not make is named, and the set fails.
TEST(Commands, CheckFindsAMixedSet) {
    // The five days fall in three weeks, 6 to 8 January, 13 January and 3 February, so the weekly
    // files have 3 records. January's closes are 1040, 1070, 1020 and 1090, which gives the
    // monthly record of closes that a row below expects: 19970113 high 1090 low 1020 close 1090.
    const std::vector<PriceRecord> days{
        record("19970106", 1050, 1000, 1040), record("19970107", 1080, 1030, 1070),
        record("19970108", 1075, 1010, 1020), record("19970113", 1100, 1015, 1090),
        record("19970203", 1120, 1080, 1100)};
    const std::vector<PriceRecord> later{record("19970303", 1200, 1150, 1190),
                                         record("19970304", 1210, 1160, 1170)};
    // The days are taken by value because setWeekFlags changes them in place, and `days` itself
    // must stay as it is for the other rows. The index counts from 0, so 0 is TRH001.DAT and 5 is
    // TRH006.DAT.
    const auto derivedOf = [](std::vector<PriceRecord> daily, int index) {
        setWeekFlags(daily);
        return deriveFiles(daily)[static_cast<size_t>(index)];
    };
    const auto plus = [](std::vector<PriceRecord> records, const PriceRecord& extra, bool front) {
        records.insert(front ? records.begin() : records.end(), extra);
        return records;
    };
    struct Row {
        const char* what;
        std::string file;  // written over the file of `days`' own set
        std::vector<PriceRecord> records;
        std::string out;
    };
    const std::vector<PriceRecord> weekly = derivedOf(days, 0);
    // For the weekly and monthly files the message gives the first record that differs, or the
    // point where one side runs out. For the swing files it tells which end does not fit: the file
    // must not start before the first day, and must end on the last trading day at its close, 1100
    // here.
    const Row rows[] = {
        {"a weekly file one record short",
         "TRH001.DAT",
         {weekly.begin(), weekly.end() - 1},
         "TRH001.DAT: does not belong to TRNDHIST.DAT, the set is mixed: it ends after record 2, "
         "the daily file makes 3 records\n"},
        {"a weekly file with a record more", "TRH001.DAT",
         plus(weekly, record("19970207", 1, 1, 1), false),
         "TRH001.DAT: does not belong to TRNDHIST.DAT, the set is mixed: record 4 is 19970207 "
         "high 1 low 1 close 1, past the last the daily file makes (3 records)\n"},
        {"a monthly file of closes of other days", "TRH004.DAT", derivedOf(later, 3),
         "TRH004.DAT: does not belong to TRNDHIST.DAT, the set is mixed: record 1 is 19970304 "
         "high 1190 low 1170 close 1170, the daily file makes 19970113 high 1090 low 1020 close "
         "1090\n"},
        {"a swing file past the daily range", "TRH005.DAT",
         plus(derivedOf(days, 4), record("19970204", 1200, 1200, 1200), false),
         "TRH005.DAT: does not belong to TRNDHIST.DAT, the set is mixed: it ends on 19970204 "
         "high 1200 low 1200 close 1200, not on the daily file's last trading day, 19970203 "
         "high 1100 low 1100 close 1100\n"},
        {"a swing file from before the daily range", "TRH006.DAT",
         plus(derivedOf(days, 5), record("19961231", 990, 990, 990), true),
         "TRH006.DAT: does not belong to TRNDHIST.DAT, the set is mixed: it starts on 19961231 "
         "high 990 low 990 close 990, before the daily file's first day 19970106\n"},
    };
    for (const Row& row : rows) {
        test::TempDir dir;
        test::writeSet(dir.path(), days);
        test::writeFile(dir.path() + row.file, fileBytes(row.records, kDerivedRecordLength));
        const Outcome r = run({"check", dir.path()});
        EXPECT_EQ(r.status, kExitFailure) << row.what;
        // The whole output is one line, so the six other files must raise nothing, and a faulty
        // set gets no summary of its sound files.
        EXPECT_EQ(r.out, row.out) << row.what;
    }

    // A new daily file beside the derived files of the old: none of them belongs to it.
    test::TempDir dir;
    test::writeSet(dir.path(), days);
    std::vector<PriceRecord> newDaily = later;
    // The flags make the new daily file sound in itself, so that what is found is the mixture and
    // not a fault of the daily file. Its days are all in March 1997, after the last of the old
    // ones. The reasons differ from file to file, so only the common start of each line is
    // compared.
    setWeekFlags(newDaily);
    test::writeFile(dir.path() + "TRNDHIST.DAT", fileBytes(newDaily, kDailyRecordLength));
    const Outcome mixed = run({"check", dir.path()});
    EXPECT_EQ(mixed.status, kExitFailure);
    for (int i = 0; i < kDerivedFileCount; ++i) {
        EXPECT_NE(mixed.out.find(derivedFileName(i) +
                                 ": does not belong to TRNDHIST.DAT, the set is mixed: "),
                  std::string::npos)
            << mixed.out;
    }
}

// Every problem of every file is listed, a missing file among them, before the status says
// the set is faulty.
TEST(Commands, CheckListsTheProblemsOfEveryFile) {
    test::TempDir dir;
    // The second record has two faults, a repeated date and a close of 1070 above its high of
    // 1060, and each gets a line of its own. The extra "x" then counts as the start of record 3,
    // with 1 byte of the 17.
    const std::vector<PriceRecord> weekly{record("19970110", 1050, 1000, 1040),
                                          record("19970110", 1060, 1000, 1070)};
    test::writeFile(dir.path() + "TRH001.DAT", fileBytes(weekly, kDerivedRecordLength) + "x");
    const Outcome r = run({"check", dir.path()});
    EXPECT_EQ(r.status, kExitFailure);
    std::string missing;
    // The loop starts at 1 because index 0 is TRH001.DAT, the one file that is there. With no
    // daily file to compare it with, TRH001.DAT is judged by its own records, and no line about a
    // mixed set is expected.
    for (int i = 1; i < kDerivedFileCount; ++i) {
        missing += derivedFileName(i) + ": missing; every derived file is required\n";
    }
    EXPECT_EQ(r.out,
              "TRNDHIST.DAT: missing; the daily file is required\n"
              "TRH001.DAT: record 2: date \"19970110\" is not after the date of record 1\n"
              "TRH001.DAT: record 2: close 1070 is above high 1060\n"
              "TRH001.DAT: record 3: trailing part of 1 bytes, short of the 17-byte record\n" +
                  missing);
}

// A name of the layout whose file in the set folder is gone is a link to nothing: the set
// fails as it does without the name, which charts that read the file cannot do without.
TEST(Commands, CheckNamesAFileThatIsMissingOrALinkToNothing) {
    struct Row {
        const char* name;
        bool keepLink;  // remove the file the link leads to, not the name
        std::string line;
    };
    const Row rows[] = {
        {"TRH005.DAT", true,
         "TRH005.DAT: missing: a link to current/TRH005.DAT that leads nowhere; every derived "
         "file is required"},
        {"TRH003.DAT", false, "TRH003.DAT: missing; every derived file is required"},
        {"TRNDHIST.DAT", true,
         "TRNDHIST.DAT: missing: a link to current/TRNDHIST.DAT that leads nowhere; the daily "
         "file is required"},
    };
    for (const Row& row : rows) {
        test::TempDir dir;
        test::writeSet(dir.path(), test::dailyRecords(test::weekdayDates(19970106, 19971231)));
        const std::filesystem::path name = dir / row.name;
        // remove does not follow links. Given the name in the set it deletes the link, and given
        // the path under current it deletes the file and leaves the link pointing nowhere.
        std::filesystem::remove(row.keepLink ? dir / "current" / row.name : name);
        const Outcome r = run({"check", dir.path()});
        EXPECT_EQ(r.status, kExitFailure) << row.name;
        // One missing file gives one line, even when it is the daily file that the others are
        // compared with. The finding is a result of check, so it goes to standard output and
        // standard error stays empty.
        EXPECT_EQ(r.out, row.line + "\n") << row.name;
        EXPECT_EQ(r.err, "") << row.name;
    }
}

}  // namespace
}  // namespace dji

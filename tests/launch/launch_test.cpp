// From a plan to a run, without a process: what each option names is read, made or opened
// in the order of the help, or the launch ends with the message and the status; the folder
// of the price files found from the environment given; headless runs to their status.
#include "launch/launch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "store/price_record.h"
#include "support/price_fixture.h"
#include "support/temp_dir.h"

namespace dji::launch {
namespace {

namespace fs = std::filesystem;
using test::writeFile;

constexpr std::string_view kKeys = "ab{Enter}\n# a comment\n{Poll 2}x";
// The dates the forms show of that file: from its second record, as the program reads it.
constexpr std::string_view kFirstDate = "19960103";
constexpr std::string_view kLastDate = "19960131";

void writeDailyFile(const fs::path& folder) {
    fs::create_directories(folder);
    test::writePriceFile(folder.string() + "/", kDailyFileName,
                         test::dailyRecords(test::weekdayDates(19960102, 19960131)));
}

// The command lines run in a folder of their own, the working directory while the test
// lasts: bin/ is the program's, holding a price set as a build tree does, data/ another
// set, and the files and folders the rows name.
class DjichartLaunch : public testing::Test {
protected:
    DjichartLaunch() : before_(fs::current_path()) {
        fs::current_path(dir_.path());
        writeDailyFile("bin");
        writeDailyFile("data");
        writeFile("keys.txt", std::string(kKeys));
        writeFile("empty.txt", "");
        writeFile("bad.txt", "# first line\nab{Entr}\n");
        writeFile("a-file", "");
        fs::create_directories("empty");
        fs::create_directories("taken/0001.txt");
        fs::create_directories("earlier");
        writeFile("earlier/0001.txt", "");
        writeFile("earlier/0001.png", "");
        ::mkfifo("unread", 0644);
        fs::create_directory_symlink("loop", "loop");
        host_.program = fs::path(dir_.path()) / "bin/djichart";
    }
    ~DjichartLaunch() override {
        // A folder the test closed is opened again, so that it can be removed.
        std::error_code ignored;
        fs::permissions("closed", fs::perms::owner_all, ignored);
        fs::current_path(before_);
    }

    // The launch of `args` on `host`, or how it ends.
    static Expected<Launch, Ending> launchOf(const std::vector<std::string>& args,
                                             const HostEnvironment& host) {
        const Expected<Plan, Ending> plan = planOf(args);
        if (!plan) return Unexpected(plan.error());
        return prepare(*plan, host, std::cerr);
    }

    const std::string& dir() const { return dir_.path(); }

    test::TempDir dir_;
    fs::path before_;
    HostEnvironment host_;
};

TEST_F(DjichartLaunch, WhatAnOptionNamesThatCannotServeEndsTheLaunch) {
    HostEnvironment unknownProgram;
    unknownProgram.programUnknown = std::make_error_code(std::errc::no_such_file_or_directory);
    HostEnvironment noHome;
    noHome.program = fs::path(dir()) / "empty/djichart";
    const std::string loops = ": Too many levels of symbolic links";
    struct Row {
        std::vector<std::string> args;
        int status;
        std::string message;                    // the first line of standard error
        const HostEnvironment* host = nullptr;  // the program's in bin/
    };
    std::vector<Row> rows = {
        {{"--keys=missing.txt"},
         2,
         "djichart: cannot read the key script missing.txt: No such file or directory"},
        {{"--keys=empty"}, 2, "djichart: the key script empty is a folder, not a file"},
        {{"--keys=bad.txt"}, 2, "bad.txt:2:3: unknown key name {Entr}"},
        {{"--keys=keys.txt", "--screens=a-file"},
         2,
         "djichart: --screens=a-file: cannot create the directory: Not a directory"},
        {{"--screens=a-file/sub"},
         2,
         "djichart: --screens=a-file/sub: cannot create the directory: Not a directory"},
        {{"--screens=loop/sub"},
         2,
         "djichart: --screens=loop/sub: cannot create the directory" + loops},
        // A new run's snapshots, numbered from 0001, would mix with an earlier run's.
        {{"--chart=D", "--screens=earlier"},
         2,
         "djichart: --screens=earlier: holds the snapshots of an earlier run (0001.png and more); "
         "remove them or name another folder"},
        {{"--lpt1=|"}, 2, "djichart: --lpt1=|: no printer command after '|'"},
        {{"--lpt1=empty"}, 2, "djichart: --lpt1=empty: empty is a directory"},
        {{"--lpt1=no/such/out.prn"},
         2,
         "djichart: --lpt1=no/such/out.prn: cannot create no/such/out.prn: no/such: No such file "
         "or directory"},
        {{"--lpt1=unread"}, 2, "djichart: --lpt1=unread: nothing is reading the FIFO unread"},
        {{"--data-dir=missing"},
         2,
         "djichart: --data-dir=missing: not a directory: No such file or directory"},
        {{"--data-dir=a-file"}, 2, "djichart: --data-dir=a-file: not a directory"},
        {{"--data-dir=loop"}, 2, "djichart: --data-dir=loop: not a directory" + loops},
        // The first of the options, in the order of the help, that cannot serve is said.
        {{"--data-dir=missing", "--lpt1=|", "--screens=a-file", "--keys=missing.txt"},
         2,
         "djichart: cannot read the key script missing.txt: No such file or directory"},
        {{"--data-dir=missing", "--lpt1=|", "--screens=a-file"},
         2,
         "djichart: --screens=a-file: cannot create the directory: Not a directory"},
        {{"--data-dir=missing", "--lpt1=|"}, 2, "djichart: --lpt1=|: no printer command after '|'"},
        // No folder for the price files, and a batch chart without a daily file for its dates.
        {{"--chart=M", "--target=printer", "--data-dir=empty"},
         1,
         "djichart: cannot open the daily price file empty/TRNDHIST.DAT: No such file or "
         "directory"},
        {{"--keys=keys.txt"},
         1,
         "djichart: cannot find the program's own path (No such file or directory); name the "
         "data directory with --data-dir=DIR",
         &unknownProgram},
        {{"--chart=Y", "--screens=pages"},
         1,
         "djichart: there is no folder for the price files: HOME is not set; name the folder of "
         "the price files with --data-dir=DIR",
         &noHome},
    };
    // Permissions bind all but the superuser.
    if (geteuid() != 0) {
        fs::create_directory("closed");
        fs::permissions("closed", fs::perms::none);
        rows.push_back({{"--screens=closed/sub"},
                        2,
                        "djichart: --screens=closed/sub: cannot create the directory: Permission "
                        "denied"});
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.args));
        const Expected<Launch, Ending> launch = launchOf(row.args, row.host ? *row.host : host_);
        ASSERT_FALSE(launch);
        const Ending& ending = launch.error();
        EXPECT_EQ(ending.status, row.status);
        EXPECT_EQ(ending.out, "");
        EXPECT_EQ(ending.err.substr(0, ending.err.find('\n')), row.message);
        // A bad command line in djichart's words ends with the hint; a faulty key script is
        // named as a compiler names a line.
        EXPECT_EQ(ending.err.ends_with("\nTry 'djichart --help' for the options.\n"),
                  row.status == 2 && row.message.starts_with("djichart: "))
            << ending.err;
    }
}

TEST_F(DjichartLaunch, WhatThePlanNamesIsReadMadeAndOpened) {
    const std::map<std::string, std::string, std::less<>> chart{{"chart", "D"}};
    const std::string batchKeys = BatchChart(chart).keys(kFirstDate, kLastDate, true);
    struct Row {
        std::vector<std::string> args;
        Frontend frontend;
        std::vector<ScriptKey> keys;
        std::optional<fs::path> screens;  // made
        std::string printerFile;          // not made until a byte is printed; none for a command
        std::string programPath;
        bool vga = true;
        bool batch = false;
    };
    const Row rows[] = {
        {.args = {},
         .frontend = Frontend::automatic,
         .keys = {},
         .screens = std::nullopt,
         .printerFile = "LPT1.PRN",
         .programPath = dir() + "bin/djichart"},
        {.args = {"--keys=keys.txt", "--screens=shots/new", "--no-vga", "--lpt1=out.prn",
                  "--data-dir=data//"},
         .frontend = Frontend::headless,
         .keys = parseKeyScript(kKeys),
         .screens = "shots/new",
         .printerFile = "out.prn",
         .programPath = "data/djichart",
         .vga = false},
        {.args = {"--frontend=terminal", "--keys=empty.txt", "--lpt1=|lp -o raw", "--data-dir=/"},
         .frontend = Frontend::terminal,
         .keys = {},
         .screens = std::nullopt,
         .printerFile = "",
         .programPath = "/djichart"},
        // A batch chart types its keys with the dates of the daily file, none given.
        {.args = {"--chart=D", "--screens=pages"},
         .frontend = Frontend::headless,
         .keys = parseKeyScript(batchKeys),
         .screens = "pages",
         .printerFile = "LPT1.PRN",
         .programPath = dir() + "bin/djichart",
         .batch = true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.args));
        const Expected<Launch, Ending> launched = launchOf(row.args, host_);
        ASSERT_TRUE(launched) << launched.error().err;
        const Launch& launch = *launched;
        EXPECT_EQ(launch.frontend, row.frontend);
        EXPECT_EQ(launch.keys, row.keys);
        EXPECT_EQ(launch.screens, row.screens);
        if (row.screens) {
            EXPECT_TRUE(fs::is_directory(*row.screens));
        }
        ASSERT_NE(launch.printer, nullptr);
        if (!row.printerFile.empty()) {
            EXPECT_EQ(launch.printer->jobDestination(),
                      (fs::current_path() / row.printerFile).string());
            // A sink is opened at the first printed byte: nothing is made for nothing printed.
            EXPECT_FALSE(fs::exists(row.printerFile));
        }
        EXPECT_EQ(launch.config.programPath, row.programPath);
        EXPECT_EQ(launch.config.vga, row.vga);
        EXPECT_EQ(launch.batch, row.batch);
        EXPECT_EQ(launch.notice, "");
    }
}

// A program whose folder holds no price set reads the user's data folder, from XDG_DATA_HOME
// or else HOME as the environment gives them; the first run writes the sample set there from
// beside the program and says so before it starts, and the runs after it say nothing.
TEST_F(DjichartLaunch, WithoutADataFolderTheFirstRunWritesTheSampleSetIntoTheUsersFolder) {
    const fs::path programFolder = fs::path(dir()) / "usr/bin";
    fs::create_directories(programFolder);
    writeDailyFile(sampleFolders(programFolder).front());
    struct Row {
        std::optional<std::string> xdgDataHome;
        std::optional<std::string> home;
        std::string folder;
    };
    const Row rows[] = {
        {dir() + "xdg", dir() + "home", dir() + "xdg/djichart"},
        // A relative XDG_DATA_HOME is left out, as the XDG rules say.
        {"xdg", dir() + "home", dir() + "home/.local/share/djichart"},
        {std::nullopt, dir() + "home2", dir() + "home2/.local/share/djichart"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.folder);
        HostEnvironment host;
        host.program = programFolder / "djichart";
        host.xdgDataHome = row.xdgDataHome;
        host.home = row.home;
        for (const bool first : {true, false}) {
            Expected<Launch, Ending> launched = launchOf({"--keys=empty.txt"}, host);
            ASSERT_TRUE(launched) << launched.error().err;
            Launch& launch = *launched;
            EXPECT_EQ(launch.config.programPath, row.folder + "/djichart");
            EXPECT_TRUE(fs::is_regular_file(row.folder + "/" + std::string(kDailyFileName)));
            // The run says it first.
            const std::string notice = first ? "djichart: wrote the synthetic sample price history "
                                               "(invented prices, not the real index) to " +
                                                   row.folder + "\n"
                                             : "";
            EXPECT_EQ(launch.notice, notice);
            std::ostringstream err;
            EXPECT_EQ(run(std::move(launch), host, err).status, 0);
            EXPECT_EQ(err.str(), notice);
        }
    }
}

// Headless runs in-process: the program runs to its end on the frontend the launch names
// and says on the stream it is given why it could not run or made no chart.
TEST_F(DjichartLaunch, AHeadlessRunEndsWithItsStatusAndSaysWhy) {
    struct Row {
        std::vector<std::string> args;
        int status;
        std::string err;
        std::string made;  // a file the run writes
    };
    const Row rows[] = {
        {{"--keys=empty.txt", "--screens=shots", "--data-dir=data"}, 0, "", "shots/0001.txt"},
        {{"--chart=D", "--screens=pages"}, 0, "", "pages/0001.png"},
        {{"--chart=D", "--target=printer", "--lpt1=out.prn"},
         0,
         "djichart: chart printed: 1 sheet to " + (fs::current_path() / "out.prn").string() + "\n",
         "out.prn"},
        // Only the date that is wrong is named, not the end date the chart was not given.
        {{"--chart=D", "--from=19950103", "--screens=refused"},
         1,
         "djichart: the chart options were refused:\n"
         "  BEGIN DATE MUST BE BETWEEN 19960103 AND 19960131 FORMAT = YYYYMMDD DON'T USE "
         "SLASHES\n",
         ""},
        {{"--keys=empty.txt", "--screens=taken"},
         1,
         "djichart: cannot write taken/0001.txt: Is a directory\n",
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.args));
        Expected<Launch, Ending> launched = launchOf(row.args, host_);
        ASSERT_TRUE(launched) << launched.error().err;
        std::ostringstream err;
        const RunOutcome outcome = run(std::move(*launched), host_, err);
        EXPECT_EQ(outcome.status, row.status);
        EXPECT_EQ(outcome.stopSignal, 0);
        EXPECT_EQ(err.str(), row.err);
        if (!row.made.empty()) {
            EXPECT_GT(fs::file_size(row.made), 0U);
        }
    }
}

}  // namespace
}  // namespace dji::launch

// The command line of the built djichart: its options and exit statuses, and where a headless
// run takes its keys from and leaves its screens.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_binary.h"
#include "support/special_files.h"
#include "support/temp_dir.h"

namespace dji {
namespace {

using test::Outcome;
using test::readFile;
using test::runDjichart;
using test::TempDir;
using test::writeFile;

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        out.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
    }
    return out;
}

TEST(Djichart, WithoutVgaTheFirstScreenShowsTheMessage) {
    TempDir dir;
    test::writeSmallDailyFile(dir.path());
    writeFile(dir / "keys.txt", "# nothing typed\n");
    const Outcome run = runDjichart(dir, {"--keys=keys.txt", "--screens=shots/new", "--no-vga",
                                          "--data-dir=" + dir.path(), "--lpt1=out.prn"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> screen = lines(readFile(dir / "shots/new/0001.txt"));
    ASSERT_EQ(screen.size(), 25u);
    EXPECT_EQ(screen[3], "THIS SOFTWARE WILL NOT BE ABLE TO DISPLAY ANY CHARTS");
    EXPECT_EQ(screen[5], "BECAUSE THIS VIDEO SYSTEM IS NOT A VGA SYSTEM");
    EXPECT_TRUE(std::filesystem::exists(dir / "shots/new/0001.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "shots/new/0002.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "out.prn"));  // nothing was printed
}

TEST(Djichart, EndOfTheKeyScriptEndsTheProgramAfterItsSnapshot) {
    // The keystroke clears the message; the next wait finds the script used up.
    TempDir dir;
    std::filesystem::create_directory(dir / "data");
    test::writeSmallDailyFile(dir.path() + "data/");
    const Outcome run = runDjichart(
        dir, {"--keys=-", "--screens=shots", "--no-vga", "--data-dir=data/"}, "{Space}");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "shots/0002.txt"));
    EXPECT_EQ(readFile(dir / "shots/0002.txt").find("NOT A VGA"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "LPT1.PRN"));  // the default sink, unused
}

// A daily file that is missing or no regular file (a FIFO that nobody writes would hold a
// plain open up) ends start-up with its path named.
TEST(Djichart, MissingOrSpecialDailyFileEndsWithStatusOne) {
    TempDir dir;
    struct Row {
        const char* folder;
        std::optional<test::SpecialFile> special;
        const char* message;
    };
    const Row rows[] = {
        {"missing", std::nullopt, "cannot open the daily price file missing/TRNDHIST.DAT: "},
        {"fifo", test::SpecialFile::fifo,
         "the daily price file fifo/TRNDHIST.DAT is not a regular file\n"},
    };
    for (const Row& row : rows) {
        std::filesystem::create_directory(dir / row.folder);
        if (row.special) {
            test::makeSpecialFile((dir / row.folder / "TRNDHIST.DAT").string(), *row.special);
        }
        for (const char* how : {"--keys=-", "--chart=M"}) {
            const Outcome run =
                runDjichart(dir, {how, "--screens=pages", std::string("--data-dir=") + row.folder});
            EXPECT_EQ(run.status, 1) << how;
            EXPECT_NE(run.err.find(row.message), std::string::npos) << how << ": " << run.err;
        }
    }
}

TEST(Djichart, NoFrontendForThisHostEndsWithStatusOne) {
    // No display, and standard input and output are files.
    TempDir dir;
    const Outcome run = runDjichart(dir, {});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.starts_with("djichart: ")) << run.err;
}

TEST(Djichart, BadOptionsEndWithStatusTwo) {
    TempDir dir;
    writeFile(dir / "keys.txt", "");
    writeFile(dir / "a-file", "");
    test::makeSpecialFile((dir / "unread").string(), test::SpecialFile::fifo);
    struct Row {
        std::vector<std::string> args;
        std::string message;  // the start of it
    };
    const Row rows[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"chart"}, "unexpected argument 'chart'"},
        {{"--frontend=tv"}, "unknown frontend 'tv' (window, terminal or headless)"},
        {{"--frontend"}, "option --frontend needs a value (--frontend=...)"},
        {{"--keys"}, "option --keys needs a value (--keys=...)"},
        {{"--keys="}, "option --keys needs a value (--keys=...)"},
        {{"--keys=missing.txt"}, "cannot read the key script missing.txt: "},
        {{"--keys=keys.txt", "--keys=keys.txt"}, "option --keys given twice"},
        {{"--no-vga=yes"}, "option --no-vga takes no value"},
        {{"--help=me"}, "option --help takes no value"},
        {{"--keys=keys.txt", "--screens=a-file"}, "--screens=a-file: "},
        {{"--keys=keys.txt", "--data-dir=missing"}, "--data-dir=missing: not a directory"},
        {{"--keys=keys.txt", "--lpt1=|"}, "--lpt1=|: "},
        {{"--keys=keys.txt", "--lpt1=no/such/dir/out.prn"}, "--lpt1=no/such/dir/out.prn: "},
        {{"--keys=keys.txt", "--lpt1=unread"},
         "--lpt1=unread: nothing is reading the FIFO unread\n"},
        // A chart from the command line: its values are checked in-process
        // (tests/shell/batch_test.cpp), what does not go with it here.
        {{"--chart=M", "--basis=high"}, "--basis=high: the prices are hlc, hl or close\n"},
        {{"--lpi=6"}, "--lpi is for a chart from the command line: give --chart=KIND too\n"},
        {{"--chart=M", "--keys=keys.txt"}, "--chart types its own keys: leave out --keys\n"},
        {{"--chart=M", "--frontend=terminal"},
         "--chart runs headless, not with --frontend=terminal\n"},
        {{"--chart=M", "--chart=Y"}, "option --chart given twice\n"},
        {{"--chart=P", "--reversal="}, "option --reversal needs a value (--reversal=...)\n"},
    };
    for (const Row& row : rows) {
        const Outcome run = runDjichart(dir, row.args);
        EXPECT_EQ(run.status, 2) << row.message;
        EXPECT_TRUE(run.err.starts_with("djichart: " + row.message)) << run.err;
        EXPECT_TRUE(run.err.ends_with("\nTry 'djichart --help' for the options.\n")) << run.err;
        EXPECT_EQ(run.out, "") << row.message;
    }
}

TEST(Djichart, BadKeyScriptIsNamedWithLineAndColumn) {
    TempDir dir;
    writeFile(dir / "keys.txt", "# first line\nab{Entr}\n");
    Outcome run = runDjichart(dir, {"--keys=keys.txt"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "keys.txt:2:3: unknown key name {Entr}\n");

    run = runDjichart(dir, {"--keys=-"}, "{Poll 0}x");
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.starts_with("<stdin>:1:1: ")) << run.err;
}

// A key script that is no file or too long to be one, and folders the screens cannot go
// into: each is a message naming the path, with status 2 where an option names the wrong
// thing and 1 for a snapshot that cannot be written once the program runs; never an abort.
// An endless pipe is read only as far as the bound.
TEST(Djichart, PathsTheHostCannotServeAreSaid) {
    TempDir dir;
    test::writeSmallDailyFile(dir.path());
    writeFile(dir / "keys.txt", "");
    std::filesystem::create_directory_symlink("loop", dir / "loop");
    writeFile(dir / "long.txt", "");
    std::filesystem::resize_file(dir / "long.txt", (uintmax_t{64} << 20) + 1);
    ASSERT_EQ(mkfifo((dir / "endless").c_str(), 0644), 0);
    std::filesystem::create_directories(dir / "taken/0001.png");
    const std::string loops = ": Too many levels of symbolic links\n";
    struct Row {
        std::vector<std::string> args;
        int status;
        std::string message;  // its first line
    };
    std::vector<Row> rows = {
        {{"--keys=keys.txt", "--screens=loop"},
         2,
         "--screens=loop: cannot create the directory" + loops},
        {{"--keys=keys.txt", "--screens=loop/sub"},
         2,
         "--screens=loop/sub: cannot create the directory" + loops},
        {{"--keys=keys.txt", "--data-dir=loop"}, 2, "--data-dir=loop: not a directory" + loops},
        {{"--keys=taken"}, 2, "the key script taken is a folder, not a file\n"},
        {{"--keys=/dev/zero"}, 2, "the key script /dev/zero is too long: more than 64 MB\n"},
        {{"--keys=long.txt"},
         2,
         "the key script long.txt is too long: 67108865 bytes, more than 64 MB\n"},
        {{"--keys=endless"}, 2, "the key script endless is too long: more than 64 MB\n"},
        {{"--keys=keys.txt", "--screens=taken", "--data-dir=."},
         1,
         "cannot write taken/0001.png: Is a directory\n"},
    };
    // Permissions bind all but the superuser.
    if (geteuid() != 0) {
        std::filesystem::create_directory(dir / "closed");
        std::filesystem::permissions(dir / "closed", std::filesystem::perms::none);
        rows.push_back({{"--keys=keys.txt", "--screens=closed/sub"},
                        2,
                        "--screens=closed/sub: cannot create the directory: Permission denied\n"});
    }
    for (const Row& row : rows) {
        // The pipe's writer writes until the reader closes it, which ends it by SIGPIPE.
        const pid_t writer = row.args[0] == "--keys=endless" ? fork() : -1;
        if (writer == 0) {
            alarm(test::kRunSeconds);
            const int fifo = open((dir / "endless").c_str(), O_WRONLY);
            const std::string keys(65536, 'x');
            while (fifo >= 0 && write(fifo, keys.data(), keys.size()) > 0) {
            }
            _exit(0);
        }
        const Outcome run = runDjichart(dir, row.args);
        if (writer > 0) {
            int ignored = 0;
            waitpid(writer, &ignored, 0);
        }
        EXPECT_EQ(run.status, row.status) << row.message;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), "djichart: " + row.message);
    }
}

TEST(Djichart, HelpAndVersion) {
    TempDir dir;
    Outcome run = runDjichart(dir, {"--help"});
    EXPECT_EQ(run.status, 0);
    for (const char* option :
         {"--frontend=", "--keys=", "--screens=", "--lpt1=", "--data-dir=", "--no-vga", "--help",
          "--version", "--chart=", "--from=", "--to=", "--basis=", "--reversal=", "--lpi=",
          "--printer=", "--target=", "--speed=", "Exit status"}) {
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    }
    run = runDjichart(dir, {"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(std::regex_match(run.out, std::regex("djichart [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << run.out;
}

}  // namespace
}  // namespace dji

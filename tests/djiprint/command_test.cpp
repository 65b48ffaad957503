// The command line of the tool, run in-process and as the built program.
#include "command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <ios>
#include <new>
#include <streambuf>
#include <string>
#include <system_error>

#include "print_support.h"
#include "support/temp_dir.h"

namespace dji {
namespace {

using test::djiprint;
using test::TempDir;

const std::string kHpPage = "\033E\033&l0EHELLO\r\n\f\033E";

TEST(CommandLine, BadOptionsEndWithStatusTwoAndTheUsage) {
    TempDir dir;
    test::writeFile(dir / "page.prn", kHpPage);
    const std::string stream = (dir / "page.prn").string();
    const std::string pdf = "--pdf=" + (dir / "out.pdf").string();
    struct Row {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Row> rows{
        {{pdf}, "no STREAM"},
        {{stream}, "nothing to write"},
        {{pdf, stream, stream}, "only one STREAM"},
        {{pdf, "--emulation=epson48", stream}, "unknown emulation 'epson48'"},
        {{pdf, "--pdf-writer=poppler", stream}, "unknown PDF writer 'poppler'"},
        {{pdf, "--emulation=", stream},
         "djiprint: option --emulation needs a value (--emulation=...)\n"},
        {{"--pdf", stream}, "djiprint: option --pdf needs a value (--pdf=...)\n"},
        {{pdf, "--dpi=", stream}, "djiprint: option --dpi needs a value (--dpi=...)\n"},
        {{pdf, pdf, stream}, "djiprint: option --pdf given twice\n"},
        {{pdf, "--pdf=other.pdf", stream}, "djiprint: option --pdf given twice\n"},
        {{pdf, "--help", "--help"}, "djiprint: option --help given twice\n"},
        {{pdf, "--help=me", stream}, "djiprint: option --help takes no value\n"},
        {{pdf, "--dpi=0", stream}, "--dpi wants a whole number from 10 to 1200, not '0'"},
        {{pdf, "--dpi=1201", stream}, "not '1201'"},
        {{pdf, "--dpi=9", stream}, "not '9'"},
        {{pdf, "--dpi=72dpi", stream}, "not '72dpi'"},
        {{pdf, "--colour", stream}, "djiprint: unknown option '--colour'\n"},
        {{pdf, "--dpi=72", "--colour=red", stream}, "djiprint: unknown option '--colour=red'\n"},
        {{pdf, "-x", stream}, "djiprint: unknown option '-x'\n"},
    };
    for (const Row& row : rows) {
        const test::Outcome outcome = djiprint(row.args);
        EXPECT_EQ(outcome.status, 2) << row.message;
        EXPECT_NE(outcome.err.find(row.message), std::string::npos) << outcome.err;
        EXPECT_NE(outcome.err.find("usage: djiprint"), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "out.pdf"));
}

TEST(CommandLine, HelpShowsTheUsage) {
    const test::Outcome outcome = djiprint({"--help"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_TRUE(
        outcome.out.starts_with("usage: djiprint [--emulation=epson24|epson9|ibm|hp|auto]"));
    EXPECT_EQ(outcome.err, "");
}

TEST(CommandLine, UnreadableStreamsAndUnwritableFilesEndWithStatusOne) {
    TempDir dir;
    test::writeFile(dir / "page.prn", kHpPage);
    const test::Outcome missing = djiprint({"--pdf=x.pdf", (dir / "none.prn").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot open " + dir.path() + "none.prn"), std::string::npos);
    const test::Outcome directory = djiprint({"--pdf=x.pdf", dir.path()});
    EXPECT_EQ(directory.status, 1);
    EXPECT_NE(directory.err.find("cannot read " + dir.path()), std::string::npos);
    const test::Outcome unwritable =
        djiprint({"--pdf=" + (dir / "no/such/dir/out.pdf").string(), (dir / "page.prn").string()});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("cannot write " + dir.path() + "no/such/dir/out.pdf"),
              std::string::npos);
}

// `-` reads standard input, and auto recognises the emulation from the first sequence; a
// stream that names none needs --emulation.
TEST(CommandLine, ReadsStandardInputAndRecognisesTheEmulation) {
    TempDir dir;
    const std::string png = "--png=" + (dir / "png").string();
    const test::Outcome outcome = djiprint({png, "-"}, kHpPage);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(test::fileNames(dir / "png"), std::vector<std::string>{"0001.png"});

    const std::string pdf = "--pdf=" + (dir / "out.pdf").string();
    const test::Outcome unknown = djiprint({pdf, "-"}, "HELLO\r\n\f");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("give --emulation"), std::string::npos);
    const test::Outcome named = djiprint({pdf, "--emulation=ibm", "-"}, "HELLO\r\n\f");
    EXPECT_EQ(named.status, 0) << named.err;
}

// The sheets of a run are numbered from 0001: a folder that holds an earlier run's is refused
// before anything is read, rather than mixed with them; other files are no sheets.
TEST(CommandLine, APngFolderWithAnEarlierRunsSheetsIsRefused) {
    TempDir dir;
    const std::string png = "--png=" + (dir / "png").string();
    ASSERT_EQ(djiprint({png, "-"}, kHpPage + kHpPage).status, 0);
    const test::Outcome again = djiprint({png, "-"}, kHpPage);
    EXPECT_EQ(again.status, 2);
    EXPECT_EQ(again.err, "djiprint: " + png +
                             ": holds the sheets of an earlier run (0001.png and more); remove "
                             "them or name another folder\n");
    EXPECT_EQ(test::fileNames(dir / "png"), (std::vector<std::string>{"0001.png", "0002.png"}));

    test::writeFile(dir / "notes.txt", "");
    test::writeFile(dir / "00001.png", "");
    const test::Outcome other = djiprint({"--png=" + dir.path(), "-"}, kHpPage);
    EXPECT_EQ(other.status, 0) << other.err;
}

// Warnings name their offsets on standard error and do not fail the run; a flood of them is
// cut short with a count.
TEST(CommandLine, WarningsGoToStandardErrorWithTheirOffsets) {
    TempDir dir;
    const std::string pdf = "--pdf=" + (dir / "out.pdf").string();
    const test::Outcome one = djiprint({pdf, "--emulation=epson24", "-"}, "AB\x1bzCD\f");
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(one.err, "djiprint: offset 2: unknown sequence ESC z\n");
    EXPECT_EQ(test::pdfPageCount(dir / "out.pdf"), 1);

    std::string noise;
    for (int i = 0; i < 150; ++i) noise += "\x1bz";
    const test::Outcome many = djiprint({pdf, "--emulation=epson24", "-"}, noise + "A");
    EXPECT_EQ(many.status, 0);
    EXPECT_NE(many.err.find("djiprint: offset 198: unknown sequence ESC z\n"), std::string::npos);
    EXPECT_EQ(many.err.find("offset 200:"), std::string::npos);
    EXPECT_NE(many.err.find("djiprint: 50 more warnings not shown\n"), std::string::npos);

    const test::Outcome empty = djiprint({pdf, "--emulation=hp", "-"}, "\033E");
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.err, "djiprint: the stream prints no sheet; nothing written\n");
}

// An output that is the stream's own file, under its name or another, is refused before
// anything is read or written: writing it would destroy the stream.
TEST(CommandLine, AnOutputThatIsTheStreamIsRefused) {
    TempDir dir;
    std::filesystem::create_directory(dir / "png");
    const std::string stream = (dir / "png/0002.png").string();
    test::writeFile(stream, kHpPage);
    std::filesystem::create_symlink(stream, dir / "link.pdf");
    std::filesystem::create_hard_link(stream, dir / "linked.prn");
    struct Row {
        std::vector<std::string> args;
        std::string output;
    };
    const std::vector<Row> rows{
        {{"--pdf=" + stream, stream}, stream},
        {{"--pdf=" + (dir / "link.pdf").string(), stream}, (dir / "link.pdf").string()},
        {{"--pdf=" + (dir / "new.pdf").string(), "--png=" + (dir / "png").string(),
          (dir / "linked.prn").string()},
         stream},
    };
    for (const Row& row : rows) {
        const test::Outcome outcome = djiprint(row.args);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.err, "djiprint: the output " + row.output + " is the stream " +
                                   row.args.back() + "; name another output\n");
    }
    EXPECT_EQ(test::readFile(stream), kHpPage);
    EXPECT_FALSE(std::filesystem::exists(dir / "new.pdf"));
    // A picture the sheets do not name is no output.
    const test::Outcome other = djiprint({"--png=" + dir.path(), (dir / "linked.prn").string()});
    EXPECT_EQ(other.status, 0) << other.err;
}

// An endless stream stops, with a warning: form feeds and nothing else after a thousand empty
// pages, bytes that put nothing new on a sheet (NULs, one line printed over itself) after
// 64 MB of them. The stream is printed as it is read, so it is read no further than a block
// past the byte that stopped it.
TEST(CommandLine, EndlessStreamsStopWithAWarning) {
    struct Endless : std::streambuf {
        // `pattern` again and again; its length divides the block's.
        explicit Endless(std::string_view pattern) {
            for (size_t i = 0; i < sizeof block; ++i) block[i] = pattern[i % pattern.size()];
        }
        int_type underflow() override {
            given += sizeof block;
            setg(block, block, block + sizeof block);
            return traits_type::to_int_type(block[0]);
        }
        char block[4096] = {};
        size_t given = 0;
    };
    struct Row {
        std::string pattern;
        size_t stop;
        std::string why;
        int pages;
    };
    const std::string nothingNew = "more than 64 MB that put nothing new on a sheet";
    const std::vector<Row> rows{
        {"\f", 1000, "more than 1000 empty sheets in a row", 1000},
        {std::string(1, '\0'), kMostBytesWithoutInk, nothingNew, 0},
        {std::string("AB\r\0", 4), kMostBytesWithoutInk + 1, nothingNew, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        Endless endless(row.pattern);
        TempDir dir;
        const test::Outcome outcome =
            djiprint({"--pdf=" + (dir / "out.pdf").string(), "--emulation=epson24", "-"}, endless);
        EXPECT_EQ(outcome.status, 0);
        const std::string stopped = "djiprint: offset " + std::to_string(row.stop) + ": " +
                                    row.why + "; the rest of the stream is not printed\n";
        if (row.pages == 0) {
            EXPECT_EQ(outcome.err,
                      stopped + "djiprint: the stream prints no sheet; nothing written\n");
            EXPECT_FALSE(std::filesystem::exists(dir / "out.pdf"));
        } else {
            EXPECT_EQ(outcome.err, stopped);
            EXPECT_EQ(test::pdfPageCount(dir / "out.pdf"), row.pages);
        }
        EXPECT_LE(endless.given, row.stop + StreamReader::kBlockSize + sizeof endless.block);
    }
}

// A read that fails part of the way prints the sheets of the blocks before it and ends with
// status 1.
TEST(CommandLine, AReadThatFailsMidStreamEndsWithStatusOne) {
    struct Failing : std::streambuf {
        int_type underflow() override {
            if (gptr() != nullptr) {
                throw std::ios_base::failure("read", std::error_code(EIO, std::system_category()));
            }
            setg(page.data(), page.data(), page.data() + page.size());
            return page[0];
        }
        // More than a block: the read of the block after it fails.
        std::string page = kHpPage + std::string(StreamReader::kBlockSize, '\0');
    } failing;
    TempDir dir;
    const test::Outcome outcome = djiprint({"--pdf=" + (dir / "out.pdf").string(), "-"}, failing);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "djiprint: cannot read standard input: Input/output error\n");
    EXPECT_EQ(test::pdfPageCount(dir / "out.pdf"), 1);
}

// Memory that runs out while the stream is read or printed ends the run with a message.
TEST(CommandLine, OutOfMemoryEndsWithStatusOne) {
    struct Exhausted : std::streambuf {
        int_type underflow() override { throw std::bad_alloc(); }
    } exhausted;
    const test::Outcome outcome = djiprint({"--pdf=x.pdf", "-"}, exhausted);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "djiprint: out of memory\n");
}

// Streams cut inside a sequence and streams of noise render to both pictures without harm.
TEST(CommandLine, CutAndRandomStreamsRender) {
    TempDir dir;
    uint64_t state = 7;
    std::string noise;
    for (int i = 0; i < 20000; ++i) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        noise += static_cast<char>(state >> 56);
    }
    const std::vector<std::pair<std::string, std::string>> streams{
        {"epson24", test::initSequence(1, 24) + "A\r\n" + test::initSequence(1, 24).substr(0, 3)},
        {"ibm", test::initSequence(3, 30).substr(0, 5)},
        {"hp", test::initSequence(5, 18) + "A\r\n" + "\x1b&l2.66"},
        {"epson24", noise},
        {"epson9", noise},
        {"ibm", noise},
        {"hp", noise},
    };
    for (size_t i = 0; i < streams.size(); ++i) {
        const auto& [emulation, stream] = streams[i];
        const test::Outcome outcome =
            djiprint({"--emulation=" + emulation, "--pdf=" + (dir / "out.pdf").string(),
                      "--png=" + (dir / std::to_string(i)).string(), "--dpi=10", "-"},
                     stream);
        EXPECT_EQ(outcome.status, 0) << emulation << "\n" << outcome.err;
    }
}

// The built program, as a shell pipe runs it.
TEST(BuiltTool, ReadsAPipeAndEndsWithItsStatus) {
    TempDir dir;
    const std::string pdf = (dir / "out.pdf").string();
    std::FILE* pipe =
        ::popen((std::string(DJIPRINT_BINARY) + " --pdf='" + pdf + "' - 2>/dev/null").c_str(), "w");
    ASSERT_NE(pipe, nullptr);
    const std::string stream = kHpPage + "\033EMORE\f";
    std::fwrite(stream.data(), 1, stream.size(), pipe);
    const int status = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(test::pdfPageCount(pdf), 2);
    EXPECT_EQ(WEXITSTATUS(std::system(
                  (std::string(DJIPRINT_BINARY) + " --dpi=5 - 2>/dev/null </dev/null").c_str())),
              2);
}

// Standard output that cannot be written is an error; a closed one is opened on nothing.
TEST(BuiltTool, SaysWhenStandardOutputFails) {
    TempDir dir;
    const std::string err = (dir / "err").string();
    const auto run = [&](const std::string& redirect) {
        return WEXITSTATUS(std::system(
            (std::string(DJIPRINT_BINARY) + " --help " + redirect + " 2>" + err).c_str()));
    };
    EXPECT_EQ(run(">/dev/full"), 1);
    EXPECT_EQ(test::readFile(err), "djiprint: standard output: No space left on device\n");
    EXPECT_EQ(run(">&-"), 0);
    EXPECT_EQ(test::readFile(err), "");
}

// A picture that cannot be written whole leaves no file, cut or empty, under its name or the
// temporary one, and the message says why: a limit on the size of files, set in the child
// that runs the built tool, stands for a full disk. A device is written as it is.
TEST(BuiltTool, APictureThatCannotBeWrittenLeavesNoFileAndSaysWhy) {
    TempDir dir;
    test::writeFile(dir / "page.prn", kHpPage);
    const std::string err = (dir / "err").string();
    const auto run = [&](std::vector<std::string> args, rlim_t fileSize) {
        args.insert(args.begin(), DJIPRINT_BINARY);
        args.push_back((dir / "page.prn").string());
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            const rlimit limit{fileSize, fileSize};
            const int errFile = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (errFile < 0 || dup2(errFile, 2) < 0) _exit(126);
            std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
            execv(DJIPRINT_BINARY, argv.data());
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    };
    struct Row {
        std::vector<std::string> args;
        std::string file;
        std::string reason;
    };
    const std::string limited = "File too large";
    const std::string full = "No space left on device";
    const std::vector<Row> rows{
        {{"--pdf=" + (dir / "out.pdf").string()}, (dir / "out.pdf").string(), limited},
        {{"--pdf-writer=plain", "--pdf=" + (dir / "out.pdf").string()},
         (dir / "out.pdf").string(),
         limited},
        {{"--png=" + (dir / "png").string()}, (dir / "png/0001.png").string(), limited},
        {{"--pdf=/dev/full"}, "/dev/full", full},
        {{"--pdf-writer=plain", "--pdf=/dev/full"}, "/dev/full", full},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(run(row.args, 100), 1) << row.file;
        EXPECT_EQ(test::readFile(err),
                  "djiprint: cannot write " + row.file + ": " + row.reason + "\n");
    }
    EXPECT_EQ(test::fileNames(dir.path()), (std::vector<std::string>{"err", "page.prn", "png"}));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "png"));
}

// Out of memory in the built tool, as a limit on its address space makes it: one sheet of
// more distinct characters than that memory holds (800 to the line, lines 1/4800 inch apart,
// no perforation skip), where the whole daily history at the densest setting prints in less.
// Ended by an alarm should it hang. Not in a sanitizer build: its allocator ends the program
// itself when memory runs out, and its shadow memory does not fit the limit at all.
#if !defined(__SANITIZE_ADDRESS__)
TEST(BuiltTool, OutOfMemoryEndsWithAMessage) {
    TempDir dir;
    std::string dense = "\033E\033&l0L\033&l0.01C\033(s100H";
    for (int line = 0; line < 3000; ++line) dense += std::string(800, 'X') + "\r\n";
    test::writeFile(dir / "dense.prn", dense);
    const std::string err = (dir / "err").string();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        constexpr rlim_t kAddressSpace = rlim_t{256} << 20;
        const rlimit limit{kAddressSpace, kAddressSpace};
        const int errFile = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (setrlimit(RLIMIT_AS, &limit) != 0 || errFile < 0 || dup2(errFile, 2) < 0) _exit(126);
        alarm(60);
        execl(DJIPRINT_BINARY, DJIPRINT_BINARY, ("--pdf=" + (dir / "out.pdf").string()).c_str(),
              (dir / "dense.prn").c_str(), nullptr);
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(test::readFile(err), "djiprint: out of memory\n");
}
#endif

}  // namespace
}  // namespace dji

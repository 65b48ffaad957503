// OK of the options form with good entries: the chart run, the refusals, and the way back to
// the options form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialogs/dialog_fixture.h"
#include "shell/main_loop.h"
#include "shell/shell_fixture.h"
#include "support/price_fixture.h"
#include "support/program_machine.h"

namespace dji {
namespace {

// A program past start-up on a VGA machine, or one without: the daily file's dates are
// known and written into the bound labels; the main loop runs on the key script.
struct MainLoopMachine : test::ProgramMachine {
    explicit MainLoopMachine(std::string_view keys, MachineConfig config = {})
        : ProgramMachine(keys, std::move(config)), scriptLength(parseKeyScript(keys).size()) {
        test::pastStartUp(program, "", machine.vga.present());
    }

    // The main loop, until the script is used up or an Exit button ends the program.
    void run() { EXPECT_THROW(runMainLoop(program), ProgramExit); }
    bool scriptUsedUp() const { return host.keysTaken() == scriptLength; }
    std::string_view formOnScreen() const { return test::nameOnScreen(program.dialogs.screen()); }
    const std::string& text(const FormDesign& form, std::string_view name) const {
        return test::loadedControl(program.dialogs.form(form), name).caption;
    }

    size_t scriptLength;
};

const std::string kBar = test::barChart();
const MachineConfig kNoVga{.vga = false, .pacing = true, .programPath = ""};

// The bar form from where the menu opens it: the target chosen (optScreen is the form's own)
// and the dates typed.
FormKeys barDates(std::string_view target, std::string_view begin = "19950103",
                  std::string_view end = "19950615") {
    FormKeys form = test::barForm();
    form.choose(target).focus("txtBEGINDATE").type(begin).focus("txtENDDATE").type(end);
    return form;
}

// From the menu: daily bars of good dates on the target, OK.
std::string goodDates(std::string_view target) {
    return kBar + barDates(target).press("cmdOK").keys();
}

// From the menu: weekly bars of good dates on the target, OK.
std::string weekly(std::string_view target) {
    return kBar + barDates(target).choose("optBARweek").press("cmdOK").keys();
}

// Remembers, at every wait for a key, the form on the screen, the modal depth and the video
// mode.
class WaitProbe : public ScriptedHost {
public:
    struct Wait {
        std::string form;
        int modalDepth = 0;
        VideoMode mode = VideoMode::Text80;
    };

    using ScriptedHost::ScriptedHost;
    void waitForKey(Machine& machine) override {
        const FormScreen& screen = program->dialogs.screen();
        const Form* form = screen.onScreen();
        waits.push_back({form == nullptr ? "" : std::string(form->name()), screen.modalDepth(),
                         machine.vga.mode()});
        ScriptedHost::waitForKey(machine);
    }

    const Program* program = nullptr;
    std::vector<Wait> waits;
};

// A program past start-up whose waits are watched.
struct ProbedProgram {
    ProbedProgram(std::string_view keys, const std::string& programDir)
        : host(parseKeyScript(keys)),
          machine(host, printer, manual.clock(), MachineConfig{}),
          program(machine) {
        test::pastStartUp(program, programDir, true);
        host.program = &program;
        EXPECT_THROW(runMainLoop(program), ProgramExit);
        EXPECT_EQ(host.keysTaken(), parseKeyScript(keys).size()) << "keys left over";
    }
    ProbedProgram(const ProbedProgram&) = delete;
    ProbedProgram& operator=(const ProbedProgram&) = delete;

    const std::string& text(std::string_view box) const {
        return test::loadedControl(program.dialogs.form(H1DJIM1), box).caption;
    }

    ManualClock manual;
    MemorySink printer;
    WaitProbe host;
    Machine machine;
    Program program;
};

// A daily file with every weekday from the first to the last date of the forms (the last,
// 29 December 1995, is shown as the 31st); no condensed file.
class ChartStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::writePriceFile(dir.path(), kDailyFileName,
                             test::dailyRecords(test::weekdayDates(19900102, 19951229)));
    }

    void start(MainLoopMachine& machine) {
        machine.program.startup.programDir = dir.path();
        machine.run();
    }

    test::TempDir dir;
};

TEST_F(ChartStartTest, GoodEntriesRunTheChartAndTheOptionsFormComesBackAsItWas) {
    struct Row {
        const char* what;
        std::string keys;
        size_t pageWaits;  // in graphics mode, one key each
        const char* begin;
        const char* end;
    };
    const Row rows[] = {
        {"bar chart", goodDates("optScreen") + "x", 1, "19950103", "19950615"},
        {"point and figure, 2.5 percent",
         test::pointFigureChart() + test::pointFigureEntries("2.5", "19950103", "19950615").keys() +
             "x",
         1, "19950103", "19950615"},
        {"begin after end: an empty range", kBar + test::barEntries("19950615", "19950103").keys(),
         0, "19950615", "19950103"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ProbedProgram probed(row.keys, dir.path());
        const std::vector<WaitProbe::Wait>& waits = probed.host.waits;
        ASSERT_GE(waits.size(), 2u);
        const WaitProbe::Wait& last = waits.back();
        EXPECT_EQ(last.form, "H1DJIM1");
        EXPECT_EQ(last.modalDepth, 1);
        EXPECT_EQ(last.mode, VideoMode::Text80);
        const auto inGraphics = std::ranges::count_if(
            waits, [](const WaitProbe::Wait& wait) { return wait.mode == VideoMode::Graphics12h; });
        EXPECT_EQ(static_cast<size_t>(inGraphics), row.pageWaits);
        if (row.pageWaits > 0) {
            const WaitProbe::Wait& page = waits[waits.size() - 2];
            EXPECT_EQ(page.mode, VideoMode::Graphics12h);
            EXPECT_EQ(page.form, "") << "the options form was not hidden for the run";
        }
        const Program& program = probed.program;
        EXPECT_EQ(program.settings.dataFileName, "TRNDHIST.DAT") << "no run set up";
        EXPECT_TRUE(probed.printer.bytes().empty());
        EXPECT_TRUE(probed.machine.speaker.history().empty());
        EXPECT_EQ(probed.text("txtBEGINDATE"), row.begin);
        EXPECT_EQ(probed.text("txtENDDATE"), row.end);
        EXPECT_EQ(test::focusOnScreen(program.dialogs.screen()), "optHLC");
    }
}

TEST_F(ChartStartTest, WithoutVgaAScreenChartIsRefusedWithTheStartUpMessage) {
    for (const char* target : {"optScreen", "optBoth"}) {
        SCOPED_TRACE(target);
        const std::string keys = goodDates(target);
        {
            MainLoopMachine machine(keys, kNoVga);
            start(machine);
            EXPECT_TRUE(machine.scriptUsedUp());
            EXPECT_EQ(machine.machine.speaker.history(), (std::vector<Tone>{{800, 1}, {800, 1}}));
            const std::string screen = machine.machine.text.dumpText();
            const std::string first = "THIS SOFTWARE WILL NOT BE ABLE TO DISPLAY ANY CHARTS";
            const std::string second = "BECAUSE THIS VIDEO SYSTEM IS NOT A VGA SYSTEM";
            EXPECT_EQ(screen.substr(3 * 81, first.size()), first) << screen;
            EXPECT_EQ(screen.substr(5 * 81, second.size()), second) << screen;
            EXPECT_TRUE(machine.printer.bytes().empty());
        }
        MainLoopMachine machine(keys + "x", kNoVga);
        start(machine);
        EXPECT_TRUE(machine.scriptUsedUp());
        EXPECT_EQ(machine.formOnScreen(), "H1DJIM1");
        EXPECT_EQ(machine.text(H1DJIM1, "txtENDDATE"), "19950615");
    }
}

TEST_F(ChartStartTest, WithoutVgaAPrinterChartPrintsInTextMode) {
    MainLoopMachine machine(goodDates("optPrinter"), kNoVga);
    start(machine);
    EXPECT_TRUE(machine.scriptUsedUp());
    EXPECT_EQ(machine.formOnScreen(), "H1DJIM1");
    EXPECT_TRUE(machine.machine.speaker.history().empty());
    EXPECT_EQ(machine.machine.vga.mode(), VideoMode::Text80);
    // The HP set-up at the start and its reset at the end frame the printed sheet.
    const std::string& bytes = machine.printer.bytes();
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_EQ(bytes.substr(0, 2),
              "\x1b"
              "E");
    EXPECT_EQ(bytes.substr(bytes.size() - 2),
              "\x1b"
              "E");
    EXPECT_NE(bytes.find('\f'), std::string::npos);
}

TEST_F(ChartStartTest, AMissingPriceFileIsNamedAndNothingIsPrinted) {
    // Both outputs and weekly bars: the weekly file is missing.
    const std::string keys = weekly("optBoth");
    {
        MainLoopMachine machine(keys);
        start(machine);
        EXPECT_TRUE(machine.scriptUsedUp());
        // A long path wraps at the right edge: read the screen as one line.
        std::string screen = machine.machine.text.dumpText();
        std::erase(screen, '\n');
        EXPECT_NE(screen.find("THE CHART CANNOT BE MADE"), std::string::npos) << screen;
        EXPECT_NE(screen.find(dir.path() + "TRH001.DAT"), std::string::npos) << screen;
        EXPECT_NE(screen.find("PRESS ANY KEY"), std::string::npos) << screen;
        EXPECT_TRUE(machine.printer.bytes().empty());
        EXPECT_EQ(machine.machine.vga.mode(), VideoMode::Text80);
    }
    MainLoopMachine machine(keys + "x");
    start(machine);
    EXPECT_TRUE(machine.scriptUsedUp());
    EXPECT_EQ(machine.formOnScreen(), "H1DJIM1");
    EXPECT_EQ(machine.program.settings.barPeriod, BarPeriod::week);
    EXPECT_TRUE(machine.printer.bytes().empty());
}

// A printed chart is one print job, ended after the printer's reset however the chart ended;
// where it went is said in the status words and once as the machine's notice.
TEST_F(ChartStartTest, TheStatusWordsSayWhereAPrintedChartWentAndWhyNoneStarted) {
    struct Row {
        const char* what;
        std::string keys;
        MachineConfig config;
        const char* destination;  // the printer's name for the job
        std::string lastWait;     // the words at the wait that used the script up
        int sheets;               // printed whole
        int jobs;                 // ended
    };
    const Row rows[] = {
        {"printed",
         goodDates("optPrinter"),
         {},
         "/home/ann/out.prn",
         "chart printed: 1 sheet to /home/ann/out.prn - bar chart options",
         1,
         1},
        {"shown and printed",
         goodDates("optBoth") + "x",
         {},
         "/home/ann/out.prn",
         "chart printed: 1 sheet to /home/ann/out.prn - bar chart options",
         1,
         1},
        {"abandoned while printing",
         goodDates("optPrinter") + "{Poll 3}{Esc}",
         {},
         "/home/ann/out.prn",
         "chart abandoned: 0 sheets to /home/ann/out.prn - bar chart options",
         0,
         1},
        {"printed, the sink unnamed",
         goodDates("optPrinter"),
         {},
         "",
         "chart printed: 1 sheet - bar chart options",
         1,
         1},
        {"shown only", goodDates("optScreen") + "x", {}, "out.prn", "bar chart options", 0, 0},
        {"no VGA", goodDates("optScreen"), kNoVga, "out.prn",
         "no VGA: no chart can be shown - any key: options", 0, 0},
        {"no weekly file",
         weekly("optPrinter"),
         {},
         "out.prn",
         "the chart cannot be made - any key: options",
         0,
         0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        MainLoopMachine machine(row.keys, row.config);
        machine.printer.destination = row.destination;
        start(machine);
        EXPECT_TRUE(machine.scriptUsedUp());
        ASSERT_FALSE(machine.host.statusAtWaits.empty());
        EXPECT_EQ(machine.host.statusAtWaits.back(), row.lastWait);
        EXPECT_EQ(std::ranges::count(machine.printer.bytes(), '\f'), row.sheets);
        EXPECT_EQ(machine.printer.jobsEnded, row.jobs);
        if (row.jobs > 0) {
            EXPECT_EQ(machine.machine.notice() + " - bar chart options", row.lastWait);
        }
    }
}

// A chart that yields no column shows and prints nothing, as before, and says so: in the
// status words the options form keeps, and once as the machine's notice.
TEST_F(ChartStartTest, AChartWithoutAColumnSaysSoInTheStatusWordsAndANotice) {
    // A weekly file that ends before the range asked for.
    test::writePriceFile(dir.path(), "TRH001.DAT", test::dailyRecords({19941223, 19941230}));
    const auto endBeforeBegin = [](std::string_view target) {
        return kBar + barDates(target, "19950615", "19950103").press("cmdOK").keys();
    };
    struct Row {
        const char* what;
        std::string keys;
        std::string range;  // the end is limited to the last date of the file charted
    };
    const Row rows[] = {
        {"end before begin, shown", endBeforeBegin("optScreen"), "from 19950615 to 19950103"},
        {"end before begin, printed", endBeforeBegin("optPrinter"), "from 19950615 to 19950103"},
        {"a weekly file that ends before the range, shown and printed", weekly("optBoth"),
         "from 19950103 to 19941230"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        MainLoopMachine machine(row.keys);
        start(machine);
        EXPECT_TRUE(machine.scriptUsedUp());
        const std::string words =
            "the chart has no column " + row.range + ": nothing to show or print";
        ASSERT_FALSE(machine.host.statusAtWaits.empty());
        EXPECT_EQ(machine.host.statusAtWaits.back(), words + " - bar chart options");
        EXPECT_EQ(machine.machine.notice(), words);
        EXPECT_EQ(machine.machine.noticeGeneration(), 1u);
        EXPECT_EQ(machine.program.chartsRun, 1);
        EXPECT_EQ(machine.program.chartsWithoutColumn, 1);
        EXPECT_EQ(std::ranges::count(machine.printer.bytes(), '\f'), 0);
    }
}

TEST_F(ChartStartTest, ASessionSaysWhatIsOnShowAtEveryWait) {
    // Daily bars of a quarter at 6 lines per inch, shown and printed: two pages, then Back.
    FormKeys options = barDates("optBoth", "19950103", "19950331");
    const std::string chart = kBar + options.choose("optLperinch6").press("cmdOK").takeKeys();
    afterOptionsOk(options);
    MainLoopMachine machine(chart + "xx" + options.press("cmdBack").keys());
    machine.printer.destination = "the printer command 'lp' as job 1 in /home/ann";
    start(machine);
    EXPECT_TRUE(machine.scriptUsedUp());
    EXPECT_EQ(machine.statusSequence(),
              (std::vector<std::string>{
                  "main menu",
                  "bar chart options",
                  "Daily bar chart - page 1 - any key: next page, Esc: options",
                  "Daily bar chart - page 2 - last page - any key: options",
                  "chart printed: 2 sheets to the printer command 'lp' as job 1 in /home/ann - "
                  "bar chart options",
                  "main menu",
              }));
}

// Cuts a file down to `size` bytes at the first non-waiting read, which a chart run makes
// after its first record: the file is cut short while the chart is drawn.
class CuttingHost : public ScriptedHost {
public:
    CuttingHost(std::string_view keys, std::filesystem::path file, uintmax_t size)
        : ScriptedHost(parseKeyScript(keys)), file_(std::move(file)), size_(size) {}
    void pollKeys(Machine& machine) override {
        if (!cut_) std::filesystem::resize_file(file_, size_);
        cut_ = true;
        ScriptedHost::pollKeys(machine);
    }

private:
    std::filesystem::path file_;
    uintmax_t size_;
    bool cut_ = false;
};

// A program past start-up on a VGA machine with the given host and printer, its price files
// in `programDir`.
struct ProgramOn {
    ProgramOn(Host& host, ByteSink& printer, const std::string& programDir)
        : machine(host, printer, manual.clock(), MachineConfig{}), program(machine) {
        test::pastStartUp(program, programDir, true);
    }
    ProgramOn(const ProgramOn&) = delete;
    ProgramOn& operator=(const ProgramOn&) = delete;

    ManualClock manual;
    Machine machine;
    Program program;
};

// The text screen as one line (a long path wraps at its right edge).
std::string screenLine(const Machine& machine) {
    std::string screen = machine.text.dumpText();
    std::erase(screen, '\n');
    return screen;
}

// The run ends there, its output reset, and the text screen says why as it says that a chart
// cannot be made; a key brings the options form back.
TEST_F(ChartStartTest, ADailyFileCutShortWhileTheChartIsDrawnEndsItWithAMessage) {
    // From 1950, so that the chart's six years of records cross from one block of the file to
    // the next, which the walk reads after the cut.
    test::writePriceFile(dir.path(), kDailyFileName,
                         test::dailyRecords(test::weekdayDates(19500102, 19951229)));
    const std::string keys =  // printed bars
        kBar + barDates("optPrinter", "19900102", "19951229").press("cmdOK").keys();
    for (const bool keyAfter : {false, true}) {
        SCOPED_TRACE(keyAfter ? "a key after the message" : "the message");
        CuttingHost host(keys + (keyAfter ? "x" : ""), dir / kDailyFileName, 100 * 18);
        MemorySink printer;
        ProgramOn on(host, printer, dir.path());
        Machine& machine = on.machine;
        Program& program = on.program;
        EXPECT_THROW(runMainLoop(program), ProgramExit);
        EXPECT_EQ(host.keysTaken(), parseKeyScript(keys).size() + (keyAfter ? 1 : 0));
        EXPECT_EQ(machine.vga.mode(), VideoMode::Text80);
        // The HP reset that ends every run with the printer as a target.
        EXPECT_TRUE(
            printer.bytes().ends_with("\x1b"
                                      "E"));
        if (keyAfter) {
            EXPECT_EQ(test::nameOnScreen(program.dialogs.screen()), "H1DJIM1");
            continue;
        }
        const std::string screen = screenLine(machine);
        EXPECT_NE(screen.find("THE CHART CANNOT BE MADE"), std::string::npos) << screen;
        EXPECT_NE(screen.find("the price file " + dir.path() + "TRNDHIST.DAT no longer holds " +
                              "record"),
                  std::string::npos)
            << screen;
        EXPECT_NE(screen.find("PRESS ANY KEY"), std::string::npos) << screen;
    }
}

// A printer whose output fails once it has been given more than `limit` bytes: with 0 at the
// first byte, as a printer file that cannot be opened.
constexpr std::string_view kCrLf = "\r\n";

class FailingSink : public MemorySink {
public:
    explicit FailingSink(size_t limit) : limit_(limit) {}
    std::optional<std::string> failure() const override {
        if (bytes().size() <= limit_) return std::nullopt;
        return "cannot open LPT1.PRN: Read-only file system";
    }

private:
    size_t limit_;
};

// A printer that fails refuses a printed chart before anything is printed, or ends it where it
// failed; the text screen says why until a key is pressed, as for a chart that cannot be made.
// A chart on the screen alone does not use the printer and runs.
TEST_F(ChartStartTest, APrinterThatFailsEndsAPrintedChartWithItsReason) {
    const std::string printed = goodDates("optPrinter");
    const struct {
        const char* what;
        std::string keys;
        size_t limit;
        bool linesPrinted;
    } rows[] = {
        {"cannot be opened", printed, 0, false},
        {"fails while the chart prints", printed, 2000, true},
        {"screen only", goodDates("optScreen"), 0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        test::TestHost host(parseKeyScript(row.keys));
        FailingSink printer(row.limit);
        ProgramOn on(host, printer, dir.path());
        EXPECT_THROW(runMainLoop(on.program), ProgramExit);
        EXPECT_TRUE(host.scriptUsedUp());
        ASSERT_FALSE(host.statusAtWaits.empty());
        const std::string& lastWait = host.statusAtWaits.back();
        EXPECT_EQ(printer.bytes().find(kCrLf) != std::string::npos, row.linesPrinted);
        if (row.keys != printed) {
            EXPECT_NE(lastWait.find(" - page 1 - "), std::string::npos) << lastWait;
            continue;
        }
        EXPECT_EQ(lastWait, "the chart cannot be made - any key: options");
        const std::string screen = screenLine(on.machine);
        EXPECT_NE(screen.find("THE CHART CANNOT BE MADE"), std::string::npos) << screen;
        EXPECT_NE(screen.find("cannot open LPT1.PRN: Read-only file system"), std::string::npos)
            << screen;
    }
}

TEST_F(ChartStartTest, CorrectionRoundsBringTheOptionsFormBackWithoutNestingDeeper) {
    FormKeys options = test::barForm();
    std::string keys =
        kBar + options.press("cmdOK").takeKeys() + test::correctDates("19950103", "19950615");
    // A ninth digit puts the begin date out of range; the dates form takes the good one.
    constexpr int kRounds = 200;
    for (int i = 0; i < kRounds; ++i) {
        afterOptionsOk(options);
        keys += options.focus("txtBEGINDATE").type("9").press("cmdOK").takeKeys() +
                test::correctDates("19950103", "19950615");
    }

    ProbedProgram probed(keys, dir.path());
    EXPECT_TRUE(probed.machine.speaker.history().empty());
    size_t optionsWaits = 0;
    for (const WaitProbe::Wait& wait : probed.host.waits) {
        if (wait.form != "H1DJIM1") continue;
        ++optionsWaits;
        // The options form's display, and no display nested in it.
        ASSERT_EQ(wait.modalDepth, 1) << "at wait " << optionsWaits;
    }
    EXPECT_GT(optionsWaits, static_cast<size_t>(kRounds));
}

// Where no one waits at the menus, the busy-wait loop is counted for the first paced page and
// only then: a printed chart, which never paces, leaves it uncounted.
TEST_F(ChartStartTest, WhereNoOneWaitsTheBusyLoopIsCountedOnlyForAPacedPage) {
    struct Row {
        const char* target;
        bool counted;
    };
    for (const Row& row :
         {Row{"optPrinter", false}, Row{"optScreen", true}, Row{"optBoth", true}}) {
        SCOPED_TRACE(row.target);
        MainLoopMachine machine(goodDates(row.target) + "x");
        machine.program.calibrates = Calibrates::whenPaced;
        machine.manual.ticksPerReading = 1;  // a clock the count can measure on
        start(machine);
        ASSERT_EQ(machine.program.calibration.has_value(), row.counted);
        if (row.counted) {
            EXPECT_GT(machine.program.calibration->loopsPerSecond(), 0);
        }
    }
}

}  // namespace
}  // namespace dji

// The terminal frontend end to end: djichart in a tmux pane, typed at with send-keys, read
// back with capture-pane.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "e2e/interactive_run.h"
#include "pc/font.h"
#include "pc/keyboard.h"
#include "support/form_keys.h"
#include "support/price_fixture.h"
#include "support/temp_dir.h"

namespace dji {
namespace {

using test::commandOutput;
using test::KeyWord;
using test::shellQuoted;
using test::TempDir;
using test::TypedWord;
using test::typedWords;
using test::waitUntil;

constexpr const char* kFirstLine = "THIS SOFTWARE WILL NOT BE ABLE TO DISPLAY ANY CHARTS";
constexpr const char* kSecondLine = "BECAUSE THIS VIDEO SYSTEM IS NOT A VGA SYSTEM";
constexpr const char* kBarChartCaption = " GENERATE BAR CHART ";
// Where the 80 x 25 screen starts in the pane of 100 x 30.
constexpr int kTop = 2;
constexpr int kLeft = 10;

// A tmux server of its own, with one detached session of 100 x 30 running `command`.
class TmuxPane {
public:
    TmuxPane(const TempDir& dir, const std::string& command)
        : tmux_("env -u TMUX tmux -S " + shellQuoted((dir / "tmux.socket").string())) {
        commandOutput(tmux_ + " -f /dev/null new-session -d -x 100 -y 30 " + shellQuoted(command));
    }
    ~TmuxPane() { commandOutput(tmux_ + " kill-server 2>/dev/null"); }
    TmuxPane(const TmuxPane&) = delete;
    TmuxPane& operator=(const TmuxPane&) = delete;

    std::string screen() const { return commandOutput(tmux_ + " capture-pane -p -N"); }
    // The same with the colours and attributes as SGR sequences.
    std::string screenWithLooks() const { return commandOutput(tmux_ + " capture-pane -p -N -e"); }
    std::string title() const { return format("#{pane_title}"); }
    bool alternateScreen() const { return format("#{alternate_on}") == "1"; }
    // The modes a program sets that are on: the alternate screen, the keypad's and the cursor
    // keys' application modes, the mouse reports.
    std::string modesOn() const {
        std::string on;
        for (const char* mode : {"alternate_on", "keypad_flag", "keypad_cursor_flag",
                                 "mouse_standard_flag", "mouse_button_flag", "mouse_any_flag"}) {
            if (format("#{" + std::string(mode) + "}") == "1") {
                on += std::string(on.empty() ? "" : " ") + mode;
            }
        }
        return on;
    }
    int panePid() const { return std::atoi(format("#{pane_pid}").c_str()); }
    // `keys` in tmux's names ("Tab", "BTab", "Enter", "C-c").
    void sendKeys(const std::string& keys) const { commandOutput(tmux_ + " send-keys " + keys); }
    // A key script typed: its named keys by tmux's names, each run of other characters as
    // text (as tmux sends a word that names no key).
    void type(const std::string& script) const {
        static constexpr KeyWord kNames[] = {
            {Key::character(kTab), "Tab"},           {Key::extended(ExtKey::BackTab), "BTab"},
            {Key::character(kEnter), "Enter"},       {Key::extended(ExtKey::Up), "Up"},
            {Key::extended(ExtKey::Down), "Down"},   {Key::extended(ExtKey::Left), "Left"},
            {Key::extended(ExtKey::Right), "Right"}, {Key::character(' '), "Space"},
        };
        const std::optional<std::vector<TypedWord>> words = typedWords(script, kNames);
        ASSERT_TRUE(words) << "a key without a tmux name in " << script;
        std::string keys;
        for (const TypedWord& word : *words) {
            keys += " " + (word.text ? shellQuoted(word.word) : word.word);
        }
        sendKeys(keys);
    }
    // Bytes as the terminal would send them, such as a mouse report.
    void sendBytes(const std::string& bytes) const {
        commandOutput(tmux_ + " send-keys -l " + shellQuoted(bytes));
    }

private:
    std::string format(const std::string& text) const {
        std::string out = commandOutput(tmux_ + " display-message -p " + shellQuoted(text));
        return out.substr(0, out.find('\n'));
    }
    std::string tmux_;
};

// The line `row` (from 0) of a captured screen, as wide as the pane.
std::string paneRow(const std::string& screen, int row) {
    std::istringstream in(screen);
    std::string text;
    for (int i = 0; i <= row && std::getline(in, text); ++i) {
    }
    return text;
}

// The same without the blanks at its end.
std::string line(const std::string& screen, int row) {
    const std::string text = paneRow(screen, row);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The column (from 0) at which `text` starts in line `row`, counted in characters of the
// UTF-8 capture; -1 when the line does not hold it.
int columnOf(const std::string& screen, int row, const std::string& text) {
    const std::string found = paneRow(screen, row);
    const size_t at = found.find(text);
    if (at == std::string::npos) {
        return -1;
    }
    int column = 0;
    for (size_t i = 0; i < at; ++i) {
        column += (static_cast<unsigned char>(found[i]) & 0xC0) != 0x80;  // not a continuation
    }
    return column;
}

// One cell of a captured screen with its look, as tmux gives it in SGR sequences: colour
// numbers (-1 the default), bold and dim.
struct ShownCell {
    std::string ch;
    int foreground = -1;
    int background = -1;
    bool bold = false;
    bool dim = false;
};

// The cells of line `row` of a capture with looks (capture-pane -e).
std::vector<ShownCell> shownCells(const std::string& screen, int row) {
    const std::string text = paneRow(screen, row);
    std::vector<ShownCell> cells;
    ShownCell look;
    for (size_t at = 0; at < text.size();) {
        if (text.compare(at, 2, "\x1b[") == 0) {
            const size_t end = text.find('m', at);
            std::vector<int> values;
            std::istringstream params(text.substr(at + 2, end - at - 2));
            for (std::string value; std::getline(params, value, ';');) {
                values.push_back(value.empty() ? 0 : std::atoi(value.c_str()));
            }
            for (size_t i = 0; i < values.size(); ++i) {
                const int v = values[i];
                if (v == 0) look = ShownCell{};
                if (v == 1) look.bold = true;
                if (v == 2) look.dim = true;
                if (v >= 30 && v <= 37) look.foreground = v - 30;
                if (v >= 40 && v <= 47) look.background = v - 40;
                if ((v == 38 || v == 48) && i + 2 < values.size() && values[i + 1] == 5) {
                    (v == 38 ? look.foreground : look.background) = values[i + 2];
                    i += 2;
                }
            }
            at = end + 1;
            continue;
        }
        size_t length = 1;
        while (at + length < text.size() &&
               (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80) {
            ++length;
        }
        ShownCell cell = look;
        cell.ch = text.substr(at, length);
        cells.push_back(cell);
        at += length;
    }
    return cells;
}

// The process whose parent is `parent`, or 0.
pid_t childOf(pid_t parent) {
    DIR* proc = opendir("/proc");
    pid_t found = 0;
    while (dirent* entry = proc != nullptr ? readdir(proc) : nullptr) {
        if (std::string(entry->d_name).find_first_not_of("0123456789") != std::string::npos) {
            continue;  // not a process
        }
        if (test::parentOf(std::atoi(entry->d_name)) == parent) {
            found = std::atoi(entry->d_name);
        }
    }
    if (proc != nullptr) {
        closedir(proc);
    }
    return found;
}

// djichart with `options` and the variables `environment` ("TERM=screen") in a pane, in the
// folder of the run (with the weekdays from `firstDay` to the end of January 1996), printing
// to `printer`, started from a shell that says "before-djichart" first and reports
// djichart's exit status after it. The shell survives Ctrl+C and Ctrl+\ (its traps are reset
// for djichart) to report the status, and djichart leaves no core file.
struct TerminalRun {
    explicit TerminalRun(const std::string& options, const std::string& environment = "",
                         const std::string& frontend = "--frontend=terminal",
                         const std::string& printer = "out.prn", int32_t firstDay = 19960102) {
        test::writePriceFile(dir.path(), kDailyFileName,
                             test::dailyRecords(test::weekdayDates(firstDay, 19960131)));
        const std::string command =
            "cd " + shellQuoted(dir.path()) +
            "; trap : INT QUIT; ulimit -c 0; echo before-djichart; LANG=C.UTF-8 " + environment +
            " " + shellQuoted(DJICHART_BINARY) + " " + frontend + " " + options +
            " --data-dir=. --lpt1=" + shellQuoted(printer) +
            " 2>err.txt; echo exit status $?; sleep 30";
        pane = std::make_unique<TmuxPane>(dir, command);
    }

    // Waits until the pane shows `text`; `screen` holds the last capture.
    bool shows(const std::string& text) {
        return waitUntil([&] {
            screen = pane->screen();
            return screen.find(text) != std::string::npos;
        });
    }

    std::string errors() const { return test::readFile(dir / "err.txt"); }

    TempDir dir;
    std::unique_ptr<TmuxPane> pane;
    std::string screen;
};

// Starts `run` and waits until it shows `text`; the reason to skip the test when the
// terminal frontend is not built in.
std::optional<std::string> startShowing(TerminalRun& run, const std::string& text) {
    const bool shown = waitUntil([&] {
        run.screen = run.pane->screen();
        return run.screen.find(text) != std::string::npos ||
               run.screen.find("exit status") != std::string::npos;
    });
    if (run.errors().find("not built into this version") != std::string::npos) {
        return run.errors();
    }
    EXPECT_TRUE(shown && run.screen.find(text) != std::string::npos) << run.screen;
    return std::nullopt;
}

// The terminal's end-to-end tests run in tmux.
class TerminalFrontend : public testing::Test {
protected:
    void SetUp() override {
        if (!test::onPath("tmux")) {
            GTEST_SKIP() << "tmux is not installed";
        }
    }
};

TEST_F(TerminalFrontend, ShowsTheMenuTakesKeysAndGivesTheTerminalBackOnASignal) {
    struct Case {
        const char* name;
        int signal;
        const char* keys;  // typed at the keyboard, else kill(2)
    };
    // SIGABRT stands for the signals that end the program at once, which a sanitizer leaves
    // to their default action.
    const Case cases[] = {{"SIGTERM", SIGTERM, nullptr},
                          {"Ctrl+C", SIGINT, "C-c"},
                          {"Ctrl+\\", SIGQUIT, "'C-\\'"},
                          {"SIGABRT", SIGABRT, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TerminalRun run("--no-vga");
        if (const std::optional<std::string> skip = startShowing(run, kSecondLine)) {
            GTEST_SKIP() << *skip;
        }
        // The text screen centred in the pane of 100 x 30, on the alternate screen.
        EXPECT_EQ(columnOf(run.screen, kTop + 3, kFirstLine), kLeft) << run.screen;
        EXPECT_EQ(columnOf(run.screen, kTop + 5, kSecondLine), kLeft) << run.screen;
        EXPECT_EQ(line(run.screen, kTop - 1), "") << run.screen;
        EXPECT_TRUE(run.pane->alternateScreen());

        // The key is taken: calibration follows, then the main menu, its focus on Exit.
        // A screen is drawn from the top down: wait for its lowest line.
        run.pane->sendKeys("Space");
        ASSERT_TRUE(run.shows("► Exit ◄")) << run.screen;
        EXPECT_EQ(run.screen.find(kFirstLine), std::string::npos) << run.screen;
        EXPECT_EQ(columnOf(run.screen, kTop + 5, kBarChartCaption), kLeft + 30) << run.screen;
        EXPECT_EQ(columnOf(run.screen, kTop + 10, "GENERATE POINT AND FIGURE CHART"), kLeft + 24)
            << run.screen;
        EXPECT_EQ(columnOf(run.screen, kTop + 18, "► Exit ◄"), kLeft + 57) << run.screen;
        EXPECT_TRUE(run.pane->alternateScreen());

        // The bar chart's options from the menu, and Back.
        run.pane->type(test::barChart());
        EXPECT_TRUE(run.shows("(•) BAR Day")) << run.screen;
        EXPECT_EQ(columnOf(run.screen, kTop + 4, "(•) Screen"), kLeft + 16) << run.screen;
        EXPECT_EQ(columnOf(run.screen, kTop + 16, "(•) BAR Day"), kLeft + 48) << run.screen;
        run.pane->type(test::barForm().press("cmdBack").keys());
        EXPECT_TRUE(run.shows("► Exit ◄")) << run.screen;
        EXPECT_EQ(columnOf(run.screen, kTop + 5, kBarChartCaption), kLeft + 30) << run.screen;

        if (c.keys != nullptr) {
            run.pane->sendKeys(c.keys);
        } else {
            const pid_t djichart = childOf(run.pane->panePid());
            ASSERT_GT(djichart, 0);
            kill(djichart, c.signal);
        }
        EXPECT_TRUE(run.shows("exit status " + std::to_string(128 + c.signal))) << run.screen;
        // The shell's own screen is back, as it was before, and the terminal's modes.
        EXPECT_EQ(run.pane->modesOn(), "");
        EXPECT_EQ(line(run.screen, 0), "before-djichart") << run.screen;
        EXPECT_EQ(run.screen.find("GENERATE"), std::string::npos) << run.screen;
        EXPECT_EQ(run.errors(), "");
    }
}

// A printer command that stops reading holds up only the printing: the chart waits for it
// and the title says so after a while, Escape abandons the chart, Ctrl+C ends the program
// with the terminal given back, and what the printer did not take is said.
TEST_F(TerminalFrontend, APrinterThatTakesNothingHoldsUpOnlyThePrinting) {
    // Daily bars from 1930, printed: more than the printer may fall behind by.
    TerminalRun run("", "", "--frontend=terminal", "|sleep 1000", 19300102);
    if (const std::optional<std::string> skip = startShowing(run, "► Exit ◄")) {
        GTEST_SKIP() << *skip;
    }
    FormKeys printed = test::barForm();
    printed.choose("optPrinter").focus("txtBEGINDATE").type("19300103");
    run.pane->type(test::barChart() +
                   printed.focus("txtENDDATE").type("19960131").press("cmdOK").keys());
    EXPECT_TRUE(test::waitUntil([&] {
        return run.pane->title().ends_with(" - printing - the printer is not taking data");
    })) << run.pane->title();
    run.pane->sendKeys("Escape");
    EXPECT_TRUE(test::waitUntil([&] {
        return run.pane->title().starts_with("djichart - chart abandoned: ");
    })) << run.pane->title();
    run.pane->sendKeys("C-c");
    EXPECT_TRUE(run.shows("exit status 130")) << run.screen;
    EXPECT_FALSE(run.pane->alternateScreen());
    EXPECT_TRUE(std::regex_match(run.errors(),
                                 std::regex("djichart: printer output was lost: the printer is "
                                            "not taking data, [1-9][0-9]* bytes not sent\n")))
        << run.errors();
}

// A terminal that cannot show the screen is said, with its name, before anything is drawn
// or asked of it; without --frontend it is one that cannot run.
TEST_F(TerminalFrontend, ATerminalThatCannotShowTheScreenIsSaidAndEndsWithStatusOne) {
    struct Case {
        const char* term;
        const char* why;
    };
    const Case cases[] = {{"dumb", "it cannot place the cursor"},
                          {"no-such-terminal", "terminfo does not describe it"}};
    for (const Case& c : cases) {
        for (const bool named : {true, false}) {
            SCOPED_TRACE(c.term + std::string(named ? " --frontend=terminal" : " automatic"));
            // No display, so that the automatic choice does not try the window.
            TerminalRun run("", std::string("DISPLAY= WAYLAND_DISPLAY= TERM=") + c.term,
                            named ? "--frontend=terminal" : "");
            if (const std::optional<std::string> skip = startShowing(run, "exit status 1")) {
                GTEST_SKIP() << *skip;
            }
            const std::string reason =
                std::string("this terminal cannot show djichart (TERM=") + c.term + "): " + c.why;
            const std::string said =
                named ? reason
                      : "no frontend can run here (window: no display; terminal: " + reason +
                            "); run headless with --keys=FILE";
            EXPECT_EQ(run.errors(), "djichart: " + said + "\n");
            EXPECT_EQ(line(run.screen, 0), "before-djichart") << run.screen;
            EXPECT_EQ(line(run.screen, 1), "exit status 1") << run.screen;
            EXPECT_EQ(run.pane->modesOn(), "");
        }
    }
}

// The rows of the 80 x 25 screen on which a graphics page's price labels fall: the page's
// text rows 2, 5, ... 29 of 16 pixels at 19.2 pixels a terminal row. Prices of January 1996
// have three digits.
constexpr int kLabelRows[] = {1, 3, 6, 8, 11, 13, 16, 18, 21, 23};

// The keys from the main menu to a daily bar chart of January 1996 on the screen.
const std::string kToDailyChart =
    test::barChart() + test::barEntries("19960103", "19960131").keys();

TEST_F(TerminalFrontend, AChartPageWithoutSixelShowsItsTextAsCharactersAndItsGridAsDots) {
    struct Case {
        const char* pixels;
        std::vector<std::string> shown;  // characters the bars are drawn with, at least one
        std::vector<std::string> absent;
    };
    std::vector<std::string> braille;
    for (char32_t dots = U'\u2801'; dots <= U'\u28FF'; ++dots) {
        appendUtf8(braille.emplace_back(), dots);
    }
    const std::vector<std::string> halves = {"▀", "▄"};
    const std::vector<std::string> quadrants = {"▘", "▝", "▖", "▗", "▐", "▚",
                                                "▞", "▛", "▜", "▙", "▟"};
    const Case cases[] = {
        {"half", halves, braille},
        {"quadrant", quadrants, braille},
        {"braille", braille, halves},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixels);
        TerminalRun run("", std::string("DJICHART_TERMINAL_PIXELS=") + c.pixels);
        if (const std::optional<std::string> skip = startShowing(run, "► Exit ◄")) {
            GTEST_SKIP() << *skip;
        }
        run.pane->type(kToDailyChart);
        ASSERT_TRUE(run.shows("▌19960103")) << run.screen;
        // The title, the labels and the dates as text where the page shows them.
        EXPECT_EQ(
            columnOf(run.screen, kTop, "DAILY BAR CHART OF DJI--HIGH LOW CLOSE USED--EACH PIXEL="),
            kLeft + 5)
            << run.screen;
        for (const int row : kLabelRows) {
            const std::string label = paneRow(run.screen, kTop + row).substr(kLeft, 3);
            EXPECT_TRUE(std::ranges::all_of(label, [](char ch) { return std::isdigit(ch) != 0; }))
                << row << ": " << label << "\n"
                << run.screen;
        }
        EXPECT_EQ(columnOf(run.screen, kTop + 24, "▌19960103"), kLeft + 5) << run.screen;
        // The grid's first line, on the row of the top label, in dots.
        EXPECT_GT(columnOf(run.screen, kTop + 1, "··········"), kLeft + 4) << run.screen;
        const auto holds = [&](const std::string& ch) {
            return run.screen.find(ch) != std::string::npos;
        };
        EXPECT_TRUE(std::ranges::any_of(c.shown, holds)) << run.screen;
        EXPECT_TRUE(std::ranges::none_of(c.absent, holds)) << run.screen;
        EXPECT_EQ(run.errors(), "");
    }
}

TEST_F(TerminalFrontend, OnEightColoursFramesAndShadowsShow) {
    struct Case {
        const char* term;
        ShownCell frame;   // the top left corner of the options form's first frame
        ShownCell shadow;  // the shadow right of its labels
    };
    const Case cases[] = {
        // Black on dark grey and black on black: dim white on black, and a dim light shade.
        {"screen", {"┌", 7, 0, false, true}, {"░", 7, 0, false, true}},
        // As they are: grey 240 is the cube's nearest to dark grey.
        {"screen-256color", {"┌", 16, 240}, {" ", 16, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        TerminalRun run("", std::string("TERM=") + c.term);
        if (const std::optional<std::string> skip = startShowing(run, "► Exit ◄")) {
            GTEST_SKIP() << *skip;
        }
        run.pane->type(test::barChart());
        ASSERT_TRUE(run.shows("(•) BAR Day")) << run.screen;
        const std::string looks = run.pane->screenWithLooks();
        for (const auto& [name, want, row, col] :
             {std::tuple{"frame", c.frame, 0, 1}, std::tuple{"shadow", c.shadow, 2, 12}}) {
            const std::vector<ShownCell> cells = shownCells(looks, kTop + row);
            ASSERT_GT(cells.size(), static_cast<size_t>(kLeft + col)) << looks;
            const ShownCell& got = cells[kLeft + col];
            EXPECT_EQ(got.ch, want.ch) << name;
            EXPECT_EQ(got.foreground, want.foreground) << name;
            EXPECT_EQ(got.background, want.background) << name;
            EXPECT_EQ(got.bold, want.bold) << name;
            EXPECT_EQ(got.dim, want.dim) << name;
        }
    }
}

TEST_F(TerminalFrontend, AClickOnTheMenuPressesItsButton) {
    struct Case {
        const char* term;
        std::string press;  // the terminal's report of a left press on (46, 8), from 1
    };
    const Case cases[] = {
        {"xterm-256color", "\x1b[<0;46;8M\x1b[<0;46;8m"},  // SGR, mode 1006
        {"screen", "\x1b[M N(\x1b[M#N("},                  // the X10 bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        TerminalRun run("", std::string("TERM=") + c.term);
        if (const std::optional<std::string> skip = startShowing(run, "► Exit ◄")) {
            GTEST_SKIP() << *skip;
        }
        // Row 5, column 35 of the screen: the button "GENERATE BAR CHART".
        run.pane->sendBytes(c.press);
        EXPECT_TRUE(run.shows("(•) BAR Day")) << run.screen;
        EXPECT_EQ(run.errors(), "");
    }
}

TEST_F(TerminalFrontend, TheTitleSaysWhatTheProgramDoesAndIsGivenBack) {
    struct Case {
        const char* term;
        bool titled;
    };
    // Not the Linux console for the terminal without a title: its description has curses
    // load gpm for the mouse, whose leak a sanitized build would report.
    const Case cases[] = {{"screen", true}, {"vt220", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        TerminalRun run("", std::string("TERM=") + c.term);
        if (const std::optional<std::string> skip = startShowing(run, "► Exit ◄")) {
            GTEST_SKIP() << *skip;
        }
        EXPECT_EQ(run.pane->title().starts_with("djichart"), c.titled) << run.pane->title();
        run.pane->sendKeys("Enter");  // Exit
        ASSERT_TRUE(run.shows("exit status 0")) << run.screen;
        EXPECT_FALSE(run.pane->title().starts_with("djichart")) << run.pane->title();
    }
}

TEST_F(TerminalFrontend, FTwelveSavesTheScreenAndFOneShowsTheKeysNeitherReachingTheProgram) {
    struct Case {
        const char* term;
        bool titled;  // the screenshot is said in the title, else below the screen
    };
    const Case cases[] = {{"screen", true}, {"vt220", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        TerminalRun run("--no-vga", std::string("TERM=") + c.term);
        if (const std::optional<std::string> skip = startShowing(run, kSecondLine)) {
            GTEST_SKIP() << *skip;
        }
        run.pane->sendKeys("Space");
        ASSERT_TRUE(run.shows("► Exit ◄")) << run.screen;

        // The keys over the screen; Enter closes them without pressing Exit.
        run.pane->sendKeys("F1");
        ASSERT_TRUE(run.shows("F12")) << run.screen;
        EXPECT_NE(run.screen.find("Tab, Shift+Tab"), std::string::npos) << run.screen;
        run.pane->sendKeys("Enter");
        EXPECT_TRUE(waitUntil([&] {
            run.screen = run.pane->screen();
            return run.screen.find("F12") == std::string::npos;
        })) << run.screen;
        EXPECT_EQ(columnOf(run.screen, kTop + 18, "► Exit ◄"), kLeft + 57) << run.screen;

        // The main menu as the headless frontend saves it, and where it went.
        run.pane->sendKeys("F12");
        std::filesystem::path saved;
        EXPECT_TRUE(waitUntil([&] {
            saved = test::savedScreenshot(run.dir.path());
            run.screen = run.pane->screen();
            const std::string said = c.titled ? run.pane->title() : run.screen;
            return !saved.empty() && said.find("saved") != std::string::npos;
        })) << run.screen;
        const std::string name = saved.filename().string();
        EXPECT_EQ(name.size(), std::string("djichart-YYYYMMDD-HHMMSS.png").size()) << name;
        if (c.titled) {
            EXPECT_EQ(run.pane->title(), "djichart - saved " + name);
        } else {
            EXPECT_EQ(columnOf(run.screen, kTop + 25, "saved " + name), kLeft) << run.screen;
        }
        const std::filesystem::path shots = run.dir / "headless";
        test::writeFile(run.dir / "menu.keys", "{Space}");
        const test::Outcome headless = test::runDjichart(
            run.dir,
            {"--keys=menu.keys", "--screens=headless", "--no-vga", "--data-dir=.", "--lpt1=h.prn"});
        ASSERT_EQ(headless.status, 0) << headless.err;
        EXPECT_EQ(test::readFile(saved), test::readFile(shots / "0002.png"));

        // The next key is the program's: Exit.
        run.pane->sendKeys("Enter");
        EXPECT_TRUE(run.shows("exit status 0")) << run.screen;
        EXPECT_EQ(run.errors(), "");
    }
}

}  // namespace
}  // namespace dji

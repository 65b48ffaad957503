// The terminal frontend end to end: djichart in a tmux pane, typed at with send-keys, read
// back with capture-pane.
#include <dirent.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include <string_view>
#include <thread>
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
// The size of a pane in cells; most tests run in one of 100 x 30, where the 80 x 25 screen
// starts at (kTop, kLeft).
struct PaneSize {
    int cols = 100;
    int lines = 30;
};
constexpr int kTop = 2;
constexpr int kLeft = 10;

// A tmux server of its own, with one detached session of `size` running `command`.
class TmuxPane {
public:
    TmuxPane(const TempDir& dir, const std::string& command, PaneSize size)
        : tmux_("env -u TMUX tmux -S " + shellQuoted((dir / "tmux.socket").string())) {
        commandOutput(tmux_ + " -f /dev/null new-session -d -x " + std::to_string(size.cols) +
                      " -y " + std::to_string(size.lines) + " " + shellQuoted(command));
    }
    ~TmuxPane() { commandOutput(tmux_ + " kill-server 2>/dev/null"); }
    TmuxPane(const TmuxPane&) = delete;
    TmuxPane& operator=(const TmuxPane&) = delete;

    std::string screen() const { return commandOutput(tmux_ + " capture-pane -p -N"); }
    void resize(PaneSize size) const {
        commandOutput(tmux_ + " resize-window -x " + std::to_string(size.cols) + " -y " +
                      std::to_string(size.lines));
    }
    // The same with the colours and attributes as SGR sequences.
    std::string screenWithLooks() const { return commandOutput(tmux_ + " capture-pane -p -N -e"); }
    std::string title() const { return format("#{pane_title}"); }
    // Sets the title as a shell's prompt may.
    void setTitle(const std::string& title) const {
        commandOutput(tmux_ + " select-pane -T " + shellQuoted(title));
    }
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

// djichart with `options` and the variables `environment` ("TERM=screen") in a pane of
// `size`, in the folder of the run (with the weekdays from `firstDay` to the end of January
// 1996), printing to `printer`, started from a shell that says "before-djichart" first and
// reports djichart's exit status after it. The shell survives Ctrl+C and Ctrl+\ (its traps
// are reset for djichart) to report the status, and djichart leaves no core file.
struct TerminalRun {
    explicit TerminalRun(const std::string& options, const std::string& environment = "",
                         const std::string& frontend = "--frontend=terminal",
                         const std::string& printer = "out.prn", int32_t firstDay = 19960102,
                         PaneSize size = {}) {
        test::writePriceFile(dir.path(), kDailyFileName,
                             test::dailyRecords(test::weekdayDates(firstDay, 19960131)));
        const std::string command =
            "cd " + shellQuoted(dir.path()) +
            "; trap : INT QUIT; ulimit -c 0; echo before-djichart; LANG=C.UTF-8 " + environment +
            " " + shellQuoted(DJICHART_BINARY) + " " + frontend + " " + options +
            " --data-dir=. --lpt1=" + shellQuoted(printer) +
            " 2>err.txt; echo exit status $?; sleep 30";
        pane = std::make_unique<TmuxPane>(dir, command, size);
    }
    TerminalRun(PaneSize size, const std::string& environment)
        : TerminalRun("", environment, "--frontend=terminal", "out.prn", 19960102, size) {}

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

// The keys from the main menu to a daily bar chart of January 1996 on the screen.
const std::string kToDailyChart =
    test::barChart() + test::barEntries("19960103", "19960131").keys();

// The cell row of a page in `rows` rows on which the page's text row `row` (of 16 pixels
// from 0) shows: the one that covers its middle.
int pageLine(int row, int rows) { return (row * 16 + 8) * rows / 480; }

// The width of `text` in cells: its characters in UTF-8.
int cellsOf(const std::string& text) {
    return static_cast<int>(std::ranges::count_if(
        text, [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; }));
}

TEST_F(TerminalFrontend, AChartPageWithoutSixelFillsTheTerminalWithTextAndDottedGrid) {
    std::vector<std::string> braille;
    for (char32_t dots = U'\u2801'; dots <= U'\u28FF'; ++dots) {
        appendUtf8(braille.emplace_back(), dots);
    }
    const std::vector<std::string> halves = {"▀", "▄"};
    const std::vector<std::string> quadrants = {"▘", "▝", "▖", "▗", "▐", "▚",
                                                "▞", "▛", "▜", "▙", "▟"};
    struct Case {
        const char* pixels;
        PaneSize pane;
        int top, left, rows, cols;       // where the page stands: 4:3 in cells twice as tall
        std::vector<std::string> shown;  // characters the bars are drawn with, at least one
        std::vector<std::string> absent;
        bool solid;  // the bars fill some cells, which show as blanks in their colour
    };
    const Case cases[] = {
        {"half", {200, 60}, 0, 20, 60, 160, halves, braille, true},
        {"", {200, 60}, 0, 20, 60, 160, quadrants, braille, true},       // the default in tmux
        {"braille", {200, 60}, 0, 20, 60, 160, braille, halves, false},  // dots throughout
        {"quadrant", {80, 24}, 0, 0, 24, 80, quadrants, braille, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pixels) + " at " + std::to_string(c.pane.cols) + " x " +
                     std::to_string(c.pane.lines));
        TerminalRun run(c.pane, std::string("DJICHART_TERMINAL_PIXELS=") + c.pixels);
        if (const std::optional<std::string> skip = startShowing(run, "► Exit ◄")) {
            GTEST_SKIP() << *skip;
        }
        run.pane->type(kToDailyChart);
        // The whole page: the title says it waits, the page's last date is shown.
        ASSERT_TRUE(waitUntil([&] {
            return run.pane->title().find("any key") != std::string::npos;
        })) << run.pane->title();
        ASSERT_TRUE(run.shows("19960131")) << run.screen;
        // The title, the labels and the dates as text where the page shows them: its
        // columns of 8 pixels at c.cols / 80 cells each.
        const int textCol = c.left + 5 * c.cols / 80;
        EXPECT_EQ(columnOf(run.screen, c.top + pageLine(0, c.rows),
                           "DAILY BAR CHART OF DJI--HIGH LOW CLOSE USED--EACH PIXEL="),
                  textCol)
            << run.screen;
        // Prices of January 1996 have three digits, on the page's text rows 1, 4, ... 28.
        for (int row = 1; row < 30; row += 3) {
            const std::string label =
                paneRow(run.screen, c.top + pageLine(row, c.rows)).substr(c.left, 3);
            EXPECT_TRUE(std::ranges::all_of(label, [](char ch) { return std::isdigit(ch) != 0; }))
                << row << ": " << label << "\n"
                << run.screen;
        }
        EXPECT_EQ(columnOf(run.screen, c.top + pageLine(29, c.rows), "▌19960103"), textCol)
            << run.screen;
        // The grid's first line, on the row of the top label, in dots.
        EXPECT_GT(columnOf(run.screen, c.top + pageLine(1, c.rows), "··········"), c.left + 4)
            << run.screen;
        // Nothing beside the page.
        for (int row = 0; row < c.pane.lines; ++row) {
            const std::string shown = line(run.screen, row);
            EXPECT_GE(shown.find_first_not_of(' '), static_cast<size_t>(c.left)) << row;
            EXPECT_LE(cellsOf(shown), c.left + c.cols) << row;
        }
        const auto holds = [&](const std::string& ch) {
            return run.screen.find(ch) != std::string::npos;
        };
        EXPECT_TRUE(std::ranges::any_of(c.shown, holds)) << run.screen;
        EXPECT_TRUE(std::ranges::none_of(c.absent, holds)) << run.screen;
        const std::string looks = run.pane->screenWithLooks();
        const int page = shownCells(looks, c.top)[static_cast<size_t>(c.left)].background;
        int solid = 0;
        for (int row = c.top; row < c.top + c.rows; ++row) {
            const std::vector<ShownCell> cells = shownCells(looks, row);
            ASSERT_GE(cells.size(), static_cast<size_t>(c.left + c.cols)) << looks;
            for (int col = c.left; col < c.left + c.cols; ++col) {
                const ShownCell& cell = cells[static_cast<size_t>(col)];
                solid += cell.ch == " " && cell.background != page;
            }
        }
        EXPECT_EQ(solid > 0, c.solid) << solid << "\n" << run.screen;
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

// 80 x 24, the size most terminals open at, shows the forms with one row folded away: one that
// shows least, so that every row that holds something is there.
TEST_F(TerminalFrontend, AtEightyByTwentyFourTheFormsFoldARowThatShowsNothing) {
    TerminalRun run(PaneSize{80, 23}, "");
    if (const std::optional<std::string> skip = startShowing(run, "Make it larger")) {
        GTEST_SKIP() << *skip;
    }
    EXPECT_EQ(line(run.screen, 0), "djichart needs a terminal of 80 x 24;") << run.screen;
    EXPECT_EQ(line(run.screen, 1), "this one is 80 x 23.") << run.screen;
    run.pane->resize({80, 24});
    // The main menu as on 25 lines, less its empty last row.
    ASSERT_TRUE(run.shows("► Exit ◄")) << run.screen;
    EXPECT_EQ(columnOf(run.screen, 5, kBarChartCaption), 30) << run.screen;
    EXPECT_EQ(columnOf(run.screen, 18, "► Exit ◄"), 57) << run.screen;
    // The options form: row 23, the sides of its lower boxes, gives way to their bottoms.
    run.pane->type(test::barChart());
    ASSERT_TRUE(run.shows("(•) BAR Day")) << run.screen;
    EXPECT_EQ(columnOf(run.screen, 0, "WHERE TO  ──┐"), 18) << run.screen;
    EXPECT_EQ(columnOf(run.screen, 16, "(•) BAR Day"), 48) << run.screen;
    EXPECT_EQ(columnOf(run.screen, 21, "(•)  30"), 65) << run.screen;
    EXPECT_EQ(line(run.screen, 22),
              "                │             │ │             │ │              │ │             │")
        << run.screen;
    EXPECT_EQ(line(run.screen, 23),
              "                └─────────────┘ └─────────────┘ └──────────────┘ └─────────────┘")
        << run.screen;
    EXPECT_EQ(run.errors(), "");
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
        if (c.titled) {
            // Stopped as by Ctrl+Z, the shell sets its own title, and continued as by `fg`:
            // the title is set again. (SIGSTOP: the pane's shell has no job control, and the
            // kernel drops a SIGTSTP to its orphaned process group.)
            const std::string title = run.pane->title();
            const pid_t djichart = childOf(run.pane->panePid());
            ASSERT_GT(djichart, 0);
            kill(djichart, SIGSTOP);
            EXPECT_TRUE(waitUntil([&] {
                const std::optional<test::ProcessStat> stat = test::statOf(djichart);
                return stat && stat->state == 'T';
            }));
            run.pane->setTitle("shell");
            kill(djichart, SIGCONT);
            EXPECT_TRUE(waitUntil([&] { return run.pane->title() == title; })) << run.pane->title();
        }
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

        // The main menu as the headless frontend saves it, and where it went, with the whole
        // path; after a few seconds the program's words are back, with their hint of the next
        // key.
        const std::string title = run.pane->title();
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
        const std::string said =
            "screenshot saved as " + std::filesystem::canonical(saved).string();
        if (c.titled) {
            EXPECT_EQ(run.pane->title(), "djichart - " + said);
        } else {
            EXPECT_EQ(columnOf(run.screen, kTop + 25, said), kLeft) << run.screen;
        }
        EXPECT_TRUE(waitUntil([&] {
            run.screen = run.pane->screen();
            return run.pane->title() == title && line(run.screen, kTop + 25).empty();
        })) << run.pane->title()
            << "\n"
            << run.screen;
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

// At a page of a chart, PgUp and PgDn page back and on through the pages already shown of it,
// said in the title; any other key shows the newest page again and goes to the program, which
// takes it as the page's key.
TEST_F(TerminalFrontend, PagesBackThroughTheChartsPagesShownAndAnyOtherKeyGoesOn) {
    // Daily bars of two years: two pages.
    TerminalRun run("", "TERM=screen", "--frontend=terminal", "out.prn", 19940103);
    if (const std::optional<std::string> skip = startShowing(run, "► Exit ◄")) {
        GTEST_SKIP() << *skip;
    }
    run.pane->type(test::barChart() + test::barEntries("19940104", "19960131").keys());
    ASSERT_TRUE(run.shows("▌19940104")) << run.screen;
    // The page waited on, once the title says so and the screen has stopped changing: the
    // title is set just before the page is drawn the last time.
    const auto settled = [&](const std::string& title) {
        std::string before;
        int same = 0;
        return waitUntil([&] {
            run.screen = run.pane->screen();
            same = run.screen == before ? same + 1 : 0;
            before = run.screen;
            return run.pane->title() == title && same >= 10;
        });
    };
    const std::string firstStatus =
        "djichart - Daily bar chart - page 1 - any key: next page, "
        "Esc: options";
    ASSERT_TRUE(settled(firstStatus)) << run.pane->title();
    const std::string first = run.screen;
    run.pane->sendKeys("Enter");
    const std::string lastStatus =
        "djichart - Daily bar chart - page 2 - last page - any key: "
        "options";
    ASSERT_TRUE(settled(lastStatus)) << run.pane->title();
    const std::string last = run.screen;
    ASSERT_EQ(last.find("▌19940104"), std::string::npos) << last;

    const std::string back = "djichart - page 1 of 2 shown - any key returns";
    const std::pair<const char*, std::string> steps[] = {
        {"PPage", back},       {"PPage", back},  // no page before the first
        {"NPage", lastStatus}, {"NPage", lastStatus}, {"PPage", back},
    };
    for (const auto& [key, title] : steps) {
        SCOPED_TRACE(key + (" to " + title));
        run.pane->sendKeys(key);
        const std::string& page = title == back ? first : last;
        EXPECT_TRUE(waitUntil([&] {
            run.screen = run.pane->screen();
            return run.pane->title() == title && run.screen == page;
        })) << run.pane->title()
            << "\n"
            << run.screen;
    }
    // Enter on the first page: the last one again, whose key it is, so the chart ends.
    run.pane->sendKeys("Enter");
    EXPECT_TRUE(run.shows("(•) BAR Day")) << run.screen;
    EXPECT_EQ(run.errors(), "");
}

// djichart in a terminal of its own, on a pseudo-terminal, that answers the queries at start
// and types Enter in the same write: the answers end the wait for them without reaching the
// program, and the key after them reaches it, at the main menu as Exit (taken before the menu
// is drawn, as curses leaves the drawing to a key that is waiting).
TEST(TerminalAnswers, AKeyTypedRightAfterThemGoesToTheProgram) {
    const TempDir dir;
    test::writeSmallDailyFile(dir.path());
    const std::string dataDir = "--data-dir=" + dir.path();
    const std::string printer = "--lpt1=" + (dir / "out.prn").string();
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, &size);
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("TERM", "xterm-256color", 1);
        execl(DJICHART_BINARY, DJICHART_BINARY, "--frontend=terminal", dataDir.c_str(),
              printer.c_str(), nullptr);
        _exit(127);
    }
    // What djichart writes, until it ends and the terminal hangs up.
    std::string shown;
    bool answered = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd out{terminal, POLLIN, 0};
        char buffer[4096];
        if (left.count() <= 0 || poll(&out, 1, static_cast<int>(left.count())) <= 0) {
            break;
        }
        const ssize_t got = read(terminal, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        shown.append(buffer, static_cast<size_t>(got));
        if (!answered && shown.find("\x1b[6n") != std::string::npos) {
            answered = true;
            constexpr std::string_view kTyped = "\x1b[?62;22c\x1b[3;7R\r";
            EXPECT_EQ(write(terminal, kTyped.data(), kTyped.size()),
                      static_cast<ssize_t>(kTyped.size()));
        }
    }
    // The terminal hangs up before the process has ended (a sanitizer build still checks for
    // leaks then): it is given until the deadline.
    int status = 0;
    pid_t ended = 0;
    while ((ended = waitpid(child, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        ADD_FAILURE() << "djichart did not end at the Enter typed:\n" << shown;
    }
    close(terminal);
    if (shown.find("not built into this version") != std::string::npos) {
        GTEST_SKIP() << shown;
    }
    EXPECT_TRUE(answered) << shown;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
}

}  // namespace
}  // namespace dji

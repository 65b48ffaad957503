// The terminal frontend end to end: djichart in a tmux pane, typed at with send-keys, read
// back with capture-pane.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "e2e/interactive_run.h"
#include "support/temp_dir.h"

namespace dji {
namespace {

using test::commandOutput;
using test::shellQuoted;
using test::TempDir;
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
    bool alternateScreen() const { return format("#{alternate_on}") == "1"; }
    int panePid() const { return std::atoi(format("#{pane_pid}").c_str()); }
    // `keys` in tmux's names ("Tab", "BTab", "Enter", "C-c").
    void sendKeys(const std::string& keys) const { commandOutput(tmux_ + " send-keys " + keys); }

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

// djichart with `options` in a pane, started from a shell that says "before-djichart"
// first and reports djichart's exit status after it. The shell survives Ctrl+C (its trap
// is reset for djichart) to report the status.
struct TerminalRun {
    explicit TerminalRun(const std::string& options) {
        test::writeSmallDailyFile(dir.path());
        const std::string command =
            "trap : INT; echo before-djichart; LANG=C.UTF-8 " + shellQuoted(DJICHART_BINARY) +
            " --frontend=terminal " + options + " --data-dir=" + shellQuoted(dir.path()) +
            " --lpt1=" + shellQuoted((dir / "out.prn").string()) + " 2>" +
            shellQuoted((dir / "err.txt").string()) + "; echo exit status $?; sleep 30";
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

// Starts `run` and waits until it shows `text`; false (with the reason in `skipped`) when
// the terminal frontend is not built in.
bool startShowing(TerminalRun& run, const std::string& text, std::string& skipped) {
    const bool shown = waitUntil([&] {
        run.screen = run.pane->screen();
        return run.screen.find(text) != std::string::npos ||
               run.screen.find("exit status") != std::string::npos;
    });
    if (run.errors().find("not built into this version") != std::string::npos) {
        skipped = run.errors();
        return false;
    }
    EXPECT_TRUE(shown && run.screen.find(text) != std::string::npos) << run.screen;
    return true;
}

TEST(TerminalFrontend, ShowsTheMenuTakesKeysAndGivesTheTerminalBackOnASignal) {
    if (!test::onPath("tmux")) {
        GTEST_SKIP() << "tmux is not installed";
    }
    struct Case {
        const char* name;
        int signal;
        bool typed;  // Ctrl+C at the keyboard, else kill(2)
    };
    const Case cases[] = {{"SIGTERM", SIGTERM, false}, {"Ctrl+C", SIGINT, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TerminalRun run("--no-vga");
        std::string skipped;
        if (!startShowing(run, kSecondLine, skipped)) {
            GTEST_SKIP() << skipped;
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

        // Tab and Enter open the bar chart's options; Shift+Tab (to Back) and Enter return.
        run.pane->sendKeys("Tab Enter");
        EXPECT_TRUE(run.shows("(•) BAR Day")) << run.screen;
        EXPECT_EQ(columnOf(run.screen, kTop + 4, "(•) Screen"), kLeft + 16) << run.screen;
        EXPECT_EQ(columnOf(run.screen, kTop + 16, "(•) BAR Day"), kLeft + 48) << run.screen;
        run.pane->sendKeys("BTab Enter");
        EXPECT_TRUE(run.shows("► Exit ◄")) << run.screen;
        EXPECT_EQ(columnOf(run.screen, kTop + 5, kBarChartCaption), kLeft + 30) << run.screen;

        if (c.typed) {
            run.pane->sendKeys("C-c");
        } else {
            const pid_t djichart = childOf(run.pane->panePid());
            ASSERT_GT(djichart, 0);
            kill(djichart, c.signal);
        }
        EXPECT_TRUE(run.shows("exit status " + std::to_string(128 + c.signal))) << run.screen;
        // The shell's own screen is back, as it was before.
        EXPECT_FALSE(run.pane->alternateScreen());
        EXPECT_EQ(line(run.screen, 0), "before-djichart") << run.screen;
        EXPECT_EQ(run.screen.find("GENERATE"), std::string::npos) << run.screen;
        EXPECT_EQ(run.errors(), "");
    }
}

}  // namespace
}  // namespace dji

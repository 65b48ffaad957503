// The terminal frontend end to end: djichart in a tmux pane, read back with capture-pane.
#include <dirent.h>
#include <signal.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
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

// A tmux server of its own, with one detached session of 100 x 30 running `command`.
class TmuxPane {
public:
    TmuxPane(const TempDir& dir, const std::string& command)
        : tmux_("env -u TMUX tmux -S " + shellQuoted((dir / "tmux.socket").string())) {
        commandOutput(tmux_ + " -f /dev/null new-session -d -x 100 -y 30 " + shellQuoted(command));
    }
    ~TmuxPane() { commandOutput(tmux_ + " kill-server 2>/dev/null"); }

    std::string screen() const { return commandOutput(tmux_ + " capture-pane -p"); }
    bool alternateScreen() const { return format("#{alternate_on}") == "1"; }
    int panePid() const { return std::atoi(format("#{pane_pid}").c_str()); }
    void sendKeys(const std::string& keys) const { commandOutput(tmux_ + " send-keys " + keys); }

private:
    std::string format(const std::string& text) const {
        std::string out = commandOutput(tmux_ + " display-message -p " + shellQuoted(text));
        return out.substr(0, out.find('\n'));
    }
    std::string tmux_;
};

// The line `row` (from 0) of a captured screen.
std::string line(const std::string& screen, int row) {
    std::istringstream in(screen);
    std::string text;
    for (int i = 0; i <= row && std::getline(in, text); ++i) {
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The process whose parent is `parent`, or 0.
pid_t childOf(pid_t parent) {
    DIR* proc = opendir("/proc");
    pid_t found = 0;
    while (dirent* entry = proc != nullptr ? readdir(proc) : nullptr) {
        if (std::string(entry->d_name).find_first_not_of("0123456789") != std::string::npos) {
            continue;  // not a process
        }
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        const size_t close = text.rfind(')');  // the name may hold spaces
        if (close == std::string::npos) {
            continue;
        }
        std::istringstream fields(text.substr(close + 2));
        std::string state;
        pid_t ppid = 0;
        fields >> state >> ppid;
        if (ppid == parent) {
            found = std::atoi(entry->d_name);
        }
    }
    if (proc != nullptr) {
        closedir(proc);
    }
    return found;
}

TEST(TerminalFrontend, ShowsTheScreenTakesAKeyAndGivesTheTerminalBackOnASignal) {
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
        TempDir dir;
        test::writeSmallDailyFile(dir.path());
        // The shell survives Ctrl+C (its trap is reset for djichart) to report the status.
        const std::string command =
            "trap : INT; echo before-djichart; LANG=C.UTF-8 " + shellQuoted(DJICHART_BINARY) +
            " --frontend=terminal --no-vga --data-dir=" + shellQuoted(dir.path()) +
            " --lpt1=" + shellQuoted((dir / "out.prn").string()) +
            " 2>" + shellQuoted((dir / "err.txt").string()) + "; echo exit status $?; sleep 30";
        TmuxPane pane(dir, command);
        std::string screen;
        ASSERT_TRUE(waitUntil([&] {
            screen = pane.screen();
            return screen.find(kSecondLine) != std::string::npos ||
                   screen.find("exit status") != std::string::npos;
        })) << screen;
        const std::string errors = test::readFile(dir / "err.txt");
        if (errors.find("not built into this version") != std::string::npos) {
            GTEST_SKIP() << errors;
        }
        // The text screen from the top left corner, on the alternate screen.
        EXPECT_EQ(line(screen, 3), kFirstLine) << screen;
        EXPECT_EQ(line(screen, 5), kSecondLine) << screen;
        EXPECT_TRUE(pane.alternateScreen());

        // The key is taken: calibration follows and clears the screen.
        pane.sendKeys("Space");
        EXPECT_TRUE(waitUntil([&] {
            screen = pane.screen();
            return screen.find(kFirstLine) == std::string::npos;
        })) << screen;
        EXPECT_TRUE(pane.alternateScreen());

        if (c.typed) {
            pane.sendKeys("C-c");
        } else {
            const pid_t djichart = childOf(pane.panePid());
            ASSERT_GT(djichart, 0);
            kill(djichart, c.signal);
        }
        const std::string status = "exit status " + std::to_string(128 + c.signal);
        EXPECT_TRUE(waitUntil([&] {
            screen = pane.screen();
            return screen.find(status) != std::string::npos;
        })) << screen;
        // The shell's own screen is back, as it was before.
        EXPECT_FALSE(pane.alternateScreen());
        EXPECT_EQ(line(screen, 0), "before-djichart") << screen;
        EXPECT_EQ(screen.find(kSecondLine), std::string::npos) << screen;
        EXPECT_EQ(test::readFile(dir / "err.txt"), "");
    }
}

}  // namespace
}  // namespace dji

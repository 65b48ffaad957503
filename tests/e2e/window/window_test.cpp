// The window frontend end to end: djichart on an Xvfb display, typed at with xdotool, read
// back and closed as a window manager would close it.
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "e2e/interactive_run.h"
#include "e2e/window/x_display.h"
#include "frontends/snapshot.h"
#include "frontends/window_output.h"
#include "support/temp_dir.h"

namespace dji {
namespace {

using test::Child;
using test::TempDir;
using test::VirtualDisplay;
using test::waitUntil;

Rgb rgbAt(const IndexedImage& shot, int x, int y) {
    return shot.palette[static_cast<size_t>(y) * shot.width + x];
}

// Pixels of the captured window that differ from the screen picture `expected` scaled into
// the letterbox, compared at the centre of each picture pixel; the bars must be black. The
// snapshots have no cursor, so one cell that differs only in the cursor's two scan lines
// (13 and 14) is left out.
int differences(const IndexedImage& shot, const IndexedImage& expected) {
    constexpr int kCellWidth = 8;
    constexpr int kCellHeight = 16;
    const Viewport box = letterbox(shot.width, shot.height);
    std::map<std::pair<int, int>, std::pair<int, bool>> cells;  // wrong pixels, all underline
    for (int sy = 0; sy < expected.height; ++sy) {
        for (int sx = 0; sx < expected.width; ++sx) {
            const int x = box.x + (2 * sx + 1) * box.width / (2 * expected.width);
            const int y = box.y + (2 * sy + 1) * box.height / (2 * expected.height);
            if (rgbAt(shot, x, y) != expected.palette[expected.at(sx, sy)]) {
                auto& [count, underline] = cells[{sy / kCellHeight, sx / kCellWidth}];
                const bool cursorLine = sy % kCellHeight == 13 || sy % kCellHeight == 14;
                underline = (count == 0 || underline) && cursorLine;
                ++count;
            }
        }
    }
    int wrong = 0;
    int cursor = 0;
    for (const auto& [cell, found] : cells) {
        wrong += found.first;
        if (found.second) {
            cursor = std::max(cursor, found.first);
        }
    }
    for (const int x : {0, box.x - 1, box.x + box.width, shot.width - 1}) {
        for (int y = 0; x >= 0 && x < shot.width && (x < box.x || x >= box.x + box.width) &&
                        y < shot.height;
             y += 7) {
            wrong += rgbAt(shot, x, y) != Rgb{};
        }
    }
    return wrong - cursor;
}

struct WindowRun {
    TempDir dir;
    VirtualDisplay display;
    std::unique_ptr<Child> program;
    VirtualDisplay::WindowId window = 0;
};

// Starts djichart without VGA in a window of a fresh display; window is 0 if none opened.
void start(WindowRun& run) {
    test::writeSmallDailyFile(run.dir.path());
    ASSERT_TRUE(run.display.connected()) << "Xvfb did not start";
    run.program = std::make_unique<Child>(
        std::vector<std::string>{DJICHART_BINARY, "--frontend=window", "--no-vga",
                                 "--data-dir=" + run.dir.path(),
                                 "--lpt1=" + (run.dir / "out.prn").string()},
        // In a sanitized build the leak check stays off for the window: SDL unloads the X
        // libraries it loaded, and what they keep to the end can then be named by no
        // suppression. Our own code's leaks are the unit tests' and the headless runs' to find.
        std::vector<std::string>{"DISPLAY=" + run.display.name(), "SDL_VIDEODRIVER=x11",
                                 "SDL_AUDIODRIVER=dummy",
                                 "LSAN_OPTIONS=detect_leaks=0"},
        (run.dir / "output.txt").string());
    waitUntil([&] { return (run.window = run.display.findWindow("djichart")) != 0; });
}

// The screens the headless frontend saves for the same start: the message, and what
// follows one keystroke.
std::vector<IndexedImage> headlessScreens(const TempDir& dir) {
    const std::string keys = (dir / "space.keys").string();
    test::writeFile(keys, "{Space}");
    Child headless({DJICHART_BINARY, "--keys=" + keys, "--no-vga", "--data-dir=" + dir.path(),
                    "--screens=" + (dir / "shots").string(),
                    "--lpt1=" + (dir / "out.prn").string()});
    const std::optional<int> status = headless.wait();
    EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    return {readIndexedPng(dir / "shots" / "0001.png"), readIndexedPng(dir / "shots" / "0002.png")};
}

bool toolsMissing() { return !test::onPath("Xvfb") || !test::onPath("xdotool"); }

TEST(WindowFrontend, ShowsTheScreenScaledTakesAKeyAndEndsWhenClosed) {
    if (toolsMissing()) {
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    }
    WindowRun run;
    ASSERT_NO_FATAL_FAILURE(start(run));
    ASSERT_NE(run.window, 0u) << test::readFile(run.dir / "output.txt");
    const std::vector<IndexedImage> screens = headlessScreens(run.dir);

    // Shown as the headless frontend saves it, scaled: 640 x 400 stretched to 4:3.
    std::optional<IndexedImage> shot;
    int wrong = -1;
    const auto shows = [&](const IndexedImage& expected, int width) {
        return waitUntil([&] {
            run.window = run.display.findWindow("djichart");
            shot = run.display.capture(run.window);
            wrong = shot && (width == 0 || shot->width == width) ? differences(*shot, expected)
                                                                 : -1;
            return wrong == 0;
        });
    };
    EXPECT_TRUE(shows(screens[0], 0)) << wrong << " pixels differ";
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width % 640, 0);  // opened at a whole multiple of 640 x 480

    // Made larger, the window shows the screen twice as large, letterboxed.
    run.display.resize(run.window, 1400, 1000);
    EXPECT_TRUE(shows(screens[0], 1400)) << wrong << " pixels differ";

    // A key is taken: the window goes on to the screen that follows it.
    const std::string typing = "DISPLAY=" + run.display.name() + " xdotool windowfocus --sync " +
                               std::to_string(run.window) + " key space";
    EXPECT_EQ(std::system(typing.c_str()), 0);
    EXPECT_TRUE(shows(screens[1], 1400)) << wrong << " pixels differ";

    run.display.close(run.window);
    const std::optional<int> status = run.program->wait();
    ASSERT_TRUE(status) << "djichart did not end when its window was closed";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    EXPECT_EQ(test::readFile(run.dir / "output.txt"), "");
}

TEST(WindowFrontend, AStopSignalClosesTheWindowAndEndsAsTheSignalDoes) {
    if (toolsMissing()) {
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    }
    WindowRun run;
    ASSERT_NO_FATAL_FAILURE(start(run));
    ASSERT_NE(run.window, 0u) << test::readFile(run.dir / "output.txt");
    kill(run.program->pid(), SIGTERM);
    const std::optional<int> status = run.program->wait();
    ASSERT_TRUE(status) << "djichart did not end on SIGTERM";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << *status;
    EXPECT_EQ(test::readFile(run.dir / "output.txt"), "");
}

}  // namespace
}  // namespace dji

// The terminal frontend's sixel pages end to end: djichart in an xterm that takes sixel
// graphics (as a VT340), on an Xvfb display, typed at with xdotool; the chart page is found
// by its colours in the window's picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "e2e/interactive_run.h"
#include "e2e/window/x_display.h"
#include "support/form_keys.h"
#include "support/temp_dir.h"

namespace dji {
namespace {

using test::Child;
using test::rgbAt;
using test::TempDir;
using test::VirtualDisplay;
using test::waitUntil;

constexpr const char* kTitle = "djichart-sixel-test";

// The page's colours: its background (DAC 0, 0, 26) and the bars (attribute 14). Sixel colour
// registers hold percentages, so the terminal may show them a little off.
constexpr Rgb kPageBackground{0, 0, 104};
constexpr Rgb kBarColour{255, 255, 85};
// The forms' yellow and red in xterm's 256 colours: the main menu's buttons and the options
// form's headings.
constexpr Rgb kMenuYellow{255, 255, 95};
constexpr Rgb kHeadingRed{175, 0, 0};

bool near(Rgb a, Rgb b) {
    return std::abs(a.red - b.red) <= 2 && std::abs(a.green - b.green) <= 2 &&
           std::abs(a.blue - b.blue) <= 2;
}

// The smallest box that holds every pixel of `colour`, or nullopt without any.
struct Box {
    int left, top, right, bottom;  // inclusive
    int count;
};
std::optional<Box> boxOf(const IndexedImage& shot, Rgb colour) {
    std::optional<Box> box;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            if (!near(rgbAt(shot, x, y), colour)) {
                continue;
            }
            if (!box) {
                box = Box{x, y, x, y, 0};
            }
            box->left = std::min(box->left, x);
            box->right = std::max(box->right, x);
            box->top = std::min(box->top, y);
            box->bottom = std::max(box->bottom, y);
            ++box->count;
        }
    }
    return box;
}

// djichart in an xterm of `cols` x `lines` cells on a fresh display.
struct XtermRun {
    XtermRun(int columns, int rows) : cols(columns), lines(rows) {
        EXPECT_TRUE(test::madeSampleData(dir.path()));
    }

    void start() {
        ASSERT_TRUE(display.connected()) << "Xvfb did not start";
        const std::string command = "cd " + test::shellQuoted(dir.path()) + " && exec " +
                                    test::shellQuoted(DJICHART_BINARY) +
                                    " --frontend=terminal --data-dir=. --lpt1=out.prn 2>err.txt";
        // A VT340 answers the device attributes with sixel; no border, so that the window
        // is its cells; the title stays the test's, whatever the program sets.
        xterm = std::make_unique<Child>(
            std::vector<std::string>{
                "xterm", "-ti", "vt340", "-tn", "xterm-256color", "-b", "0", "-geometry",
                std::to_string(cols) + "x" + std::to_string(lines), "-T", kTitle, "-xrm",
                "XTerm*allowTitleOps: false", "-e", "sh", "-c", command},
            std::vector<std::string>{"DISPLAY=" + display.name(), "LANG=C.UTF-8"},
            (dir / "xterm.txt").string());
        waitUntil([&] { return (window = display.findWindow(kTitle)) != 0; });
        ASSERT_NE(window, 0u) << test::readFile(dir / "xterm.txt");
    }

    // Waits until the window shows `colour`; `shot` holds what it showed last.
    bool shows(Rgb colour) {
        return waitUntil([&] {
            shot = display.capture(window);
            return shot && boxOf(*shot, colour).has_value();
        });
    }

    // Waits until two pictures in a row show the page's background in the same place: xterm
    // draws a sixel image as it reads it, so a picture may hold part of the page.
    bool showsWholePage() {
        std::optional<std::pair<int, int>> corner;
        return waitUntil([&] {
            shot = display.capture(window);
            const std::optional<Box> page = shot ? boxOf(*shot, kPageBackground) : std::nullopt;
            const std::optional<std::pair<int, int>> seen =
                page ? std::optional(std::pair(page->right, page->bottom)) : std::nullopt;
            const bool settled = seen && seen == corner;
            corner = seen;
            return settled;
        });
    }

    int cols;
    int lines;
    TempDir dir;
    VirtualDisplay display;
    std::unique_ptr<Child> xterm;
    VirtualDisplay::WindowId window = 0;
    std::optional<IndexedImage> shot;
};

TEST(TerminalSixel, AChartPageInAnXtermFillsItAtThePagesShape) {
    if (!test::onPath("Xvfb") || !test::onPath("xdotool") || !test::onPath("xterm")) {
        GTEST_SKIP() << "Xvfb, xdotool or xterm is not installed";
    }
    struct Case {
        int cols, lines;
    };
    const Case cases[] = {{100, 30}, {80, 25}, {160, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cols) + " x " + std::to_string(c.lines));
        XtermRun run(c.cols, c.lines);
        ASSERT_NO_FATAL_FAILURE(run.start());
        ASSERT_TRUE(run.shows(kMenuYellow)) << test::readFile(run.dir / "err.txt");
        // The bar chart's options from the menu; there monthly bars of 1995 on the screen at
        // 30 lines per inch.
        ASSERT_TRUE(run.display.typeKeys(run.window, test::barChart()));
        ASSERT_TRUE(run.shows(kHeadingRed));
        FormKeys monthly = test::barForm();
        monthly.focus("txtBEGINDATE").type("19950101").focus("txtENDDATE").type("19951231");
        ASSERT_TRUE(
            run.display.typeKeys(run.window, monthly.choose("optBARmonth").press("cmdOK").keys()));
        ASSERT_TRUE(run.shows(kBarColour));
        ASSERT_TRUE(run.showsWholePage());

        // The page's background at 4:3, as large as the window less its last line takes it
        // (a line there would scroll the screen), in the middle; the bars inside it, in the
        // left quarter of the page where twelve months fit.
        const IndexedImage& shot = *run.shot;
        const int cellWidth = shot.width / c.cols;
        const int cellHeight = shot.height / c.lines;
        const int above = (c.lines - 1) * cellHeight;  // the pixels above the last line
        const std::optional<Box> page = boxOf(shot, kPageBackground);
        ASSERT_TRUE(page);
        const int width = page->right + 1 - page->left;
        const int height = page->bottom + 1 - page->top;
        EXPECT_LE(std::abs(width * 3 - height * 4), 4) << width << " x " << height;
        EXPECT_TRUE(width == shot.width || height >= above - 1) << width << " x " << height;
        EXPECT_LT(page->bottom, above);
        EXPECT_LT(std::abs((shot.width - 1 - page->right) - page->left), 2 * cellWidth);
        EXPECT_LT(std::abs((above - 1 - page->bottom) - page->top), 2 * cellHeight);
        EXPECT_EQ(page->left % cellWidth, 0);
        EXPECT_EQ(page->top % cellHeight, 0);
        const std::optional<Box> bars = boxOf(shot, kBarColour);
        ASSERT_TRUE(bars);
        EXPECT_GT(bars->left, page->left);
        EXPECT_LT(bars->right, page->left + width / 4);
        EXPECT_GT(bars->top, page->top);
        EXPECT_LT(bars->bottom, page->bottom);
        EXPECT_GT(bars->count, 50);
    }
}

}  // namespace
}  // namespace dji

// The window frontend end to end: djichart on an Xvfb display, typed at with xdotool, read
// back and closed as a window manager would close it. What the window shows is compared with
// what the headless frontend saves for the same keystrokes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "e2e/interactive_run.h"
#include "e2e/window/x_display.h"
#include "frontends/window/window_module.h"
#include "frontends/window/window_output.h"
#include "host/snapshot.h"
#include "support/form_keys.h"
#include "support/temp_dir.h"

namespace dji {
namespace {

using test::Child;
using test::rgbAt;
using test::TempDir;
using test::VirtualDisplay;
using test::waitUntil;

// In a sanitized build the leak check stays off wherever SDL starts: it unloads the libraries
// it loaded (X, D-Bus), and what they keep to the end can then be named by no suppression.
// Our own code's leaks are the unit tests' and the headless runs' to find.
constexpr const char* kNoLeakCheck = "LSAN_OPTIONS=detect_leaks=0";

// The bars' attribute 14 in the default palette, which the chart page keeps.
constexpr Rgb kBarColour{255, 255, 85};

// The colour the window shows at the centre of pixel (sx, sy) of a `width` x `height`
// picture scaled into the letterbox `box`.
Rgb shownAt(const IndexedImage& shot, const Viewport& box, int width, int height, int sx, int sy) {
    return rgbAt(shot, box.x + (2 * sx + 1) * box.width / (2 * width),
                 box.y + (2 * sy + 1) * box.height / (2 * height));
}

// Pixels of the captured window that differ from the screen picture `expected` scaled into
// the letterbox, compared at the centre of each picture pixel; the borders beside the
// letterbox must be black. The snapshots have no cursor, so one cell that differs only in
// the cursor's two scan lines (13 and 14) is left out.
int differences(const IndexedImage& shot, const IndexedImage& expected) {
    constexpr int kCellWidth = 8;
    constexpr int kCellHeight = 16;
    const Viewport box = letterbox(shot.width, shot.height);
    std::map<std::pair<int, int>, std::pair<int, bool>> cells;  // wrong pixels, all underline
    for (int sy = 0; sy < expected.height; ++sy) {
        for (int sx = 0; sx < expected.width; ++sx) {
            if (shownAt(shot, box, expected.width, expected.height, sx, sy) !=
                expected.palette[expected.at(sx, sy)]) {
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
        for (int y = 0;
             x >= 0 && x < shot.width && (x < box.x || x >= box.x + box.width) && y < shot.height;
             y += 7) {
            wrong += rgbAt(shot, x, y) != Rgb{};
        }
    }
    return wrong - cursor;
}

// How a run of equal rows of one column of the picture shows in the window: `rows` picture
// rows, which the window gives `shown` rows of its own, each blended row counted by the share
// the run's colour has in it, of which `blended` are blends.
struct RunOnScreen {
    int rows = 0;
    double shown = 0;
    int blended = 0;
};

// The share `inside` has in `shown`, a blend of it and `outside`, read on the colour channel in
// which the two differ most.
double shareOf(Rgb shown, Rgb inside, Rgb outside) {
    const auto channels = [](Rgb c) { return std::array<int, 3>{c.red, c.green, c.blue}; };
    const std::array<int, 3> in = channels(inside);
    const std::array<int, 3> out = channels(outside);
    size_t widest = 0;
    for (size_t i = 1; i < 3; ++i) {
        if (std::abs(in[i] - out[i]) > std::abs(in[widest] - out[widest])) widest = i;
    }
    return std::clamp(
        double(channels(shown)[widest] - out[widest]) / double(in[widest] - out[widest]), 0.0, 1.0);
}

// The runs of every column of `expected` (a picture smaller than the window's letterbox) that
// lie between two rows of one other colour, each of those at least two rows tall, as the
// window shows them. Only runs that the window shows as pictured at the centre of each of
// those rows are taken (the cursor, which the snapshots lack, is not).
std::vector<RunOnScreen> runsOnScreen(const IndexedImage& shot, const IndexedImage& expected) {
    const Viewport box = letterbox(shot.width, shot.height);
    const auto colour = [&](int sx, int sy) { return expected.palette[expected.at(sx, sy)]; };
    const auto windowRow = [&](int sy) { return box.y + sy * box.height / expected.height; };
    std::vector<RunOnScreen> runs;
    for (int sx = 0; sx < expected.width; ++sx) {
        const int x = box.x + (2 * sx + 1) * box.width / (2 * expected.width);
        for (int top = 2, bottom = 3; bottom < expected.height; top = bottom++) {
            while (bottom < expected.height && colour(sx, bottom) == colour(sx, top)) ++bottom;
            if (bottom + 1 >= expected.height) break;  // no two rows below
            const Rgb inside = colour(sx, top);
            const Rgb outside = colour(sx, top - 1);
            bool taken = outside == colour(sx, top - 2) && outside == colour(sx, bottom) &&
                         outside == colour(sx, bottom + 1);
            for (int sy = top - 2; taken && sy <= bottom + 1; ++sy) {
                taken =
                    shownAt(shot, box, expected.width, expected.height, sx, sy) == colour(sx, sy);
            }
            if (!taken) continue;
            // The window rows of the run and two more each side, which show the colour outside.
            RunOnScreen run{bottom - top};
            for (int y = windowRow(top) - 2; y < windowRow(bottom) + 2; ++y) {
                const double share = shareOf(rgbAt(shot, x, y), inside, outside);
                run.shown += share;
                run.blended += share > 0.02 && share < 0.98;
            }
            runs.push_back(run);
        }
    }
    return runs;
}

// Each run of rows of one colour in the columns of `picture` is as tall in the window `shot`
// as its rows make it, give or take a little, with a blend at each of its two edges in one
// window row at most: the window's rows are shared out evenly among the picture's, however
// many each gets. (Rows repeated by whole numbers would be whole rows tall, up to half a row
// off; blocks of whole rows stretched would blend two rows at an edge.)
void expectEvenRows(const IndexedImage& shot, const IndexedImage& picture) {
    const double rowHeight =
        letterbox(shot.width, shot.height).height / static_cast<double>(picture.height);
    const std::vector<RunOnScreen> runs = runsOnScreen(shot, picture);
    EXPECT_GT(runs.size(), 500u);
    for (const RunOnScreen& shown : runs) {
        ASSERT_NEAR(shown.shown, shown.rows * rowHeight, 0.25) << shown.rows << " rows";
        ASSERT_LE(shown.blended, 2) << shown.rows << " rows";
    }
}

// The picture with the window's keys drawn over it, as the window draws them.
IndexedImage withKeyHelp(const IndexedImage& picture) {
    std::vector<uint32_t> pixels(static_cast<size_t>(picture.width) * picture.height);
    convertToArgb(picture, argbColours(picture.palette), pixels.data(), picture.width);
    drawKeyHelp(pixels.data(), picture.width, picture.width, picture.height);
    IndexedImage drawn{picture.width, picture.height, {}, {}};
    std::map<uint32_t, uint8_t> indices;
    for (const uint32_t pixel : pixels) {
        const auto [at, added] = indices.try_emplace(pixel, static_cast<uint8_t>(indices.size()));
        if (added) {
            drawn.palette.push_back({static_cast<uint8_t>(pixel >> 16),
                                     static_cast<uint8_t>(pixel >> 8),
                                     static_cast<uint8_t>(pixel)});
        }
        drawn.indices.push_back(at->second);
    }
    return drawn;
}

// The x of every column of the 640 x 480 page in which the window shows the bars' colour.
std::vector<int> barColumns(const IndexedImage& shot) {
    const Viewport box = letterbox(shot.width, shot.height);
    std::vector<int> columns;
    for (int x = 0; x < Vga::kWidth; ++x) {
        for (int y = 0; y < Vga::kHeight; ++y) {
            if (shownAt(shot, box, Vga::kWidth, Vga::kHeight, x, y) == kBarColour) {
                columns.push_back(x);
                break;
            }
        }
    }
    return columns;
}

// Pixels of the part of `window` on the screen that differ from the screen picture `expected`
// scaled into the letterbox of the whole window, compared at the centre of each picture pixel
// there; -1 when the window cannot be read. (A window larger than the screen shows no more.)
int differencesOnScreen(const VirtualDisplay& display, VirtualDisplay::WindowId window,
                        const IndexedImage& expected) {
    const std::optional<VirtualDisplay::Placement> placed = display.placement(window);
    if (!placed) return -1;
    const Viewport& at = placed->window;
    const int left = std::max(0, -at.x);
    const int top = std::max(0, -at.y);
    const int width = std::min(at.width, display.screen().width - at.x) - left;
    const int height = std::min(at.height, display.screen().height - at.y) - top;
    const std::optional<IndexedImage> shot = display.capture(window, left, top, width, height);
    if (!shot) return -1;
    const Viewport box = letterbox(at.width, at.height);
    int wrong = 0;
    for (int sy = 0; sy < expected.height; ++sy) {
        for (int sx = 0; sx < expected.width; ++sx) {
            const int x = box.x + (2 * sx + 1) * box.width / (2 * expected.width) - left;
            const int y = box.y + (2 * sy + 1) * box.height / (2 * expected.height) - top;
            if (x >= 0 && x < width && y >= 0 && y < height) {
                wrong += rgbAt(*shot, x, y) != expected.palette[expected.at(sx, sy)];
            }
        }
    }
    return wrong;
}

// One screen the headless frontend saved: its picture, and for a text screen its text.
struct Screen {
    IndexedImage picture;
    std::string png;   // the file's bytes
    std::string text;  // empty for a graphics page
};

// djichart in a window of a fresh display of `screen` pixels, with `options` that say where
// its data is and how its machine is configured; the same options serve the headless runs it
// is compared with.
struct WindowRun {
    explicit WindowRun(std::vector<std::string> programOptions, Size screen = {1920, 1080})
        : options(std::move(programOptions)), display(screen.width, screen.height) {}

    // Starts the program in the test's folder; window is 0 if none opened.
    void start() {
        ASSERT_TRUE(display.connected()) << "Xvfb did not start";
        std::vector<std::string> argv{"env",
                                      "-C",
                                      dir.path(),
                                      DJICHART_BINARY,
                                      "--frontend=window",
                                      "--lpt1=" + (dir / "out.prn").string()};
        argv.insert(argv.end(), options.begin(), options.end());
        program = std::make_unique<Child>(
            argv,
            // The sound is whatever SDL finds, on a test machine mostly no card at all, where
            // nothing may reach the program's output all the same.
            std::vector<std::string>{"DISPLAY=" + display.name(), "SDL_VIDEODRIVER=x11",
                                     kNoLeakCheck},
            (dir / "output.txt").string());
        waitUntil([&] { return (window = display.findWindow("djichart")) != 0; });
        ASSERT_NE(window, 0u) << test::readFile(dir / "output.txt");
    }

    // The screens the headless frontend saves for `script` with the same options, in order.
    std::vector<Screen> headlessScreens(const std::string& script) const {
        const std::filesystem::path shots = dir / "headless";
        std::filesystem::remove_all(shots);
        test::writeFile(dir / "headless.keys", script);
        std::vector<std::string> argv{DJICHART_BINARY, "--keys=" + (dir / "headless.keys").string(),
                                      "--screens=" + shots.string(),
                                      "--lpt1=" + (dir / "headless.prn").string()};
        argv.insert(argv.end(), options.begin(), options.end());
        Child headless(argv);
        const std::optional<int> status = headless.wait();
        EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
        std::vector<Screen> screens;
        for (const std::filesystem::path& png : test::savedScreens(shots)) {
            std::filesystem::path text = png;
            text.replace_extension(".txt");
            screens.push_back({readIndexedPng(png), test::readFile(png),
                               std::filesystem::exists(text) ? test::readFile(text) : ""});
        }
        return screens;
    }

    // Waits until the window, `width` wide unless that is 0, shows `expected`; `shot` and
    // `wrong` tell what it showed last.
    bool shows(const IndexedImage& expected, int width = 0) {
        return waitUntil([&] {
            window = display.findWindow("djichart");
            shot = display.capture(window);
            wrong =
                shot && (width == 0 || shot->width == width) ? differences(*shot, expected) : -1;
            return wrong == 0;
        });
    }

    // Waits until the window is `width` x `height`; `shot` is what it showed last.
    bool sized(int width, int height) {
        return waitUntil([&] {
            shot = display.capture(window);
            return shot && shot->width == width && shot->height == height;
        });
    }

    bool type(const std::string& script) const { return display.typeKeys(window, script); }

    // Presses F12 and waits for the screenshot it saves in the program's working folder:
    // its bytes, empty if none came. The screenshot is said in the window's title, with the
    // whole path of the file.
    std::string screenshot() {
        std::filesystem::path saved;
        const auto find = [&] {
            saved = test::savedScreenshot(dir.path());
            return !saved.empty();
        };
        EXPECT_FALSE(find()) << "a screenshot before F12";
        EXPECT_TRUE(display.type(window, {"key", "F12"}));
        if (!waitUntil(find)) return "";
        // Named by the time it was taken, and said in the title once it is written.
        const std::string name = saved.filename().string();
        EXPECT_TRUE(std::regex_match(name, std::regex(R"(djichart-\d{8}-\d{6}\.png)"))) << name;
        const std::string whole = std::filesystem::canonical(saved).string();
        EXPECT_TRUE(waitUntil([&] {
            return display.title(window) == "djichart - screenshot saved as " + whole;
        })) << display.title(window);
        const std::string bytes = test::readFile(saved);
        std::filesystem::remove(saved);
        return bytes;
    }

    // Closes the window as a window manager would and expects the program's clean end, with
    // nothing on its output.
    void closeAndExpectCleanExit() {
        display.close(window);
        const std::optional<int> status = program->wait();
        ASSERT_TRUE(status) << "djichart did not end when its window was closed";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
        EXPECT_EQ(test::readFile(dir / "output.txt"), "");
    }

    TempDir dir;
    std::vector<std::string> options;
    VirtualDisplay display;
    std::unique_ptr<Child> program;
    VirtualDisplay::WindowId window = 0;
    std::optional<IndexedImage> shot;
    int wrong = -1;
};

bool toolsMissing() {
    return !test::onPath("Xvfb") || !test::onPath("xdotool") || !test::onPath("openbox");
}

// A display that no X server serves: one without a socket.
std::string unservedDisplay() {
    for (int number = 99;; ++number) {
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) {
            return ":" + std::to_string(number);
        }
    }
}

// Nothing is shown where no display can be: the window is not opened on a driver that draws
// it nowhere, which would wait for ever on keys nobody can type.
TEST(WindowFrontend, WithoutADisplayItSaysWhyAndEndsWithStatusOne) {
    TempDir dir;
    const std::string unserved = unservedDisplay();
    const std::string noTerminal =
        "; terminal: standard input and output are not a terminal); run headless with "
        "--keys=FILE\n";
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> env;
        std::string message;
    };
    const Case cases[] = {
        {{"--frontend=window"},
         {},
         "no display for the window: DISPLAY and WAYLAND_DISPLAY are not set\n"},
        {{"--frontend=window"},
         {"DISPLAY=" + unserved},
         "the window's display cannot be reached (DISPLAY=" + unserved + ")\n"},
        {{"--frontend=window"},
         {"SDL_VIDEODRIVER=dummy"},
         "SDL's dummy video driver shows the window on no display (SDL_VIDEODRIVER=dummy)\n"},
        {{"--frontend=window"},
         {"SDL_VIDEODRIVER=offscreen", "DISPLAY=" + unserved},
         "SDL's offscreen video driver shows the window on no display "
         "(SDL_VIDEODRIVER=offscreen)\n"},
        // Without --frontend the terminal is tried next, and standard input and output are
        // files here.
        {{}, {}, "no frontend can run here (window: no display" + noTerminal},
        {{},
         {"DISPLAY=" + unserved},
         "no frontend can run here (window: the window's display cannot be reached (DISPLAY=" +
             unserved + ")" + noTerminal},
    };
    for (const Case& c : cases) {
        std::vector<std::string> env = c.env;
        env.emplace_back(kNoLeakCheck);
        const test::Outcome run = test::runDjichart(dir, c.args, "", env);
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_EQ(run.err, "djichart: " + c.message);
        EXPECT_EQ(run.out, "");
    }
}

// A window module beside the program that is not its own is refused, and says so even where
// the terminal is tried next. The display named is never reached: the module is refused first.
TEST(WindowFrontend, AModuleOfAnotherVersionIsRefusedAndSaid) {
    TempDir dir;
    const std::filesystem::path program = dir / "djichart";
    const std::filesystem::path module = dir / "djichart-window.so";
    std::filesystem::copy_file(DJICHART_BINARY, program);
    std::filesystem::copy_file(OTHER_VERSION_MODULE, module);
    const std::string refused = "the window module " + module.string() + " is version " +
                                std::to_string(kWindowModuleVersion + 1) +
                                ", this djichart needs version " +
                                std::to_string(kWindowModuleVersion);
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--frontend=window"}, "djichart: " + refused + "\n"},
        {{},
         "djichart: " + refused + "; trying the terminal\ndjichart: no frontend can run here " +
             "(window: " + refused +
             "; terminal: standard input and output are not a terminal); run headless with "
             "--keys=FILE\n"},
    };
    for (const auto& [args, message] : cases) {
        std::vector<std::string> withData = args;
        withData.push_back("--data-dir=" + dir.path());
        const test::Outcome run = test::runDjichart(
            dir, withData, "", {"DISPLAY=" + unservedDisplay(), kNoLeakCheck}, program);
        EXPECT_EQ(run.status, 1) << message;
        EXPECT_EQ(run.err, message);
    }
}

TEST(WindowFrontend, ShowsTheScreenScaledTakesAKeyAndEndsWhenClosed) {
    if (toolsMissing()) {
        GTEST_SKIP() << "Xvfb, xdotool or openbox is not installed";
    }
    TempDir data;
    test::writeSmallDailyFile(data.path());
    WindowRun run({"--no-vga", "--data-dir=" + data.path()});
    ASSERT_NO_FATAL_FAILURE(run.start());
    // The message of a machine without VGA, which sounds two tones, and the main menu after a
    // keystroke.
    const std::vector<Screen> screens = run.headlessScreens("{Space}");
    ASSERT_EQ(screens.size(), 2u);

    // Shown as the headless frontend saves it, scaled: 640 x 400 stretched to 4:3, in a window
    // of twice 640 x 480, the largest multiple by a whole or a half that fits the 1920 x 1080
    // screen.
    EXPECT_TRUE(run.shows(screens[0].picture)) << run.wrong << " pixels differ";
    ASSERT_TRUE(run.shot);
    EXPECT_EQ(run.shot->width, 1280);
    EXPECT_EQ(run.shot->height, 960);

    // It can be made no smaller than 640 x 480.
    run.display.resize(run.window, 400, 300);
    EXPECT_TRUE(run.sized(640, 480)) << run.shot->width << " x " << run.shot->height;

    // Between whole multiples the screen fills the window's height, letterboxed beside.
    run.display.resize(run.window, 1400, 1000);
    EXPECT_TRUE(run.shows(screens[0].picture, 1400)) << run.wrong << " pixels differ";

    // A key is taken: the window goes on to the screen that follows it, the main menu.
    EXPECT_TRUE(run.type("{Space}"));
    EXPECT_TRUE(run.shows(screens[1].picture, 1400)) << run.wrong << " pixels differ";

    // There each row of the text screen is 2.5 rows of the window, in the menu's letters and
    // boxes as in every run of rows.
    EXPECT_EQ(letterbox(run.shot->width, run.shot->height).height, 1000);
    expectEvenRows(*run.shot, screens[1].picture);

    // F12 saves the main menu as the headless frontend does, says so in the title for a few
    // seconds, and the title is then as it was.
    const std::string title = run.display.title(run.window);
    EXPECT_EQ(run.screenshot(), screens[1].png);
    EXPECT_TRUE(waitUntil([&] { return run.display.title(run.window) == title; }))
        << run.display.title(run.window);

    // Past the largest texture the renderer takes (16,384 pixels each way here, which the
    // page's whole factor 26 would pass), the window is drawn all the same, by a smaller whole
    // factor smoothed up the rest of the way, and the program goes on. (The renderer's own
    // buffers of a window that large take about 800 MB each.)
    run.display.resize(run.window, 16800, 12600);
    EXPECT_TRUE(waitUntil([&] {
        const auto placed = run.display.placement(run.window);
        return placed && placed->window.width > 16000 && placed->window.height == 12600;
    }));
    EXPECT_TRUE(waitUntil(
        [&] { return differencesOnScreen(run.display, run.window, screens[1].picture) == 0; }));
    run.display.resize(run.window, 1280, 960);
    EXPECT_TRUE(run.shows(screens[1].picture, 1280)) << run.wrong << " pixels differ";

    run.closeAndExpectCleanExit();
}

// On a desktop of 640 x 480 the window and its frame, title bar and all, fit the screen: the
// window opens at the largest 4:3 left inside the frame, and can be made no smaller.
TEST(WindowFrontend, OnADesktopOf640x480TheWindowAndItsFrameFitTheScreen) {
    if (toolsMissing()) {
        GTEST_SKIP() << "Xvfb, xdotool or openbox is not installed";
    }
    TempDir data;
    test::writeSmallDailyFile(data.path());
    WindowRun run({"--data-dir=" + data.path()}, {640, 480});
    ASSERT_NO_FATAL_FAILURE(run.start());
    const Viewport screen{0, 0, 640, 480};
    std::optional<VirtualDisplay::Placement> placed;
    const auto within = [](const Viewport& part, const Viewport& whole) {
        return part.x >= whole.x && part.y >= whole.y &&
               part.x + part.width <= whole.x + whole.width &&
               part.y + part.height <= whole.y + whole.height;
    };
    EXPECT_TRUE(waitUntil([&] {
        placed = run.display.placement(run.window);
        return placed && placed->frame.height > placed->window.height &&
               within(placed->frame, screen);
    }));
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->frame.height, 480) << placed->window.height << " high in its frame";
    EXPECT_LE(std::abs(placed->window.width * 3 - placed->window.height * 4), 4);  // 4:3
    run.display.resize(run.window, 400, 300);
    EXPECT_TRUE(run.sized(placed->window.width, placed->window.height))
        << run.shot->width << " x " << run.shot->height;
    run.closeAndExpectCleanExit();
}

// On a desktop of 1920 x 1080 and on a laptop's of 1366 x 768, where twice 640 x 480 does not
// fit: the window opens at twice and at 1.5 times, the chart page's 16-pixel text rows 32 and
// 24 rows of the window, every row of the page as tall as every other.
TEST(WindowFrontend, TypedThroughTheFormsShowsTheChartsBarsAndEndsWhenClosed) {
    if (toolsMissing()) {
        GTEST_SKIP() << "Xvfb, xdotool or openbox is not installed";
    }
    TempDir data;
    ASSERT_TRUE(test::madeSampleData(data.path()));
    // The bar chart's options from the menu, then monthly bars of 1995 on the screen at 30
    // lines per inch.
    const std::string toOptions = test::barChart();
    FormKeys monthly = test::barForm();
    monthly.focus("txtBEGINDATE").type("19950101").focus("txtENDDATE").type("19951231");
    const std::string toChart = monthly.choose("optBARmonth").press("cmdOK").keys();
    const std::pair<Size, Size> screensAndWindows[] = {{{1920, 1080}, {1280, 960}},
                                                       {{1366, 768}, {960, 720}}};
    for (const auto& [screen, opened] : screensAndWindows) {
        SCOPED_TRACE(testing::Message() << screen.width << " x " << screen.height);
        WindowRun run({"--data-dir=" + data.path()}, screen);
        ASSERT_NO_FATAL_FAILURE(run.start());
        const std::vector<Screen> screens = run.headlessScreens(toOptions + toChart);
        const auto options = std::ranges::find_if(screens, [](const Screen& shown) {
            return shown.text.find("WHERE TO") != std::string::npos;
        });
        ASSERT_NE(options, screens.end()) << "the headless run showed no options form";
        ASSERT_TRUE(screens.back().text.empty()) << "the headless run ended on no chart page";

        // Each part is typed once the window shows the form it is for.
        ASSERT_TRUE(run.shows(screens.front().picture)) << run.wrong << " pixels differ";
        EXPECT_EQ(Size(run.shot->width, run.shot->height), opened);
        EXPECT_TRUE(run.type(toOptions));
        ASSERT_TRUE(run.shows(options->picture)) << run.wrong << " pixels differ";
        EXPECT_TRUE(run.type(toChart));
        ASSERT_TRUE(run.shows(screens.back().picture)) << run.wrong << " pixels differ";
        expectEvenRows(*run.shot, screens.back().picture);

        // Twelve one-pixel bars, one a month, two pixels apart from the chart area's left edge.
        std::vector<int> months;
        for (int month = 0; month < 12; ++month) {
            months.push_back(40 + 2 * month);
        }
        EXPECT_EQ(barColumns(*run.shot), months);
        // F12 saves the page as the headless frontend does.
        EXPECT_EQ(run.screenshot(), screens.back().png);

        run.closeAndExpectCleanExit();
        EXPECT_FALSE(std::filesystem::exists(run.dir / "out.prn"));  // for the screen only
    }
}

// At a page of a chart, PgUp and PgDn page back and on through the pages already shown of it,
// which the title says, and F12 saves the page shown; any other key shows the newest page
// again and goes to the program, which takes it as the page's key.
TEST(WindowFrontend, PagesBackThroughTheChartsPagesShownAndAnyOtherKeyGoesOn) {
    if (toolsMissing()) {
        GTEST_SKIP() << "Xvfb, xdotool or openbox is not installed";
    }
    TempDir data;
    ASSERT_TRUE(test::madeSampleData(data.path()));
    WindowRun run({"--data-dir=" + data.path()});
    ASSERT_NO_FATAL_FAILURE(run.start());
    // Daily bars of three years: three pages, then the options form again.
    const std::string toChart = test::barChart() + test::barEntries("19950101", "19971231").keys();
    const std::vector<Screen> screens = run.headlessScreens(toChart + "{Enter}{Enter}{Enter}");
    ASSERT_GE(screens.size(), 4u);
    const Screen& after = screens.back();
    const std::vector<Screen> pages(screens.end() - 4, screens.end() - 1);
    for (const Screen& page : pages) {
        ASSERT_TRUE(page.text.empty()) << "the headless run showed no three pages";
    }
    ASSERT_TRUE(run.shows(screens.front().picture)) << run.wrong << " pixels differ";
    EXPECT_TRUE(run.type(toChart));
    for (const Screen& page : pages) {
        ASSERT_TRUE(run.shows(page.picture)) << run.wrong << " pixels differ";
        const std::string status = run.display.title(run.window);
        EXPECT_TRUE(status.starts_with("djichart - Daily bar chart - page ")) << status;
        if (&page != &pages.back()) {
            EXPECT_TRUE(run.type("{Enter}"));
        }
    }
    const std::string lastStatus = run.display.title(run.window);

    struct Step {
        const char* key;
        int page;  // from 0
        std::string title;
        bool saved = false;  // F12 then saves the page shown
    };
    const std::string returns = " of 3 shown - any key returns";
    const Step steps[] = {
        {"Prior", 1, "djichart - page 2" + returns},
        {"Prior", 0, "djichart - page 1" + returns},
        {"Prior", 0, "djichart - page 1" + returns, true},  // no page before the first
        {"Next", 1, "djichart - page 2" + returns},
        {"Next", 2, lastStatus},
        {"Next", 2, lastStatus},
        {"Prior", 1, "djichart - page 2" + returns},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.key << " to page " << step.page + 1);
        EXPECT_TRUE(run.display.type(run.window, {"key", step.key}));
        EXPECT_TRUE(run.shows(pages[step.page].picture)) << run.wrong << " pixels differ";
        EXPECT_TRUE(waitUntil([&] { return run.display.title(run.window) == step.title; }))
            << run.display.title(run.window);
        if (step.saved) {
            EXPECT_EQ(run.screenshot(), pages[step.page].png);
        }
    }
    // On page 2 of 3: Enter shows the last page again, whose key it is, and so the chart ends.
    EXPECT_TRUE(run.type("{Enter}"));
    EXPECT_TRUE(run.shows(after.picture)) << run.wrong << " pixels differ";
    run.closeAndExpectCleanExit();
}

TEST(WindowFrontend, FullScreenAndTheKeysOverlayAreTheWindowsKeysThatNeverReachTheProgram) {
    if (toolsMissing()) {
        GTEST_SKIP() << "Xvfb, xdotool or openbox is not installed";
    }
    TempDir data;
    test::writeSmallDailyFile(data.path());
    WindowRun run({"--data-dir=" + data.path()});
    ASSERT_NO_FATAL_FAILURE(run.start());
    const std::vector<Screen> screens = run.headlessScreens("");
    ASSERT_EQ(screens.size(), 1u);
    const IndexedImage& menu = screens[0].picture;
    ASSERT_TRUE(run.shows(menu, 1280)) << run.wrong << " pixels differ";

    // On the main menu the focus is on Exit, which Enter would press: the program would end.
    for (const auto& [key, width] : {std::pair{"alt+Return", 1920}, std::pair{"alt+Return", 1280},
                                     std::pair{"F11", 1920}, std::pair{"F11", 1280}}) {
        EXPECT_TRUE(run.display.type(run.window, {"key", key}));
        EXPECT_TRUE(run.shows(menu, width)) << key << ": " << run.wrong << " pixels differ";
        EXPECT_EQ(run.shot->height, width == 1920 ? 1080 : 960) << key;
    }

    // F1 shows the keys over the menu until the next key, Enter here, which goes no further.
    EXPECT_TRUE(run.display.type(run.window, {"key", "F1"}));
    EXPECT_TRUE(run.shows(withKeyHelp(menu))) << run.wrong << " pixels differ";
    EXPECT_TRUE(run.display.type(run.window, {"key", "Return"}));
    EXPECT_TRUE(run.shows(menu)) << run.wrong << " pixels differ";
    run.closeAndExpectCleanExit();
}

TEST(WindowFrontend, AStopSignalClosesTheWindowAndEndsAsTheSignalDoes) {
    if (toolsMissing()) {
        GTEST_SKIP() << "Xvfb, xdotool or openbox is not installed";
    }
    TempDir data;
    test::writeSmallDailyFile(data.path());
    WindowRun run({"--no-vga", "--data-dir=" + data.path()});
    ASSERT_NO_FATAL_FAILURE(run.start());
    kill(run.program->pid(), SIGTERM);
    const std::optional<int> status = run.program->wait();
    ASSERT_TRUE(status) << "djichart did not end on SIGTERM";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << *status;
    EXPECT_EQ(test::readFile(run.dir / "output.txt"), "");
}

}  // namespace
}  // namespace dji

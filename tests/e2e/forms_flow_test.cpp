// The forms and the main flow of the built djichart, driven by key scripts, in what only the
// whole program shows: the start-up's dates on the options form, whose saved screen matches
// the checked-in one; the few ways through the correction forms and Back that no in-process
// test follows; Exit ending the process; a printed chart compared byte for byte; and a chart
// page on the screen read back from its snapshot. Each form's answer to its keys is tested
// in-process (tests/dialogs).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "derive.h"
#include "e2e/run_binary.h"
#include "host/snapshot.h"
#include "price_set.h"
#include "support/form_keys.h"
#include "support/golden.h"
#include "support/price_fixture.h"
#include "support/temp_dir.h"

namespace dji {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

const std::filesystem::path kGoldenDir =
    std::filesystem::path(DJICHART_SOURCE_DIR) / "tests" / "e2e" / "golden";

std::string keys(std::initializer_list<std::string_view> pieces) {
    std::string script;
    for (const std::string_view piece : pieces) script += piece;
    return script;
}

// Monthly bars of 1995 at 6 lines per inch on the bar form, as the menu opens it, after the
// choices made on it already; then OK.
FormKeys& monthly1995(FormKeys& form) {
    form.focus("txtBEGINDATE").type("19950101").focus("txtENDDATE").type("19951231");
    return form.choose("optBARmonth").choose("optLperinch6").press("cmdOK");
}

// One snapshot: a text screen as 25 rows of 80 cells (one UTF-8 character each), or a
// graphics page, which has only its picture.
struct Snapshot {
    std::filesystem::path png;
    std::vector<std::vector<std::string>> cells;

    bool graphics() const { return cells.empty(); }

    // `length` cells of `row` from `column`, as text; cells off the screen are left out.
    std::string at(int row, int column, int length) const {
        if (row < 0 || row >= static_cast<int>(cells.size())) return "";
        const std::vector<std::string>& line = cells[row];
        std::string text;
        for (int c = std::max(column, 0); c < column + length && c < static_cast<int>(line.size());
             ++c) {
            text += line[c];
        }
        return text;
    }
    std::string row(int r) const { return at(r, 0, 80); }
    bool shows(std::string_view text) const {
        for (int r = 0; r < static_cast<int>(cells.size()); ++r) {
            if (row(r).find(text) != std::string::npos) return true;
        }
        return false;
    }
};

// Splits UTF-8 text into its characters.
std::vector<std::string> characters(std::string_view line) {
    std::vector<std::string> out;
    for (size_t i = 0; i < line.size();) {
        const auto lead = static_cast<unsigned char>(line[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        out.emplace_back(line.substr(i, length));
        i += length;
    }
    return out;
}

Snapshot readSnapshot(const std::filesystem::path& png) {
    Snapshot shot{png, {}};
    std::filesystem::path text = png;
    text.replace_extension(".txt");
    if (!std::filesystem::exists(text)) return shot;
    std::istringstream in(readFile(text));
    for (std::string line; std::getline(in, line);) shot.cells.push_back(characters(line));
    EXPECT_EQ(shot.cells.size(), 25u) << text;
    for (const auto& row : shot.cells) EXPECT_EQ(row.size(), 80u) << text;
    return shot;
}

// The form a text snapshot shows, told by texts only that form carries; "" for none.
std::string formOf(const Snapshot& shot) {
    if (shot.graphics()) return "";
    if (shot.at(5, 31, 18) == "GENERATE BAR CHART") return "H1DJIM6";
    if (shot.at(0, 18, 8) == "WHERE TO") {
        return shot.at(16, 2, 9) == "REVERSE %" ? "H1DJIM1 point and figure" : "H1DJIM1 bar";
    }
    const bool reversal = shot.at(9, 4, 17) == "REVERSE % MUST BE";
    const bool dates = shot.at(9, 31, 18) == "BEGIN DATE MUST BE";
    if (reversal && dates) return "H1DJIM2";
    if (reversal) return "H1DJIM3";
    if (dates) return "H1DJIM4";
    return "";
}

// The first and last day of a price set: weekday records whose close rises by 0.10 a day from
// 100.00, and the six files derived from them.
struct PriceDays {
    int32_t first;
    int32_t last;
};

// djichart run headless with a key script on a price set, by default of 1994 to 1996, the
// screens saved at every wait and the printer into a file.
struct Session {
    explicit Session(const std::string& script, PriceDays days = {19940103, 19961231}) {
        const auto daily = test::dailyRecords(test::weekdayDates(days.first, days.last));
        writePriceSet(dir.path() + "data", daily, deriveFiles(daily), std::cerr);
        writeFile(dir / "keys.txt", script);
        outcome = test::runDjichart(
            dir, {"--keys=keys.txt", "--screens=shots", "--lpt1=lpt1.prn", "--data-dir=data"});
        for (const std::filesystem::path& png : test::savedScreens(dir / "shots")) {
            shots.push_back(readSnapshot(png));
        }
    }

    const Snapshot& last() const { return shots.back(); }
    std::string lastForm() const { return shots.empty() ? "" : formOf(last()); }
    int graphicsPages() const {
        return static_cast<int>(std::ranges::count_if(shots, &Snapshot::graphics));
    }
    bool printed() const { return std::filesystem::exists(dir / "lpt1.prn"); }
    std::string printerBytes() const { return readFile(dir / "lpt1.prn"); }

    TempDir dir;
    test::Outcome outcome;
    std::vector<Snapshot> shots;
};

// The run ended at the end of its script: status 0, nothing on standard error but where a
// printed chart went, and at least one snapshot saved.
::testing::AssertionResult ran(const Session& session) {
    const std::string printed =
        "djichart: chart printed: 1 sheet to " + session.dir.path() + "lpt1.prn\n";
    if (session.outcome.status != 0 ||
        !(session.outcome.err.empty() || session.outcome.err == printed)) {
        return ::testing::AssertionFailure()
               << "status " << session.outcome.status << ": " << session.outcome.err;
    }
    if (session.shots.empty()) return ::testing::AssertionFailure() << "no snapshot was saved";
    return ::testing::AssertionSuccess();
}

// The text screen, row by row.
std::string screenText(const Snapshot& shot) {
    std::string text;
    for (int r = 0; r < static_cast<int>(shot.cells.size()); ++r) text += shot.row(r) + "\n";
    return text;
}

// The snapshot's file and its screen, for a failure message.
std::string dump(const Snapshot& shot) {
    return shot.png.string() + (shot.graphics() ? " (graphics)\n" : "\n" + screenText(shot));
}

// The characters of a form's screen as the forms' own tests keep it in tests/dialogs/golden:
// the lines before its colours.
std::string checkedInCharacters(const char* file) {
    const std::string screen = readFile(std::filesystem::path(DJICHART_SOURCE_DIR) / "tests" /
                                        "dialogs" / "golden" / file);
    return screen.substr(0, screen.find("\n\n") + 1);
}

TEST(FormsFlow, StartUpShowsTheOptionsFormWithTheDatesOfTheDataFolder) {
    // Weekdays from Monday 1 January 1990 to Friday 29 December 1995: record 2 is dated
    // 19900102 and the last date is shown as 19951231, the dates of the checked-in screens.
    const Session session(test::barChart(), {19900101, 19951229});
    ASSERT_TRUE(ran(session));
    ASSERT_EQ(formOf(session.last()), "H1DJIM1 bar") << dump(session.last());
    EXPECT_EQ(screenText(session.last()), checkedInCharacters("h1djim1_bar.txt"));
}

// The options form's three text boxes: reversal, begin date and end date.
std::vector<std::string> optionBoxes(const Snapshot& shot) {
    return {shot.at(21, 1, 11), shot.at(21, 17, 11), shot.at(21, 33, 11)};
}

std::string box(std::string_view text) {
    return std::string(text) + std::string(11 - text.size(), ' ');
}

TEST(FormsFlow, EntriesACorrectionFormHandsBackPassTheOptionsFormsChecks) {
    // H1DJIM2 takes a good reversal and good dates, and OK on the options form runs the chart.
    FormKeys options = test::pointFigureEntries("0", "19950230", "19951229");
    std::string script = test::pointFigureChart() + options.takeKeys() +
                         test::correctReversalAndDates("2.25", "19950301", "19950831");
    // OK left the focus on the data group.
    afterOptionsOk(options);
    const Session session(script + options.press("cmdOK").keys());
    ASSERT_TRUE(ran(session));
    EXPECT_TRUE(session.last().graphics()) << dump(session.last());
}

TEST(FormsFlow, WrongEntriesOnACorrectionFormKeepItOpenWithTheWarning) {
    // Dates before the first date: the boxes are emptied and the band appears.
    const Session session(test::barChart() + test::barForm().press("cmdOK").keys() +
                          test::correctDates("19940103", "19940103"));
    ASSERT_TRUE(ran(session));
    const Snapshot& form = session.last();
    ASSERT_EQ(formOf(form), "H1DJIM4") << dump(form);
    EXPECT_EQ(form.at(7, 0, 58), "   PLEASE RE-ENTER THE DATA FOLLOWING THE GUIDELINES BELOW");
    EXPECT_EQ(form.at(20, 34, 11), box(""));
    EXPECT_EQ(form.at(20, 60, 11), box(""));
}

// The options forms of a run as each was first shown: the snapshots that follow one of the
// menu.
std::vector<const Snapshot*> openedOptionsForms(const Session& session) {
    std::vector<const Snapshot*> opened;
    for (size_t i = 1; i < session.shots.size(); ++i) {
        if (formOf(session.shots[i - 1]) == "H1DJIM6" &&
            formOf(session.shots[i]).starts_with("H1DJIM1")) {
            opened.push_back(&session.shots[i]);
        }
    }
    return opened;
}

TEST(FormsFlow, BackAndANewChoiceReloadTheOptionsFormAsDesigned) {
    // Everything changed that can be: target, speed, printer, data, the boxes, chart type
    // and lines; then Back.
    const auto groupChanges = [](FormKeys form) {
        form.choose("optPrinter").choose("optLpersec10").chooseUp("optIBM").choose("optClose");
        return form;
    };
    FormKeys bar = groupChanges(test::barForm());
    bar.focus("txtBEGINDATE").type("1995").focus("txtENDDATE").type("1996");
    const std::string barChanges =
        test::barChart() + bar.choose("optBARweek").choose("optLperinch6").press("cmdBack").keys();
    FormKeys pointFigureForm = groupChanges(test::pointFigureForm());
    pointFigureForm.focus("txtREVERSE").type("2.5");
    pointFigureForm.focus("txtBEGINDATE").type("1995").focus("txtENDDATE").type("1996");
    const std::string pointFigureChanges =
        test::pointFigureChart() + pointFigureForm.choose("optLperinch6").press("cmdBack").keys();
    // The bar form opened four times: first, after its own changes, then the point-and-figure
    // form after bar changes, and the bar form after point-and-figure changes.
    const Session changed(keys({barChanges, barChanges, pointFigureChanges, test::barChart()}));
    const Session pointFigure{test::pointFigureChart()};
    ASSERT_TRUE(ran(changed));
    ASSERT_TRUE(ran(pointFigure));
    const std::vector<const Snapshot*> opened = openedOptionsForms(changed);
    ASSERT_EQ(opened.size(), 4u);
    struct Row {
        const char* what;
        const Snapshot& reloaded;
        const Snapshot& fresh;  // the same form opened straight from the menu
        const char* form;
    };
    const Row rows[] = {
        {"bar after bar changes", *opened[1], *opened[0], "H1DJIM1 bar"},
        {"point and figure after bar changes", *opened[2], pointFigure.last(),
         "H1DJIM1 point and figure"},
        {"bar after point-and-figure changes", *opened[3], *opened[0], "H1DJIM1 bar"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_EQ(formOf(row.fresh), row.form) << dump(row.fresh);
        ASSERT_EQ(formOf(row.reloaded), row.form) << dump(row.reloaded);
        for (const char* mark :
             {"(•) Screen", "(•) Fast", "(•) HP LJ/DJ", "(•) H L C", "(•)  30"}) {
            EXPECT_TRUE(row.reloaded.shows(mark)) << mark;
        }
        EXPECT_TRUE(
            row.reloaded.shows(formOf(row.reloaded) == "H1DJIM1 bar" ? "(•) BAR Day" : "(•) PF"));
        EXPECT_EQ(optionBoxes(row.reloaded), std::vector<std::string>(3, box("")));
        // The same screen, colours and all, as the form opened straight from the menu.
        EXPECT_EQ(readFile(row.reloaded.png), readFile(row.fresh.png));
        EXPECT_EQ(screenText(row.reloaded), screenText(row.fresh));
    }
}

TEST(FormsFlow, ExitEndsTheProgramWithStatusZeroAndSendsThePrinterNothing) {
    // The bar form with the printer chosen and the focus moved to Exit. Keys after Exit would
    // move the focus and be saved; none is taken.
    FormKeys options = test::barForm();
    const std::string toExit = options.choose("optPrinter").press("cmdExit").takeKeys();
    const Session session(test::barChart() + toExit + options.tabTo("optPrinter").keys() +
                          "{Enter}x");
    ASSERT_TRUE(ran(session));
    const Snapshot& form = session.last();
    ASSERT_EQ(formOf(form), "H1DJIM1 bar") << dump(form);
    EXPECT_TRUE(form.shows("(•) Printer")) << dump(form);
    EXPECT_NE(form.row(12).find("► Exit ◄"), std::string::npos) << dump(form);
    EXPECT_FALSE(session.printed());
}

// Epson 24-pin at 6 lines per inch: the whole initialisation, each command as it goes out.
const std::string kEpson24Init = std::string("\x1B\x40", 2) + std::string("\x1B\x2B\x3C", 3) +
                                 std::string("\x1B\x43\x00\x0B", 4) + "\x0F" +
                                 std::string("\x1B\x6C\x00", 3) + std::string("\x1B\x51\x88", 3) +
                                 "\x1B\x4F" + std::string("\x1B\x74\x31");

// The lines of printer output without their line ends; the last entry is what follows the
// last line end.
std::vector<std::string> printedLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(bytes.substr(start, end - start));
    }
    lines.push_back(bytes.substr(start));  // what follows the last line end
    return lines;
}

TEST(FormsFlow, PrintedChartFromTheMenuMatchesTheCheckedInBytes) {
    // Bar chart; Printer; Epson 24 (Down from HP LJ/DJ wraps to it); 1995; BAR Month;
    // 6 lines per inch (Down from 30 wraps to 6); OK.
    FormKeys printed = test::barForm();
    const Session session(test::barChart() +
                          monthly1995(printed.choose("optPrinter").choose("optEpson24")).keys());
    ASSERT_TRUE(ran(session));
    const std::string bytes = session.printerBytes();

    // What the golden file must hold, checked apart from it.
    ASSERT_TRUE(bytes.starts_with(kEpson24Init));
    EXPECT_TRUE(bytes.ends_with(std::string("\r\n\x0C\x1B\x40")));
    EXPECT_EQ(std::ranges::count(bytes, '\x0C'), 1);  // twelve months make one sheet
    const std::vector<std::string> lines = printedLines(bytes.substr(kEpson24Init.size()));
    ASSERT_EQ(lines.size(), 64u);  // 63 printed lines, then the form feed and the reset
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "");
    EXPECT_TRUE(lines[2].starts_with("EACH 17 CPI CHARACTER = ")) << lines[2];
    EXPECT_TRUE(lines[2].ends_with(std::string(39, ' ') +
                                   "   MONTHLY BAR CHART OF DJI  --  HIGH LOW CLOSE DATA USED"))
        << lines[2];
    EXPECT_EQ(lines[3].substr(0, 10), std::string(9, ' ') + "x");  // the first scale mark
    EXPECT_EQ(lines[62], lines[3]);  // the scale line again under the chart
    // Slot 5 prints on line 5 of the sheet: January 1995's bar.
    EXPECT_TRUE(lines[4].starts_with("199501   ")) << lines[4];
    EXPECT_TRUE(lines[15].starts_with("199512   ")) << lines[15];
    for (int line = 4; line <= 15; ++line) {
        EXPECT_NE(lines[line].find('\xCD'), std::string::npos) << "bar on line " << line + 1;
        EXPECT_EQ(std::ranges::count(lines[line], '\xCB'), 1) << "close on line " << line + 1;
    }
    EXPECT_EQ(lines[16], "");  // the slots after December are empty
    EXPECT_EQ(lines[63], std::string("\x0C\x1B\x40", 3));

    EXPECT_TRUE(test::matchesGolden(bytes, kGoldenDir / "monthly_1995_epson24_6lpi.prn"));

    // Printing waits for no key; the options form comes back as the user left it.
    EXPECT_EQ(session.graphicsPages(), 0);
    const Snapshot& options = session.last();
    ASSERT_EQ(formOf(options), "H1DJIM1 bar") << dump(options);
    for (const char* mark : {"(•) Printer", "(•) Epson 24", "(•) BAR Month", "(•)   6"}) {
        EXPECT_TRUE(options.shows(mark)) << mark;
    }
    EXPECT_EQ(optionBoxes(options)[1], box("19950101"));
    EXPECT_EQ(optionBoxes(options)[2], box("19951231"));
}

// Monthly bars of 1995 on the screen at 6 lines per inch, then `afterPage`.
std::string screenMonthly(std::string_view afterPage) {
    FormKeys options = test::barForm();
    return test::barChart() + monthly1995(options).keys() + std::string(afterPage);
}

TEST(FormsFlow, ScreenChartPageShowsItsBarsAndWaitsForAKey) {
    const Session session(screenMonthly("{Space}"));
    ASSERT_TRUE(ran(session));
    ASSERT_EQ(session.graphicsPages(), 1);
    ASSERT_GE(session.shots.size(), 2u);
    const Snapshot& page = session.shots[session.shots.size() - 2];
    ASSERT_TRUE(page.graphics());
    const IndexedImage image = readIndexedPng(page.png);
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 480);

    // Twelve bars, two pixels wide, at x = 40, 50, ... 150, and no bar pixel anywhere else.
    constexpr int kBars = 12;
    constexpr uint8_t kBar = 14;
    std::vector<int> tops(kBars, 480);
    std::vector<int> bottoms(kBars, -1);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.at(x, y) != kBar) continue;
            const int bar = (x - 40) / 10;
            ASSERT_TRUE(x >= 40 && (x - 40) % 10 < 2 && bar < kBars)
                << "bar pixel at " << x << ", " << y;
            tops[bar] = std::min(tops[bar], y);
            bottoms[bar] = std::max(bottoms[bar], y);
        }
    }
    for (int bar = 0; bar < kBars; ++bar) {
        SCOPED_TRACE(bar);
        ASSERT_LT(tops[bar], bottoms[bar]);
        if (bar > 0) {
            EXPECT_LT(tops[bar], tops[bar - 1]);  // the prices only rise
            EXPECT_LT(bottoms[bar], bottoms[bar - 1]);
        }
    }
    EXPECT_EQ(bottoms[0], 458);  // the page's lowest low sits on the bottom position
    EXPECT_GE(tops[kBars - 1], 20);
    EXPECT_EQ(image.at(40, 27), 0);  // x = 40 is a bar column; the grid dots lie between
    EXPECT_EQ(image.at(46, 27), 9);

    // The key ends the page wait, and the options form comes back.
    EXPECT_EQ(session.lastForm(), "H1DJIM1 bar") << dump(session.last());
}

}  // namespace
}  // namespace dji

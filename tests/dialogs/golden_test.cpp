// Each form as it is displayed, compared with a checked-in screen: its characters, the
// colours of every cell and the cursor. DJICHART_UPDATE_GOLDEN=1 rewrites the files.
#include "support/golden.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dialog_fixture.h"

namespace dji {
namespace {

using test::DialogMachine;

// The directory comes from the DJICHART_SOURCE_DIR macro, which the build must define, and not
// from the directory the test is started in.
const std::filesystem::path kGoldenDir =
    std::filesystem::path(DJICHART_SOURCE_DIR) / "tests" / "dialogs" / "golden";

// Each row's keys start on the main menu, and run() returns when they are used up, so the screen
// compared is the one at the wait after the last key. In the warning row, -1 is refused and the
// form stays up with its warning.
TEST(FormScreens, MatchTheGoldenFiles) {
    struct Row {
        const char* file;
        std::string keys;
        const char* form;
    };
    const std::string bar = test::barChart();
    const std::string pointFigure = test::pointFigureChart();
    const Row rows[] = {
        {"h1djim6.txt", "", "H1DJIM6"},
        {"h1djim1_bar.txt", bar, "H1DJIM1"},
        {"h1djim1_point_figure.txt",
         pointFigure +
             test::pointFigureForm().choose("optEpson24").focus("txtREVERSE").type("2.5").keys(),
         "H1DJIM1"},
        {"h1djim2.txt", pointFigure + test::pointFigureForm().press("cmdOK").keys(), "H1DJIM2"},
        {"h1djim3_warning.txt",
         pointFigure + test::pointFigureEntries("", "19950102", "19950630").keys() +
             FormKeys(H1DJIM3).type("-1").press("cmdOK").keys(),
         "H1DJIM3"},
        {"h1djim4.txt",
         bar + test::barForm().press("cmdOK").keys() + FormKeys(H1DJIM4).type("1995").keys(),
         "H1DJIM4"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        DialogMachine machine(row.keys);
        machine.run();
        ASSERT_TRUE(machine.scriptUsedUp());
        // Checked first, so that keys leading to another form are reported as that and not as a
        // screen difference.
        ASSERT_EQ(machine.formOnScreen(), row.form);
        // The characters come first, then a grid of backgrounds, then one of text colours: an
        // attribute of 0x1F gives 1 in the first grid and F in the second.
        const std::string screen = test::screenWithColours(machine.machine.text);
        EXPECT_TRUE(test::matchesGolden(screen, kGoldenDir / row.file));
    }
}

}  // namespace
}  // namespace dji

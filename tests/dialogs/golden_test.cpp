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

// The path starts from the source tree given by DJICHART_SOURCE_DIR, so the lookup does not follow
// the directory the test is started in.
const std::filesystem::path kGoldenDir =
    std::filesystem::path(DJICHART_SOURCE_DIR) / "tests" / "dialogs" / "golden";

TEST(FormScreens, MatchTheGoldenFiles) {
    struct Row {
        const char* file;
        std::string keys;
        const char* form;
    };
    const std::string pointFigure(test::kPointFigureChart);
    // Five Tabs go one stop past the reversal box, which stays empty. With good dates behind it,
    // OK then opens H1DJIM3, where -1 brings up the warning screen.
    const std::string goodDates = "{Tab}{Tab}{Tab}{Tab}{Tab}19950102{Tab}19950630";
    const Row rows[] = {
        {"h1djim6.txt", "", "H1DJIM6"},
        {"h1djim1_bar.txt", std::string(test::kBarChart), "H1DJIM1"},
        {"h1djim1_point_figure.txt", pointFigure + "{Tab}{Tab}{Down}{Tab}{Tab}2.5", "H1DJIM1"},
        {"h1djim2.txt", pointFigure + std::string(test::kOptionsOk), "H1DJIM2"},
        {"h1djim3_warning.txt", pointFigure + goodDates + "{Tab}{Tab}{Tab}{Enter}-1{Tab}{Enter}",
         "H1DJIM3"},
        {"h1djim4.txt", std::string(test::kBarChart) + std::string(test::kOptionsOk) + "1995",
         "H1DJIM4"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        DialogMachine machine(row.keys);
        machine.run();
        // A script with keys left over, or one that ended on another form, would give the wrong
        // screen to compare or to save. ASSERT stops before that, and the remaining rows are
        // skipped too.
        ASSERT_TRUE(machine.scriptUsedUp());
        ASSERT_EQ(machine.formOnScreen(), row.form);
        const std::string screen = test::screenWithColours(machine.machine.text);
        EXPECT_TRUE(test::matchesGolden(screen, kGoldenDir / row.file));
    }
}

}  // namespace
}  // namespace dji

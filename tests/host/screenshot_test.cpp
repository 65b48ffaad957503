/*
 * Checks how a picture of the shown screen is named by the local time, saved as a PNG and reported
 * in words. saveScreenshot returns the path or throws SnapshotError, while takeScreenshot works in
 * the current directory and turns either outcome into a sentence. The saved bytes are compared
 * with SnapshotWriter's file for the same machine, so both routes must encode alike.
 */
#include "host/screenshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/snapshot.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"

namespace dji {
namespace {

using test::TempDir;

TEST(ScreenshotName, TheLocalTimeToTheSecondThenANumberFromTheSecondOn) {
    struct Case {
        int year, month, day, hour, minute, second, number;
        const char* name;
    };
    const Case cases[] = {
        {2024, 1, 2, 3, 4, 5, 1, "djichart-20240102-030405.png"},
        {1999, 12, 31, 23, 59, 59, 1, "djichart-19991231-235959.png"},
        {2024, 1, 2, 3, 4, 5, 2, "djichart-20240102-030405-2.png"},
        {2024, 1, 2, 3, 4, 5, 12, "djichart-20240102-030405-12.png"},
    };
    for (const Case& c : cases) {
        // std::tm counts years from 1900 and months from 0: January 2024 is 124 and 0.
        std::tm local{};
        local.tm_year = c.year - 1900;
        local.tm_mon = c.month - 1;
        local.tm_mday = c.day;
        local.tm_hour = c.hour;
        local.tm_min = c.minute;
        local.tm_sec = c.second;
        EXPECT_EQ(screenshotName(local, c.number), c.name);
    }
}

// The picture a snapshot of the machine's screen has, byte for byte.
std::string snapshotPng(const Machine& machine) {
    TempDir dir;
    SnapshotWriter writer(dir.path());
    // A new writer saves its first screen whatever it shows, so 0001.png exists in text and
    // graphics mode alike.
    writer.saveIfChanged(machine);
    return test::readFile(dir / "0001.png");
}

TEST(SaveScreenshot, TheSnapshotsPictureOfTheShownScreenNamedByTheTime) {
    TempDir dir;
    test::TestMachine m;
    m.machine.text.print("HELLO", true);
    constexpr std::time_t kWhen = 1700000000;
    std::tm local{};
    // The result depends on the time zone of the computer running the test, so the expected name
    // is computed and not written out.
    localtime_r(&kWhen, &local);

    const std::filesystem::path text = saveScreenshot(shownImage(m.machine), dir.path(), kWhen);
    EXPECT_EQ(text, dir / screenshotName(local));
    EXPECT_EQ(test::readFile(text), snapshotPng(m.machine));

    // The chart page, in the same second: the first one stays.
    ASSERT_TRUE(m.machine.vga.setMode(VideoMode::Graphics12h));
    m.machine.vga.fillRect(10, 20, 30, 40, 14);
    const std::filesystem::path page = saveScreenshot(shownImage(m.machine), dir.path(), kWhen);
    EXPECT_EQ(page, dir / screenshotName(local, 2));
    EXPECT_EQ(test::readFile(page), snapshotPng(m.machine));
}

TEST(SaveScreenshot, AFolderThatCannotBeWrittenIsAnErrorNamingTheFile) {
    TempDir dir;
    test::TestMachine m;
    try {
        saveScreenshot(shownImage(m.machine), dir / "missing", 1700000000);
        FAIL() << "saved";
    } catch (const SnapshotError& e) {
        // Only the start of the name is looked for, as the rest varies with the time zone.
        EXPECT_NE(std::string(e.what()).find((dir / "missing" / "djichart-").string()),
                  std::string::npos)
            << e.what();
    }
}

// F12's words, with the whole path of the file in the working directory or why there is none.
TEST(TakeScreenshot, SaysTheWholePathOfTheFileInTheWorkingDirectoryOrWhyNot) {
    TempDir dir;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::create_directory(dir / "run");
    // The working directory belongs to the whole process. Until it is put back, only EXPECT checks
    // are used, since a failed ASSERT would return and leave later tests in this folder.
    std::filesystem::current_path(dir / "run");
    test::TestMachine m;
    constexpr std::time_t kWhen = 1700000000;
    std::tm local{};
    localtime_r(&kWhen, &local);
    // Asked for again and not built from `dir`, because the system may report the folder with
    // symbolic links resolved.
    const std::filesystem::path whole = std::filesystem::current_path() / screenshotName(local);
    EXPECT_EQ(takeScreenshot(shownImage(m.machine), kWhen),
              "screenshot saved as " + whole.string());
    EXPECT_EQ(test::readFile(whole), snapshotPng(m.machine));

    // The working directory gone: nothing can be written there.
    std::filesystem::remove_all(dir / "run");
    // The failure comes back as words, not an exception, and names the file without a folder.
    const std::string said = takeScreenshot(shownImage(m.machine), kWhen);
    std::filesystem::current_path(before);
    EXPECT_TRUE(said.starts_with("no screenshot: cannot write djichart-")) << said;
}

}  // namespace
}  // namespace dji

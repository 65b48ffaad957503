/*
 * Writes price sets into temporary folders that already hold something and checks what the folder
 * shows afterwards. One test prepares a folder, writes kNewDays over it with test::writeSet and
 * expects the same map of names and bytes as a folder that was empty before. The other puts an
 * obstacle where a link must go, expects a FileError and compares the folder with a snapshot taken
 * just before the write. Both rest on test::folderFiles, where a leftover entry shows as an extra
 * name.
 */
#include "price_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "djidata_fixture.h"

namespace dji {
namespace {

namespace fs = std::filesystem;

using test::fileBytes;
using test::record;

// No date or price is shared with kNewDays, so a record left from the old set changes the bytes
// compared.
const std::vector<PriceRecord> kOldDays{record("19970106", 1050, 1000, 1040),
                                        record("19970107", 1080, 1030, 1070)};
const std::vector<PriceRecord> kNewDays{record("20240102", 0, 0, 10000),
                                        record("20240103", 0, 0, 10100),
                                        record("20240110", 0, 0, 9900)};

// The seven files of the old set as plain files, as a first run copies the sample.
void writePlainSet(const std::string& dir) {
    // A copy, because setWeekFlags changes the records it is given and kOldDays is const. The
    // flags come before deriveFiles, in the same order as in test::writeSet.
    std::vector<PriceRecord> daily = kOldDays;
    setWeekFlags(daily);
    const DerivedFiles derived = deriveFiles(daily);
    const std::vector<std::string> names = priceSetFileNames();
    test::writeFile(dir + names[0], fileBytes(daily, kDailyRecordLength));
    // names[0] is the daily file, so the derived files stand one place further on: derived[0] goes
    // to names[1]. The names are appended to `dir` as they are, so `dir` must end in a slash.
    for (size_t i = 1; i < names.size(); ++i) {
        test::writeFile(dir + names[i], fileBytes(derived[i - 1], kDerivedRecordLength));
    }
}

// Whatever a folder held, a write leaves the seven names as links into the set folder that
// current points at, showing the new set, and nothing of an earlier or a killed write.
TEST(PriceSetLayout, AWriteLeavesTheLinkedSetWhateverTheFolderHeld) {
    test::TempDir reference;
    test::writeSet(reference.path(), kNewDays);
    const std::map<std::string, std::string> expected = test::folderFiles(reference.path());
    struct Row {
        const char* what;
        std::function<void(const std::string&)> prepare;
    };
    const Row rows[] = {
        {"an empty folder", [](const std::string&) {}},
        {"a set of plain files", writePlainSet},
        {"a daily file alone",
         [](const std::string& dir) {
             test::writeFile(dir + "TRNDHIST.DAT", fileBytes(kOldDays, kDailyRecordLength));
         }},
        {"a set written before", [](const std::string& dir) { test::writeSet(dir, kOldDays); }},
        {"a set written before with one name made a plain file",
         [](const std::string& dir) {
             test::writeSet(dir, kOldDays);
             // This takes away the link itself, not the file in the set folder that it leads to,
             // so that a plain file can stand under the name.
             fs::remove(dir + "TRH003.DAT");
             test::writeFile(dir + "TRH003.DAT", "plain");
         }},
        {"what killed writes left",
         [](const std::string& dir) {
             test::writeSet(dir, kOldDays);
             fs::create_directory(dir + "djidata-set-stale");
             test::writeFile(dir + "djidata-set-stale/TRNDHIST.DAT", "stale");
             fs::create_symlink("current/TRNDHIST.DAT", dir + "TRNDHIST.DAT.djidata-tmp");
             fs::create_symlink("djidata-set-stale", dir + "current.djidata-tmp");
             test::writeFile(dir + "TRH001.DAT.djidata-tmp", "an older write's temporary");
         }},
    };
    for (const Row& row : rows) {
        test::TempDir dir;
        row.prepare(dir.path());
        test::writeSet(dir.path(), kNewDays);
        EXPECT_EQ(test::folderFiles(dir.path()), expected) << row.what;
        for (const std::string& name : priceSetFileNames()) {
            // The map above reads through links and cannot tell a link from a plain file with the
            // same bytes. The stored target is compared as text, so it must be the relative
            // current/TRNDHIST.DAT, not an absolute path.
            EXPECT_EQ(fs::read_symlink(dir.path() + name), fs::path("current") / name)
                << row.what << ": " << name;
        }
    }
}

// A folder or a file where a link must go is found before anything is written.
TEST(PriceSetLayout, AWriteRefusesWhatStandsInThePlaceOfALink) {
    struct Row {
        const char* name;
        bool folder;
        std::string message;
    };
    const Row rows[] = {
        {"current", true, "current: is in the way of the link to the set folder"},
        {"current", false, "current: is in the way of the link to the set folder"},
        {"TRH002.DAT", true, "TRH002.DAT: is a folder, not a price file"},
    };
    for (const Row& row : rows) {
        test::TempDir dir;
        writePlainSet(dir.path());
        // For "current" there is nothing to remove in a plain set; fs::remove then returns false
        // without an error.
        fs::remove(dir.path() + row.name);
        if (row.folder) {
            fs::create_directory(dir.path() + row.name);
        } else {
            test::writeFile(dir.path() + row.name, "mine");
        }
        // Taken after the obstacle is in place, so the obstacle itself must survive too.
        const std::map<std::string, std::string> before = test::folderFiles(dir.path());
        try {
            test::writeSet(dir.path(), kNewDays);
            ADD_FAILURE() << row.name << ": written";
        } catch (const FileError& error) {
            EXPECT_EQ(error.what(), dir.path() + row.message);
        }
        EXPECT_EQ(test::folderFiles(dir.path()), before) << row.name;
    }
}

}  // namespace
}  // namespace dji

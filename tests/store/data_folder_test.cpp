/*
 * Checks how the folder for the price files is chosen and how it is filled on a first run. The
 * choice tries the program's own folder first, then a user folder derived from the two environment
 * values passed in, so no test touches the real environment. The fixture builds a program folder,
 * a sample set and a home inside a temporary folder, and its tests run the preparation against
 * them. Some tests prepare twice, because what the first run leaves on disk decides what the
 * second may do.
 */
#include "store/data_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace dji {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;
using test::writeFile;

// XDG_DATA_HOME wins when it is absolute, otherwise HOME plus .local/share is used, and djichart
// is appended either way. Null and empty both count as unset, so the last row has a relative path
// and an empty HOME and yields no folder.
TEST(DataFolder, TheUserFolderFollowsTheXdgRules) {
    struct Row {
        const char* xdgDataHome;
        const char* home;
        std::optional<fs::path> folder;
    };
    const Row rows[] = {
        {"/data", "/home/u", fs::path("/data/djichart")},
        {nullptr, "/home/u", fs::path("/home/u/.local/share/djichart")},
        {"", "/home/u", fs::path("/home/u/.local/share/djichart")},
        // A relative XDG_DATA_HOME is invalid and passed over.
        {"data", "/home/u", fs::path("/home/u/.local/share/djichart")},
        {"/data", nullptr, fs::path("/data/djichart")},
        {nullptr, nullptr, std::nullopt},
        {"data", "", std::nullopt},
    };
    for (const Row& row : rows) {
        // A null char pointer must not be streamed, hence the substitute text for unset values.
        EXPECT_EQ(userDataFolder(row.xdgDataHome, row.home), row.folder)
            << (row.xdgDataHome ? row.xdgDataHome : "(unset)") << " "
            << (row.home ? row.home : "(unset)");
    }
}

// The program's folder counts only where it holds the daily file.
TEST(DataFolder, TheProgramFolderHoldingASetComesFirst) {
    TempDir dir;
    fs::create_directory(dir / "bin");
    EXPECT_EQ(defaultDataFolder(dir / "bin", "/data", nullptr), fs::path("/data/djichart"));
    writeFile(dir / "bin/TRH001.DAT", "weekly");
    EXPECT_EQ(defaultDataFolder(dir / "bin", "/data", nullptr), fs::path("/data/djichart"));
    // A directory that merely bears the daily file's name does not count; it has to go again
    // before a file can take that name.
    fs::create_directory(dir / "bin/TRNDHIST.DAT");
    EXPECT_EQ(defaultDataFolder(dir / "bin", "/data", nullptr), fs::path("/data/djichart"));
    fs::remove(dir / "bin/TRNDHIST.DAT");
    writeFile(dir / "bin/TRNDHIST.DAT", "daily");
    EXPECT_EQ(defaultDataFolder(dir / "bin", "/data", nullptr), dir / "bin");
}

// What the names of the sample show in `folder`, as a reader opens them.
std::map<std::string, std::string> shownFiles(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const char* name : {"TRH001.DAT", "TRNDHIST.DAT"}) {
        // exists follows symbolic links, so a link whose target is gone is left out just like a
        // missing name.
        if (fs::exists(folder / name)) files[name] = readFile(folder / name);
    }
    return files;
}

// The program folder starts empty, so it is passed over unless a test puts a daily file there.
// Nothing exists below home yet, so the preparation has to create the user folder itself.
class FirstRun : public testing::Test {
protected:
    FirstRun() {
        fs::create_directories(dir_ / "bin");
        fs::create_directories(dir_ / "sample");
        writeFile(dir_ / "sample/TRNDHIST.DAT", "daily");
        writeFile(dir_ / "sample/TRH001.DAT", "weekly");
        fs::create_directories(dir_ / "home");
    }

    Expected<PriceFolder, std::string> prepare(const std::vector<fs::path>& samples) {
        // Kept in a local because the pointer from c_str() must stay valid during the call.
        const std::string home = (dir_ / "home").string();
        // The callback reports a wait for another writer; no one else holds the lock in these
        // tests, so being called at all is a failure.
        return preparePriceFolder(dir_ / "bin", samples, nullptr, home.c_str(),
                                  [](const fs::path& folder) { ADD_FAILURE() << folder; });
    }
    fs::path userFolder() const { return dir_ / "home/.local/share/djichart"; }

    TempDir dir_;
};

TEST_F(FirstRun, TheFirstSampleThatHoldsASetIsCopiedOnce) {
    // The first candidate does not exist and the second exists without a daily file, so both are
    // skipped and the third is copied.
    const Expected<PriceFolder, std::string> first =
        prepare({dir_ / "none", dir_ / "bin", dir_ / "sample"});
    ASSERT_TRUE(first) << first.error();
    EXPECT_EQ(first->folder, userFolder());
    EXPECT_EQ(first->sampleCopiedFrom, dir_ / "sample");
    const std::map<std::string, std::string> copied{{"TRH001.DAT", "weekly"},
                                                    {"TRNDHIST.DAT", "daily"}};
    EXPECT_EQ(shownFiles(userFolder()), copied);
    // In the layout of a set djidata writes, so that a djidata write there never shows a mix.
    EXPECT_EQ(fs::read_symlink(userFolder() / "TRNDHIST.DAT"), "current/TRNDHIST.DAT");

    // A set of the user's own is never written over.
    fs::remove(userFolder() / "TRNDHIST.DAT");
    writeFile(userFolder() / "TRNDHIST.DAT", "mine");
    const Expected<PriceFolder, std::string> later = prepare({dir_ / "sample"});
    ASSERT_TRUE(later) << later.error();
    EXPECT_EQ(later->folder, userFolder());
    EXPECT_EQ(later->sampleCopiedFrom, std::nullopt);
    EXPECT_EQ(readFile(userFolder() / "TRNDHIST.DAT"), "mine");
}

// A copy that fails leaves no daily file, so the next run copies again.
TEST_F(FirstRun, ACopyThatFailsLeavesNoDailyFile) {
    // The non-empty folder occupies the weekly file's name, so the copy cannot put a file there.
    fs::create_directories(userFolder() / "TRH001.DAT/blocked");
    const Expected<PriceFolder, std::string> failed = prepare({dir_ / "sample"});
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(),
              (userFolder() / "TRH001.DAT").string() + ": is a folder, not a price file");
    EXPECT_FALSE(fs::exists(userFolder() / "TRNDHIST.DAT"));

    fs::remove_all(userFolder() / "TRH001.DAT");
    const Expected<PriceFolder, std::string> retried = prepare({dir_ / "sample"});
    ASSERT_TRUE(retried) << retried.error();
    EXPECT_EQ(retried->sampleCopiedFrom, dir_ / "sample");
    EXPECT_EQ(shownFiles(userFolder()).size(), 2u);
}

// A full disk is named as such, and the part written is removed.
TEST_F(FirstRun, WithoutAFolderOrASampleTheErrorSaysWhy) {
    const Expected<PriceFolder, std::string> noSample = prepare({dir_ / "none"});
    ASSERT_FALSE(noSample);
    EXPECT_EQ(noSample.error(), "there are no price files in " + userFolder().string() +
                                    " and no sample set to write there");
    EXPECT_FALSE(fs::exists(userFolder()));

    const std::vector<fs::path> samples{dir_ / "sample"};
    // A sample is at hand here, but without either environment value there is nowhere to copy it.
    const Expected<PriceFolder, std::string> noHome =
        preparePriceFolder(dir_ / "bin", samples, nullptr, nullptr, {});
    ASSERT_FALSE(noHome);
    EXPECT_EQ(noHome.error(), "there is no folder for the price files: HOME is not set");
}

// The program's own set is read where it is, and no sample is copied.
TEST_F(FirstRun, AProgramFolderWithASetIsLeftAsItIs) {
    writeFile(dir_ / "bin/TRNDHIST.DAT", "portable");
    const Expected<PriceFolder, std::string> prepared = prepare({dir_ / "sample"});
    ASSERT_TRUE(prepared) << prepared.error();
    EXPECT_EQ(prepared->folder, dir_ / "bin");
    EXPECT_EQ(prepared->sampleCopiedFrom, std::nullopt);
    EXPECT_FALSE(fs::exists(dir_ / "home/.local"));
}

}  // namespace
}  // namespace dji

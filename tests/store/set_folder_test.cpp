#include "store/set_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "store/data_folder.h"
#include "support/temp_dir.h"

namespace dji {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;

// Every name in a folder and what it shows (a folder as "(folder)"), the writers' lock left
// out: a write that failed must leave this as it was.
std::map<std::string, std::string> folderView(const fs::path& folder) {
    std::map<std::string, std::string> view;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name == kSetWritersLockName) continue;
        view[name] = entry.is_directory() ? "(folder)" : readFile(entry.path());
    }
    return view;
}

SetWritersLock lockOf(const fs::path& folder) {
    Expected<SetWritersLock, std::string> lock = SetWritersLock::take(folder, {});
    if (!lock) throw std::runtime_error(lock.error());
    return std::move(*lock);
}

// A writer that finds the lock held says so and waits; the first run that waited finds the
// set written meanwhile and leaves it, never writing the sample over it.
TEST(SetWriters, AFirstRunWaitsForAWriterAndLeavesTheSetItWrote) {
    TempDir dir;
    fs::create_directories(dir / "sample");
    test::writeFile(dir / "sample/TRNDHIST.DAT", "sample");
    const fs::path folder = dir / "home/.local/share/djichart";
    std::optional<SetWritersLock> held = lockOf(folder);

    std::promise<fs::path> waited;
    const std::string home = (dir / "home").string();
    auto firstRun = std::async(std::launch::async, [&] {
        const std::vector<fs::path> samples{dir / "sample"};
        return preparePriceFolder(dir / "bin", samples, nullptr, home.c_str(),
                                  [&](const fs::path& waitedFor) { waited.set_value(waitedFor); });
    });
    EXPECT_EQ(waited.get_future().get(), folder);
    EXPECT_EQ(firstRun.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    const SetFile mine{"TRNDHIST.DAT", "mine"};
    ASSERT_TRUE(writeSet(*held, std::span(&mine, 1)));
    held.reset();

    const Expected<PriceFolder, std::string> prepared = firstRun.get();
    ASSERT_TRUE(prepared) << prepared.error();
    EXPECT_EQ(prepared->sampleCopiedFrom, std::nullopt);
    EXPECT_EQ(readFile(folder / "TRNDHIST.DAT"), "mine");
}

int noSymbolicLinks(const char*, const char*) {
    errno = EPERM;
    return -1;
}
int noHardLinks(const char*, const char*) {
    errno = ENOSYS;
    return -1;
}
int unsupportedHardLinks(const char*, const char*) {
    errno = EOPNOTSUPP;
    return -1;
}

// A file system without links (FAT, exFAT) cannot hold a set: said so, and what the folder
// showed is left as it was.
TEST(SetWriters, AFileSystemWithoutLinksIsSaidToBeOneThatCannotHoldASet) {
    struct Row {
        const char* what;
        LinkCalls links;
        const char* reason;
        bool plainFilesBefore;
    };
    const Row rows[] = {
        {"no symbolic links, an empty folder",
         {noSymbolicLinks, kSystemLinks.hardLink},
         "Operation not permitted",
         false},
        {"no hard links, plain files",
         {kSystemLinks.symbolicLink, noHardLinks},
         "Function not implemented",
         true},
        {"hard links unsupported, plain files",
         {kSystemLinks.symbolicLink, unsupportedHardLinks},
         "Operation not supported",
         true},
    };
    const std::vector<SetFile> files{{"TRH001.DAT", "new weekly"}, {"TRNDHIST.DAT", "new daily"}};
    for (const Row& row : rows) {
        TempDir dir;
        if (row.plainFilesBefore) {
            test::writeFile(dir / "TRNDHIST.DAT", "old daily");
            test::writeFile(dir / "TRH001.DAT", "old weekly");
        }
        const std::map<std::string, std::string> before = folderView(dir.path());
        const Expected<void, std::string> written = writeSet(lockOf(dir.path()), files, row.links);
        ASSERT_FALSE(written) << row.what;
        EXPECT_EQ(written.error(),
                  dir.path() +
                      ": the file system of this folder cannot hold a price set, which "
                      "needs links (" +
                      row.reason + "); name a folder on another file system")
            << row.what;
        EXPECT_EQ(folderView(dir.path()), before) << row.what;
    }
}

}  // namespace
}  // namespace dji

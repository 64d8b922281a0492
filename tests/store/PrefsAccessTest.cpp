// Folders and devices that refuse us: the store keeps the values in memory, says it could not
// save them, and saves them once it can.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <ostream>

#include "StoreTestSupport.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"

namespace {

namespace fs = std::filesystem;
using engine::Prefs;
using engine::StoreStatus;
using storetest::AsUnprivilegedUser;
using storetest::ScratchDir;
using storetest::StoredRows;

constexpr fs::perms kReadOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
constexpr fs::perms kWritableFolder = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec;
constexpr fs::perms kReadOnlyFile = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

void saveBest(const ScratchDir& dir, int value) {
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(dir.path()).ok());
    prefs.SetInt("Best", value);
    ASSERT_TRUE(prefs.Close().ok());
}

std::vector<std::string> folderListing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Refusal {
    const char* name;
    bool folderReadOnly;
    bool fileReadOnly;
};
// Failures name the case, not the bytes of its record.
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }


class PrefsReadOnly : public ::testing::TestWithParam<Refusal> {};

TEST_P(PrefsReadOnly, ValuesAreReadChangesKeptUntilWritingWorksAgain) {
    ScratchDir dir;
    saveBest(dir, 42);
    if (GetParam().fileReadOnly) fs::permissions(dir.file(), kReadOnlyFile);
    if (GetParam().folderReadOnly) fs::permissions(dir.path(), kReadOnlyFolder);
    const std::vector<std::string> before = folderListing(dir.path());

    engine::LogCapture log;
    Prefs prefs;
    {
        AsUnprivilegedUser user;
        engine::StoreResult opened = prefs.Open(dir.path());
        EXPECT_FALSE(opened.ok());
        EXPECT_EQ(opened.status, StoreStatus::ReadOnly) << opened.message;
        EXPECT_FALSE(prefs.IsOpen());
        EXPECT_EQ(prefs.GetInt("Best"), 42);  // the player's progress is still there to see
        prefs.SetInt("Best", 50);
        EXPECT_EQ(prefs.GetInt("Best"), 50);
        std::string failure;
        for (int attempt = 0; attempt < 3; ++attempt) {
            engine::StoreResult flushed = prefs.Flush();
            EXPECT_FALSE(flushed.ok());
            EXPECT_TRUE(prefs.HasUnsavedChanges());
            failure = flushed.message;
        }
        EXPECT_EQ(log.Count("store: " + failure), 1) << "a repeated fault is logged once";
    }
    EXPECT_EQ(folderListing(dir.path()), before);  // nothing moved aside, nothing created

    fs::permissions(dir.path(), kWritableFolder);
    fs::permissions(dir.file(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
    engine::StoreResult retried = prefs.Flush();
    EXPECT_TRUE(retried.ok()) << retried.message;
    EXPECT_TRUE(log.Contains("store: saving works again"));
    EXPECT_FALSE(prefs.HasUnsavedChanges());
    EXPECT_EQ(StoredRows(dir.file())["Best"], 50);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefsReadOnly,
                         ::testing::Values(Refusal{"folder", true, false}, Refusal{"file", false, true},
                                           Refusal{"both", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrefsAccess, AnUnreadableFolderGivesDefaultsAndIsNeverOverwritten) {
    ScratchDir dir;
    saveBest(dir, 42);
    // Run as root, the test itself becomes someone else, for whom the owner's rights are not
    // enough; run unprivileged, it must take its own rights away.
    fs::permissions(dir.path(), geteuid() == 0 ? fs::perms::owner_all : fs::perms::none);
    Prefs prefs;
    {
        AsUnprivilegedUser user;
        engine::StoreResult opened = prefs.Open(dir.path());
        EXPECT_EQ(opened.status, StoreStatus::Unavailable) << opened.message;
        EXPECT_EQ(prefs.GetInt("Best"), 0);
        prefs.SetInt("Best", 1);
        EXPECT_FALSE(prefs.Flush().ok());
    }
    fs::permissions(dir.path(), kWritableFolder);
    // The file's values were never seen, so writing this run's values over them would lose
    // progress: the store stays in memory until it is opened again.
    EXPECT_EQ(prefs.Flush().status, StoreStatus::Unavailable);
    EXPECT_EQ(StoredRows(dir.file())["Best"], 42);
    ASSERT_TRUE(prefs.Open(dir.path()).ok());
    EXPECT_EQ(prefs.GetInt("Best"), 1);  // the unsaved write still wins once the file is known
}

TEST(PrefsAccess, AFolderThatCannotBeCreatedIsCreatedByALaterFlush) {
    ScratchDir dir;
    fs::permissions(dir.path(), kReadOnlyFolder);
    const fs::path data = dir.path() / "data";
    Prefs prefs;
    {
        AsUnprivilegedUser user;
        engine::StoreResult opened = prefs.Open(data);
        EXPECT_EQ(opened.status, StoreStatus::Unavailable) << opened.message;
        prefs.SetInt("Num", 1);
        EXPECT_FALSE(prefs.Flush().ok());
    }
    fs::permissions(dir.path(), kWritableFolder);
    EXPECT_TRUE(prefs.Flush().ok());
    EXPECT_EQ(StoredRows(data / "prefs.db")["Num"], 1);
}

TEST(PrefsAccess, FullDatabaseKeepsOldValuesAndRetriesTheNew) {
    ScratchDir dir;
    saveBest(dir, 42);
    engine::LogCapture log;
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(dir.path(), {.maxFileBytes = 1}).ok());  // no room beyond what it has
    for (int i = 0; i < 1000; ++i) prefs.SetInt("a key that takes room #" + std::to_string(i), i);
    prefs.SetInt("Best", 43);
    engine::StoreResult full = prefs.Flush();
    EXPECT_EQ(full.status, StoreStatus::DiskFull) << full.message;
    EXPECT_TRUE(log.Contains("store: "));
    EXPECT_TRUE(prefs.HasUnsavedChanges());
    EXPECT_EQ(prefs.GetInt("Best"), 43);
    // Nothing of the failed transaction reached the file, and the file was not set aside.
    EXPECT_EQ(StoredRows(dir.file()), (std::map<std::string, long long>{{"Best", 42}}));
    EXPECT_EQ(storetest::IntegrityCheck(dir.file()), "ok");

    // Reopened without the cap, the writes still waiting are saved.
    ASSERT_TRUE(prefs.Open(dir.path()).ok());
    EXPECT_TRUE(prefs.Flush().ok());
    std::map<std::string, long long> rows = StoredRows(dir.file());
    EXPECT_EQ(rows.size(), 1001u);
    EXPECT_EQ(rows["Best"], 43);
    EXPECT_EQ(rows["a key that takes room #999"], 999);
}

TEST(PrefsAccess, DeviceRefusingWritesIsRetriedOnTheSameConnection) {
    ScratchDir dir;
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(dir.path()).ok());
    prefs.SetInt("Best", 1);
    ASSERT_TRUE(prefs.Flush().ok());
    const fs::path wal = fs::path(dir.file()) += "-wal";
    ASSERT_TRUE(fs::exists(wal));
    {
        // No file of ours may grow any more, as on a full device.
        storetest::FileSizeLimit limit(std::max(fs::file_size(wal), fs::file_size(dir.file())));
        for (int i = 0; i < 200; ++i) prefs.SetInt("filler " + std::to_string(i), i);
        prefs.SetInt("Best", 2);
        engine::StoreResult refused = prefs.Flush();
        EXPECT_FALSE(refused.ok());
        EXPECT_TRUE(refused.status == StoreStatus::DiskFull || refused.status == StoreStatus::IoError)
            << refused.message;
        EXPECT_TRUE(prefs.HasUnsavedChanges());
        EXPECT_EQ(prefs.GetInt("Best"), 2);
    }
    engine::StoreResult retried = prefs.Flush();
    EXPECT_TRUE(retried.ok()) << retried.message;
    ASSERT_TRUE(prefs.Close().ok());
    EXPECT_EQ(storetest::IntegrityCheck(dir.file()), "ok");
    std::map<std::string, long long> rows = StoredRows(dir.file());
    EXPECT_EQ(rows["Best"], 2);
    EXPECT_EQ(rows.size(), 201u);
}

}  // namespace

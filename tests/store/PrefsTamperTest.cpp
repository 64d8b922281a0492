// The open store file damaged from outside while the game runs (emptied, cut short or
// overwritten in place, garbage in its shared-memory index): the flush after it finds out by
// reading back what it wrote, says so, and writes every value again.

#include <gtest/gtest.h>

#include <functional>

#include "StoreTestSupport.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"

namespace {

namespace fs = std::filesystem;
using engine::Prefs;
using engine::StoreStatus;
using storetest::ReadBytes;
using storetest::ScratchDir;
using storetest::WriteBytes;

std::string noise(size_t count) {
    std::string bytes(count, '\0');
    unsigned state = 977;
    for (char& c : bytes) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
    return bytes;
}

struct Tamper {
    const char* name;
    std::function<void(const fs::path& file)> apply;
    bool losesRows;  // whether the file itself lost values (else SQLite's log still holds them)
};

const Tamper kTampers[] = {
    {"emptied", [](const fs::path& f) { fs::resize_file(f, 0); }, true},
    {"cut_to_one_page", [](const fs::path& f) { fs::resize_file(f, 4096); }, true},
    {"overwritten", [](const fs::path& f) { WriteBytes(f, noise(fs::file_size(f))); }, true},
    {"garbage_in_shm", [](const fs::path& f) { WriteBytes(fs::path(f) += "-shm", noise(32768)); }, false},
    {"wal_removed", [](const fs::path& f) { fs::remove(fs::path(f) += "-wal"); }, false},
};

class PrefsTampered : public ::testing::TestWithParam<Tamper> {};

TEST_P(PrefsTampered, TheNextFlushNoticesAndWritesEverythingAgain) {
    ScratchDir dir;
    engine::LogCapture log;
    {
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(dir.path()).ok());
        for (int i = 0; i < 1000; ++i) prefs.SetInt("Level" + std::to_string(i) + " of the long campaign", i);
        prefs.SetInt("Coins", 40);
        // Closed and opened again, so that the rows are in the main file, not in SQLite's log.
        ASSERT_TRUE(prefs.Close().ok());
        ASSERT_TRUE(prefs.Open(dir.path()).ok());
        prefs.SetInt("Coins", 41);
        ASSERT_EQ(prefs.Flush().status, StoreStatus::Ok);

        GetParam().apply(dir.file());
        prefs.SetInt("Coins", 42);
        engine::StoreResult r = prefs.Flush();
        if (GetParam().losesRows) {
            EXPECT_EQ(r.status, StoreStatus::Recovered) << r.message;
            EXPECT_TRUE(log.Contains("was damaged")) << "the damage is reported";
        } else {
            EXPECT_TRUE(r.ok()) << r.message;
        }
        // From now on the file holds everything again, and later flushes are plain.
        prefs.SetInt("Coins", 43);
        EXPECT_EQ(prefs.Flush().status, StoreStatus::Ok);
    }
    std::map<std::string, long long> rows = storetest::StoredRows(dir.file());
    EXPECT_EQ(rows.size(), 1001u);
    EXPECT_EQ(rows["Coins"], 43);
    EXPECT_EQ(rows["Level999 of the long campaign"], 999);
    EXPECT_EQ(storetest::IntegrityCheck(dir.file()), "ok");
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefsTampered, ::testing::ValuesIn(kTampers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

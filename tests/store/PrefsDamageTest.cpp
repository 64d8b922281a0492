// A damaged database file is set aside and a fresh one started; nothing crashes, nothing is
// reported saved that was not.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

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

// A store file of several pages: enough keys that truncation cuts into the table itself.
void writeSeveralPages(const ScratchDir& dir) {
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(dir.path()).ok());
    // 401 keys with long names, counting Best, spread the table over more than four 4096-byte
    // pages, which the damage cases below count on when they cut or overwrite at fixed offsets.
    for (int i = 0; i < 400; ++i) prefs.SetInt("key number " + std::to_string(i) + " with some length", i);
    prefs.SetInt("Best", 500);
    ASSERT_TRUE(prefs.Close().ok());
    // A leftover log could still hold rows that the damage to the main file is meant to destroy,
    // so each case starts without one.
    ASSERT_FALSE(fs::exists(fs::path(dir.file()) += "-wal"));  // closed cleanly: all in the main file
    ASSERT_GT(fs::file_size(dir.file()), 4u * 4096);
}

// One way to spoil a closed store file. apply gets the path of the main database file and changes
// it on disk while no store has it open.
struct Damage {
    const char* name;
    std::function<void(const fs::path&)> apply;
};
// Failures name the case, not the bytes of its record.
void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }


// The seed is fixed, so each run damages the file with the same bytes and a failure can be
// repeated. The byte is taken from bit 16 upwards because the low bits of such a generator repeat
// after very few steps; the unsigned arithmetic wraps by definition.
std::string pseudoRandomBytes(size_t count) {
    std::string bytes(count, '\0');
    unsigned state = 12345;
    for (char& c : bytes) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
    return bytes;
}

// The cases run from damage visible in the first bytes to damage that leaves the header whole. The
// half-plus-1000 cut is meant to end the file between page boundaries, unlike the cut at 4096,
// which leaves exactly one full page.
const Damage kDamages[] = {
    {"zero-length", [](const fs::path& f) { fs::resize_file(f, 0); }},
    {"garbage header",
     [](const fs::path& f) {
         std::string bytes = ReadBytes(f);
         // The text is exactly 16 characters, the length of SQLite's header string, so the file
         // keeps its size and everything after those bytes.
         bytes.replace(0, 16, "not a database!!");
         WriteBytes(f, bytes);
     }},
    {"random bytes", [](const fs::path& f) { WriteBytes(f, pseudoRandomBytes(3 * 4096)); }},
    {"text file", [](const fs::path& f) { WriteBytes(f, "Best=500\nNum=3\n"); }},
    {"truncated inside the header", [](const fs::path& f) { fs::resize_file(f, 50); }},
    {"truncated to the first page", [](const fs::path& f) { fs::resize_file(f, 4096); }},
    {"truncated inside a page", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2 + 1000); }},
    {"table page scribbled over",
     [](const fs::path& f) {
         std::string bytes = ReadBytes(f);
         // Overwrites bytes 8192 to 12287, the third 4096-byte page. The first page still looks
         // like a proper database, so the damage shows only when the content is read. The file is
         // over 16384 bytes, so the range lies inside it and the size does not change.
         bytes.replace(2 * 4096, 4096, pseudoRandomBytes(4096));
         WriteBytes(f, bytes);
     }},
};

class PrefsDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(PrefsDamage, FileIsSetAsideAndAFreshOneStarted) {
    ScratchDir dir;
    writeSeveralPages(dir);
    GetParam().apply(dir.file());
    // Taken after the damage and before Open, because Open moves the file away and puts a new one
    // at the same path.
    const std::string damaged = ReadBytes(dir.file());

    engine::LogCapture log;
    Prefs prefs;
    engine::StoreResult result = prefs.Open(dir.path());
    EXPECT_EQ(result.status, StoreStatus::Recovered) << result.message;
    // Recovered counts as ok: the store is usable, although its earlier values are gone.
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.setAside, fs::path(dir.file()) += ".damaged-1");
    EXPECT_EQ(ReadBytes(result.setAside), damaged);  // kept as it was, for whoever looks into it
    EXPECT_TRUE(log.Contains("store: " + dir.file().string() + " was damaged")) << result.message;

    // Defaults from now on, and the fresh file works.
    EXPECT_EQ(prefs.Size(), 0u);
    // The file held 500 before the damage; nothing is salvaged from it, even where some pages were
    // still whole.
    EXPECT_EQ(prefs.GetInt("Best"), 0);
    prefs.SetInt("Num", 1);
    ASSERT_TRUE(prefs.Flush().ok());
    EXPECT_EQ(storetest::IntegrityCheck(dir.file()), "ok");
    // Num is the only row, so nothing of the damaged table leaked into the fresh file.
    EXPECT_EQ(storetest::StoredRows(dir.file()), (std::map<std::string, long long>{{"Num", 1}}));
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, so "zero-length"
// becomes "zero_length". Names must still differ from each other after this replacement.
INSTANTIATE_TEST_SUITE_P(Cases, PrefsDamage, ::testing::ValuesIn(kDamages), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

TEST(PrefsDamageNaming, EachDamagedFileGetsItsOwnName) {
    ScratchDir dir;
    // The set-aside files of earlier rounds stay in the folder, so in round 2 the suffix
    // .damaged-1 is taken and the store has to move on to .damaged-2.
    for (int round = 1; round <= 3; ++round) {
        WriteBytes(dir.file(), "garbage " + std::to_string(round));
        WriteBytes(fs::path(dir.file()) += "-wal", "stale log " + std::to_string(round));
        Prefs prefs;
        engine::StoreResult result = prefs.Open(dir.path());
        ASSERT_EQ(result.status, StoreStatus::Recovered);
        fs::path aside = fs::path(dir.file()) += ".damaged-" + std::to_string(round);
        EXPECT_EQ(result.setAside, aside);
        EXPECT_EQ(ReadBytes(aside), "garbage " + std::to_string(round));
        // The log went with its file: replayed onto the fresh database it would corrupt it.
        EXPECT_EQ(ReadBytes(fs::path(aside) += "-wal"), "stale log " + std::to_string(round));
        prefs.SetInt("Num", round);
        // Closing first makes the store let go of the file before it is removed, and the next
        // round plants its own garbage and stale log at the same path.
        ASSERT_TRUE(prefs.Close().ok());
        fs::remove(dir.file());
    }
}

// The path is occupied by something that cannot be opened as a database at all. It is moved aside
// whole, as the is_directory check shows, and the flush then works on a regular file.
TEST(PrefsDamageKinds, ADirectoryInPlaceOfTheFileIsSetAside) {
    ScratchDir dir;
    fs::create_directory(dir.file());
    Prefs prefs;
    engine::StoreResult result = prefs.Open(dir.path());
    EXPECT_EQ(result.status, StoreStatus::Recovered) << result.message;
    EXPECT_TRUE(fs::is_directory(result.setAside));
    prefs.SetInt("Num", 1);
    EXPECT_TRUE(prefs.Flush().ok());
}

TEST(PrefsDamageKinds, SomeoneElsesTableIsNotWrittenInto) {
    ScratchDir dir;
    // This is a sound database with a table of the right name but other columns, so only a look at
    // the table's layout can tell that it is not the store's. Create and insert are separate calls
    // because the helper runs just the first statement of its text.
    storetest::QueryCreating(dir.file(), "CREATE TABLE prefs(name TEXT, amount REAL)");
    storetest::Query(dir.file(), "INSERT INTO prefs VALUES('Best', 1.5)");
    Prefs prefs;
    engine::StoreResult result = prefs.Open(dir.path());
    EXPECT_EQ(result.status, StoreStatus::Recovered) << result.message;
    // The foreign row can still be read from the file that was set aside, so it was moved and not
    // emptied or converted.
    EXPECT_EQ(storetest::Query(result.setAside, "SELECT name FROM prefs"), std::vector<std::string>{"Best"});
}

TEST(PrefsDamageKinds, RowsThatAreNotIntegersAreSkippedNotFatal) {
    ScratchDir dir;
    {
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(dir.path()).ok());
        prefs.SetInt("Best", 3);
    }
    // 1099511627776 is 2 to the power 40, an integer in SQLite but too large for an int. With the
    // text and the real value that makes the three ignored rows the log line counts.
    storetest::Query(dir.file(), "INSERT INTO prefs VALUES('huge', 1099511627776), ('text', 'x'), ('real', 2.5)");
    engine::LogCapture log;
    Prefs prefs;
    // Ok and not Recovered: bad rows alone do not cause the file to be set aside, and the good row
    // next to them is still loaded.
    EXPECT_EQ(prefs.Open(dir.path()).status, StoreStatus::Ok);
    EXPECT_EQ(prefs.GetInt("Best"), 3);
    EXPECT_FALSE(prefs.HasKey("huge"));
    EXPECT_FALSE(prefs.HasKey("text"));
    EXPECT_FALSE(prefs.HasKey("real"));
    EXPECT_TRUE(log.Contains("ignored 3 stored values"));
    // Writing the key again replaces the bad row.
    prefs.SetInt("huge", 1);
    ASSERT_TRUE(prefs.Flush().ok());
    EXPECT_EQ(storetest::StoredRows(dir.file())["huge"], 1);
}

// What happens to the file under an open store, from outside.
struct Loss {
    const char* name;
    std::function<void(const ScratchDir&)> apply;
    // The complete table, not just the rows that must be present; the test compares the maps for
    // equality.
    std::map<std::string, long long> expected;  // after the next flush
};
// Failures name the case, not the bytes of its record.
void PrintTo(const Loss& c, std::ostream* os) { *os << c.name; }


class PrefsFileLost : public ::testing::TestWithParam<Loss> {};

TEST_P(PrefsFileLost, TheNextFlushWritesEverythingAtThePathAgain) {
    ScratchDir dir;
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(dir.path()).ok());
    prefs.SetInt("Best", 40);
    prefs.SetInt("Num", 1);
    ASSERT_TRUE(prefs.Flush().ok());
    GetParam().apply(dir);
    // Only Num changes after the loss, yet Best is expected in the file too. A flush that wrote
    // just the changed keys would leave Best out.
    prefs.SetInt("Num", 2);
    engine::StoreResult result = prefs.Flush();
    EXPECT_TRUE(result.ok()) << result.message;
    EXPECT_EQ(storetest::StoredRows(dir.file()), GetParam().expected);
}

const Loss kLosses[] = {
    {"deleted",
     [](const ScratchDir& dir) {
         // The suffixes cover the main file, the write-ahead log and the shared-memory index.
         // fs::remove returns false for an absent file without throwing, so it does not matter
         // which of them exist.
         for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(fs::path(dir.file()) += suffix);
     },
     {{"Best", 40}, {"Num", 2}}},
    // Another store file moved into its place: its keys are kept, this run's values win.
    {"replaced",
     [](const ScratchDir& dir) {
         ScratchDir other;
         {
             // The inner scope ends before the rename, so the other store has saved its values and
             // closed its file by the time it is moved.
             Prefs prefs;
             ASSERT_TRUE(prefs.Open(other.path()).ok());
             prefs.SetInt("Best", 7);
             prefs.SetInt("Alock3", 3);
         }
         // The open store's handle still refers to the old file, which no longer has a name; only
         // the path leads to the new one. Best is 7 there and 40 in memory, and 40 is expected.
         fs::rename(other.file(), dir.file());
     },
     {{"Alock3", 3}, {"Best", 40}, {"Num", 2}}},
};

// These names go to GoogleTest unchanged, so a new case needs a name of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PrefsFileLost, ::testing::ValuesIn(kLosses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

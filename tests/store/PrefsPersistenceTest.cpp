// When values reach the file, and what a later run finds there.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <limits>

#include "StoreTestSupport.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"

namespace {

using engine::Prefs;
using engine::StoreStatus;
using storetest::ScratchDir;
using storetest::StoredRows;

TEST(PrefsPersistence, OpenCreatesTheFolderAndAnEmptyStore) {
    ScratchDir dir;
    // Neither "a" nor "b" exists yet, so Open has to create both levels.
    auto nested = dir.path() / "a" / "b";
    Prefs prefs;
    engine::StoreResult result = prefs.Open(nested);
    EXPECT_EQ(result.status, StoreStatus::Ok) << result.message;
    EXPECT_TRUE(result.message.empty());
    EXPECT_TRUE(prefs.IsOpen());
    EXPECT_EQ(prefs.File(), nested / "prefs.db");
    EXPECT_TRUE(std::filesystem::is_regular_file(nested / "prefs.db"));
    EXPECT_EQ(prefs.Size(), 0u);
}

TEST(PrefsPersistence, FlushWritesOnlyWhatItSaysItWrote) {
    ScratchDir dir;
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(dir.path()).ok());
    prefs.SetInt("cash", 5738);
    prefs.SetInt("Num", 2);
    EXPECT_TRUE(prefs.HasUnsavedChanges());
    // StoredRows reads through a connection of its own, so it sees what was committed to the file
    // and not what the store holds in memory.
    EXPECT_TRUE(StoredRows(dir.file()).empty());  // a write alone touches no file
    ASSERT_TRUE(prefs.Flush().ok());
    EXPECT_FALSE(prefs.HasUnsavedChanges());
    EXPECT_EQ(StoredRows(dir.file()), (std::map<std::string, long long>{{"Num", 2}, {"cash", 5738}}));

    // Two writes to one key between flushes: only the last value, 4, has to reach the file.
    prefs.SetInt("Num", 3);
    prefs.SetInt("Num", 4);
    ASSERT_TRUE(prefs.Flush().ok());
    EXPECT_EQ(StoredRows(dir.file())["Num"], 4);
    // Nothing changed: still a successful save.
    EXPECT_TRUE(prefs.Flush().ok());
}

TEST(PrefsPersistence, DestructionSavesUnflushedValues) {
    ScratchDir dir;
    {
        // No Flush or Close is called in this scope; the destructor alone has to save the value.
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(dir.path()).ok());
        prefs.SetInt("Best", 42);
    }
    Prefs reopened;
    ASSERT_TRUE(reopened.Open(dir.path()).ok());
    EXPECT_EQ(reopened.GetInt("Best"), 42);
}

TEST(PrefsPersistence, ValuesSurviveAProcessRestart) {
    ScratchDir dir;
    // The fork comes before this test opens a store, since an SQLite connection must not be
    // carried across a fork.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child reports through its exit code, because a failed assertion there would be
        // recorded only in its own copy of the test state. The code stays 1 unless Open succeeds.
        int code = 1;
        {
            Prefs prefs;
            if (prefs.Open(dir.path()).ok()) {
                prefs.SetInt("Selected3", 3);
                prefs.SetInt("Best2", -20);
                code = 0;
            }
        }  // the store saves itself as the program ends
        // _exit ends the child without running the destructor of dir, which would delete the
        // folder before the parent reads it, and without going on into the rest of the test run.
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    Prefs prefs;
    ASSERT_EQ(prefs.Open(dir.path()).status, StoreStatus::Ok);
    EXPECT_EQ(prefs.GetInt("Selected3"), 3);
    EXPECT_EQ(prefs.GetInt("Best2"), -20);
    EXPECT_EQ(storetest::IntegrityCheck(dir.file()), "ok");
}

TEST(PrefsPersistence, WritesBeforeOpenWinOverTheFile) {
    ScratchDir dir;
    {
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(dir.path()).ok());
        prefs.SetInt("Best", 3);
        prefs.SetInt("Num", 5);
    }
    Prefs prefs;
    // Set before Open, so loading the file must fill in Num but leave this 7 in place of the
    // stored 3.
    prefs.SetInt("Best", 7);
    ASSERT_TRUE(prefs.Open(dir.path()).ok());
    EXPECT_EQ(prefs.GetInt("Best"), 7);
    EXPECT_EQ(prefs.GetInt("Num"), 5);
    // The 7 exists only in memory so far; the merge has to leave it marked as unsaved or the next
    // flush would skip it.
    EXPECT_TRUE(prefs.HasUnsavedChanges());
    ASSERT_TRUE(prefs.Flush().ok());
    EXPECT_EQ(StoredRows(dir.file())["Best"], 7);
}

TEST(PrefsPersistence, OpeningAnotherFolderSwitchesFiles) {
    ScratchDir first, second;
    {
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(second.path()).ok());
        prefs.SetInt("Num", 9);
    }
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(first.path()).ok());
    prefs.SetInt("Alock1", 1);
    ASSERT_TRUE(prefs.Open(second.path()).ok());  // saves the first file on the way out
    // Unlike values written before the first Open, values that belong to the first folder are not
    // carried into the second.
    EXPECT_FALSE(prefs.HasKey("Alock1"));
    EXPECT_EQ(prefs.GetInt("Num"), 9);
    EXPECT_EQ(StoredRows(first.file())["Alock1"], 1);
    EXPECT_EQ(StoredRows(second.file()).count("Alock1"), 0u);
}

TEST(PrefsPersistence, CloseSavesAndKeepsValuesInMemory) {
    ScratchDir dir;
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(dir.path()).ok());
    prefs.SetInt("FB", 2);
    EXPECT_TRUE(prefs.Close().ok());
    EXPECT_FALSE(prefs.IsOpen());
    EXPECT_EQ(prefs.GetInt("FB"), 2);
    EXPECT_EQ(StoredRows(dir.file())["FB"], 2);
    // Closed: a later write can no longer be saved, and the store says so.
    prefs.SetInt("FB", 1);
    // The failed flush must keep the change marked as unsaved, so that the caller is not told it
    // was stored.
    EXPECT_EQ(prefs.Flush().status, StoreStatus::Unavailable);
    EXPECT_TRUE(prefs.HasUnsavedChanges());
}

TEST(PrefsPersistence, AStoreNeverOpenedReportsThatNothingIsSaved) {
    engine::LogCapture log;
    Prefs prefs;
    prefs.SetInt("ADS", 1);
    engine::StoreResult result = prefs.Flush();
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.status, StoreStatus::Unavailable);
    EXPECT_TRUE(prefs.HasUnsavedChanges());
    EXPECT_TRUE(log.Lines().empty());  // an in-memory store is a choice, not a fault
}

TEST(PrefsPersistence, OpenWithoutAFolderWorksInMemoryAndSaysSo) {
    engine::LogCapture log;
    Prefs prefs;
    engine::StoreResult result = prefs.Open("");
    EXPECT_EQ(result.status, StoreStatus::Unavailable);
    EXPECT_FALSE(result.message.empty());
    EXPECT_TRUE(log.Contains("store: "));
    // After the failed Open the store still takes writes and answers reads from memory.
    prefs.SetInt("Num", 1);
    EXPECT_EQ(prefs.GetInt("Num"), 1);
}

TEST(PrefsPersistence, FlushIfDueSavesEveryIntervalWhileThereAreChanges) {
    ScratchDir dir;
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(dir.path()).ok());
    prefs.SetFlushInterval(3.0);
    prefs.SetInt("run", 0);
    EXPECT_FALSE(prefs.FlushIfDue(10.0));  // the first call starts the clock
    // The clock started at 10.0, so 2.9 seconds have passed here and exactly 3.0 on the next call,
    // which is enough to be due.
    EXPECT_FALSE(prefs.FlushIfDue(12.9));
    // The returned value is empty when no flush was tried. Being set says only that one ran, so
    // its result is checked separately.
    auto due = prefs.FlushIfDue(13.0);
    ASSERT_TRUE(due);
    EXPECT_TRUE(due->ok());
    EXPECT_EQ(StoredRows(dir.file())["run"], 0);

    prefs.SetInt("run", 1);
    // The interval counts from the last save at 13.0: one second has passed here, three at 16.0.
    EXPECT_FALSE(prefs.FlushIfDue(14.0));
    EXPECT_TRUE(prefs.FlushIfDue(16.0));
    EXPECT_EQ(StoredRows(dir.file())["run"], 1);
    EXPECT_FALSE(prefs.FlushIfDue(100.0));  // nothing to save

    // A clock that starts again from zero restarts the interval rather than stalling it.
    prefs.SetInt("run", 2);
    // 0.5 lies before the last save at 16.0, so counting starts again from 0.5 and the next save
    // is due at 3.5. Without the restart nothing would be saved until the clock passed 19.0.
    EXPECT_FALSE(prefs.FlushIfDue(0.5));
    EXPECT_TRUE(prefs.FlushIfDue(3.5));
    EXPECT_FALSE(prefs.FlushIfDue(std::numeric_limits<double>::quiet_NaN()));
}

// A log sink that saves the store from inside a save, as an event filter may do while SDL
// pumps events: the inner flush must step aside without touching the transaction.
class FlushingSink : public engine::LogSink {
public:
    explicit FlushingSink(Prefs& prefs) : prefs_(prefs) { engine::AddLogSink(this); }
    ~FlushingSink() override { engine::RemoveLogSink(this); }
    void Write(engine::LogLevel, std::string_view) override {
        // Runs for each log line while registered. If the inner flush logged anything itself, it
        // would call back into this method again.
        inner.push_back(prefs_.Flush().status);
        // A write made in the middle of a save must be kept in memory; the test reads it back
        // after the outer flush.
        prefs_.SetInt("written-during-flush", 1);
    }
    std::vector<StoreStatus> inner;

private:
    Prefs& prefs_;
};

TEST(PrefsPersistence, AFlushFromInsideAFlushStepsAside) {
    ScratchDir dir;
    Prefs prefs;
    // With a limit of one byte the file has no room to grow, so the 500 long keys below cannot all
    // be stored and the flush fails as on a full disk.
    ASSERT_TRUE(prefs.Open(dir.path(), {.maxFileBytes = 1}).ok());
    for (int i = 0; i < 500; ++i) prefs.SetInt("a long key to fill pages quickly #" + std::to_string(i), i);
    // Registered only now, so that lines logged by Open do not reach it. Declared after prefs, it
    // is also destroyed first and never calls a store that is already gone.
    FlushingSink sink(prefs);
    engine::StoreResult outer = prefs.Flush();  // full: its log line runs the sink
    EXPECT_EQ(outer.status, StoreStatus::DiskFull) << outer.message;
    // Exactly one entry: the outer flush logged one line, and the flush tried from inside it was
    // turned away as Busy.
    EXPECT_EQ(sink.inner, std::vector<StoreStatus>{StoreStatus::Busy});
    EXPECT_EQ(prefs.GetInt("written-during-flush"), 1);
    EXPECT_TRUE(prefs.HasUnsavedChanges());
    // The refused save must leave the file a sound database, not a half-written one.
    EXPECT_EQ(storetest::IntegrityCheck(dir.file()), "ok");
}

}  // namespace

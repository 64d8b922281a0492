// Reading and writing an existing key allocates nothing: a red-light frame writes dozens of keys.
//
// This file replaces the global allocation functions for the whole test program, to count.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>

#include "StoreTestSupport.h"
#include "platform/store/Prefs.h"
#include "../support/AllocationCounter.h"


namespace {

using engine::Prefs;

const char* const kKeys[] = {"Best", "redgreenLight12", "a key far longer than the small-string buffer", "Death5"};

long allocationsDuring(const std::function<void()>& work) {
    long before = enginetest::AllocationCount();
    work();
    return enginetest::AllocationCount() - before;
}

void touchEveryKey(Prefs& prefs) {
    for (int round = 0; round < 100; ++round) {
        for (const char* key : kKeys) {
            prefs.SetInt(key, prefs.GetInt(key) + round);
            EXPECT_TRUE(prefs.HasKey(key));
        }
    }
}

TEST(PrefsAllocation, ExistingKeysInMemoryAllocateNothing) {
    Prefs prefs;
    // A new key does allocate: the counter is live in this program.
    EXPECT_GT(allocationsDuring([&] { for (const char* key : kKeys) prefs.SetInt(key, 1); }), 0);
    EXPECT_EQ(allocationsDuring([&] { touchEveryKey(prefs); }), 0);
}

TEST(PrefsAllocation, SavedKeysBecomingUnsavedAllocateNothing) {
    storetest::ScratchDir dir;
    {
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(dir.path()).ok());
        for (const char* key : kKeys) prefs.SetInt(key, 1);
        ASSERT_TRUE(prefs.Flush().ok());
        ASSERT_FALSE(prefs.HasUnsavedChanges());
        EXPECT_EQ(allocationsDuring([&] { touchEveryKey(prefs); }), 0);
    }
    // Keys loaded from the file, never written this run.
    Prefs loaded;
    ASSERT_TRUE(loaded.Open(dir.path()).ok());
    EXPECT_EQ(allocationsDuring([&] { touchEveryKey(loaded); }), 0);
}

}  // namespace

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

namespace {
std::atomic<long> allocations{0};
}

// GCC cannot see that these replacements pair malloc with free themselves.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using engine::Prefs;

const char* const kKeys[] = {"Best", "redgreenLight12", "a key far longer than the small-string buffer", "Death5"};

long allocationsDuring(const std::function<void()>& work) {
    long before = allocations.load();
    work();
    return allocations.load() - before;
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
    for (const char* key : kKeys) prefs.SetInt(key, 1);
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

// The preference store's costs: a write to an existing key against a plain hash map (a
// red-light frame writes dozens of keys), and saving a frame's worth of changed keys.
//
// Goal: SetInt within 1.5x of std::unordered_map<std::string, int>, with no allocation.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/Prefs.h"
#include "../../tests/support/AllocationCounter.h"


namespace {

// The keys a red-light level's clock writes every frame, and the game's saved keys beside them.
std::vector<std::string> frameKeys() {
    // These 8 names, the 12 light keys and the 5 numbered Death keys below make 25 distinct keys.
    std::vector<std::string> keys = {"redgreen", "redgreen2", "redgreen3", "Death", "Player", "PlayerDeath",
                                     "run", "redLight"};
    for (int i = 1; i <= 12; ++i) keys.push_back("redgreenLight" + std::to_string(i));
    for (int i = 1; i <= 5; ++i) keys.push_back("Death" + std::to_string(i));
    return keys;
}

std::vector<std::string> savedKeys() {
    // Nine names plus six Alock/Selected pairs (3 to 8) make 21 keys, none of which occurs in
    // frameKeys, so the two lists can be joined without duplicates.
    std::vector<std::string> keys = {"cash", "Best", "Best2", "Num", "ADS", "FB", "FB2", "Selected", "Alock1"};
    for (int i = 3; i <= 8; ++i) {
        keys.push_back("Alock" + std::to_string(i));
        keys.push_back("Selected" + std::to_string(i));
    }
    return keys;
}

// With 25 frame keys, 75 writes go round the list three times, so each key is written three times
// per iteration.
constexpr int kWritesPerFrame = 75;

// Divides the allocations since `before` by the total number of writes. Call it after the timed
// loop, when state.iterations() holds the final count: 1,000 iterations with 75,000 new
// allocations would report 1.0.
void setAllocationCounter(benchmark::State& state, long before) {
    state.counters["allocs_per_write"] = benchmark::Counter(
        static_cast<double>(enginetest::AllocationCount() - before) / static_cast<double>(state.iterations() * kWritesPerFrame));
}

void BM_UnorderedMapWrite(benchmark::State& state) {
    const std::vector<std::string> keys = frameKeys();
    std::unordered_map<std::string, int> map;
    // Both key sets are inserted up front, so the timed loop overwrites existing entries and never
    // pays for an insertion or a rehash.
    for (const std::string& k : savedKeys()) map[k] = 1;
    for (const std::string& k : keys) map[k] = 0;
    int value = 0;
    // Read after the map is filled, so that the set-up's allocations stay out of the result.
    long before = enginetest::AllocationCount();
    for (auto _ : state) {
        for (int i = 0; i < kWritesPerFrame; ++i) map[keys[i % keys.size()]] = ++value;
        // Makes the compiler treat the stored values as observed, so it can't drop writes that a
        // later one replaces.
        benchmark::ClobberMemory();
    }
    setAllocationCounter(state, before);
    state.SetItemsProcessed(state.iterations() * kWritesPerFrame);
}
BENCHMARK(BM_UnorderedMapWrite);

void BM_PrefsSetInt(benchmark::State& state) {
    const std::vector<std::string> keys = frameKeys();
    engine::Prefs prefs;
    // The same contents as the hash map benchmark, so the two write timings can be compared
    // directly.
    for (const std::string& k : savedKeys()) prefs.SetInt(k, 1);
    for (const std::string& k : keys) prefs.SetInt(k, 0);
    int value = 0;
    long before = enginetest::AllocationCount();
    for (auto _ : state) {
        for (int i = 0; i < kWritesPerFrame; ++i) prefs.SetInt(keys[i % keys.size()], ++value);
        benchmark::ClobberMemory();
    }
    setAllocationCounter(state, before);
    state.SetItemsProcessed(state.iterations() * kWritesPerFrame);
}
BENCHMARK(BM_PrefsSetInt);

void BM_UnorderedMapRead(benchmark::State& state) {
    const std::vector<std::string> keys = frameKeys();
    std::unordered_map<std::string, int> map;
    for (const std::string& k : keys) map[k] = 1;
    for (auto _ : state) {
        int sum = 0;
        // The result of find is used without an end check because each key was inserted above.
        for (int i = 0; i < kWritesPerFrame; ++i) sum += map.find(keys[i % keys.size()])->second;
        // Without a use of the sum the compiler could remove the reads altogether.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kWritesPerFrame);
}
BENCHMARK(BM_UnorderedMapRead);

void BM_PrefsGetInt(benchmark::State& state) {
    const std::vector<std::string> keys = frameKeys();
    engine::Prefs prefs;
    for (const std::string& k : keys) prefs.SetInt(k, 1);
    for (auto _ : state) {
        int sum = 0;
        for (int i = 0; i < kWritesPerFrame; ++i) sum += prefs.GetInt(keys[i % keys.size()]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kWritesPerFrame);
}
BENCHMARK(BM_PrefsGetInt);

// A scratch folder for the database, removed at the end.
class BenchDir {
public:
    BenchDir() {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string.
        std::string pattern = (std::filesystem::temp_directory_path() / "fb-store-bench-XXXXXX").string();
        // path_ stays empty when the folder can't be made, which tells the destructor that there
        // is nothing to remove.
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchDir() {
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing from a
        // destructor.
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// One save of 75 changed keys, as the periodic flush does after a busy stretch.
void BM_PrefsFlush75DirtyKeys(benchmark::State& state) {
    // Declared before prefs so that it is destroyed after it: the store is gone before its folder
    // is deleted.
    BenchDir dir;
    engine::Prefs prefs;
    if (!prefs.Open(dir.path()).ok()) {
        state.SkipWithError("cannot open the store");
        return;
    }
    std::vector<std::string> keys = savedKeys();
    for (const std::string& k : frameKeys()) keys.push_back(k);
    // 21 saved and 25 frame keys give 46, so extra0 to extra28 fill the list up to 75.
    for (int i = 0; keys.size() < kWritesPerFrame; ++i) keys.push_back("extra" + std::to_string(i));
    int value = 0;
    for (const std::string& k : keys) prefs.SetInt(k, value);
    // Saves the first values outside the timing, so the loop measures updates of stored keys and
    // not their first insertion.
    prefs.Flush();
    for (auto _ : state) {
        // A new value each round makes all 75 keys differ from what was last saved.
        ++value;
        for (const std::string& k : keys) prefs.SetInt(k, value);
        if (!prefs.Flush().ok()) {
            state.SkipWithError("flush failed");
            // The library requires the loop to be left after SkipWithError.
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(keys.size()));
}
BENCHMARK(BM_PrefsFlush75DirtyKeys)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    engine::SetLogToStderr(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

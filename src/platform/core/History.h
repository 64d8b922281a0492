#pragma once
// Histories kept by the stand-ins (the silent audio backend, the recording services) for tests
// and dumps: a plain vector that holds at least the last `keep` entries. Past twice that the
// oldest half goes in one erase, so appending stays cheap and an hour-long soak stays flat;
// the stand-ins count their totals beside it.

#include <cstddef>
#include <iterator>
#include <vector>

namespace engine {

template <class T>
void AppendToHistory(std::vector<T>& history, T entry, size_t keep) {
    history.push_back(std::move(entry));
    if (history.size() > 2 * keep) history.erase(history.begin(), history.end() - static_cast<std::ptrdiff_t>(keep));
}

}  // namespace engine

/*
 * Gathers reset callbacks as static initialisers run, then replays the list on request.
 */
#include "platform/core/ClassWide.h"

#include <vector>

namespace engine {

namespace {
struct Entry {
    const char* what;
    void (*reset)();
};
std::vector<Entry>& entries() {
    // Built on first use, so registering works whichever file initialises first.
    static std::vector<Entry> all;
    return all;
}
}  // namespace

void RegisterClassWideReset(const char* what, void (*reset)()) { entries().push_back({what, reset}); }

void ResetClassWideState() {
    for (const Entry& e : entries()) e.reset();
}

}  // namespace engine

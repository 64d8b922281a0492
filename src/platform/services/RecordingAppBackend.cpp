/*
 * Logs addresses and quit requests in memory, and answers each from a settable flag.
 */
#include "platform/services/RecordingAppBackend.h"

#include "platform/core/History.h"

namespace engine {

// The address is counted and kept even when openSucceeds makes the call report failure.
bool RecordingAppBackend::OpenUrl(const std::string& url) {
    ++openedTotal;
    AppendToHistory(opened, url, kHistory);
    return openSucceeds;
}

bool RecordingAppBackend::Quit() {
    ++quits;
    return !holdQuit;
}

}  // namespace engine

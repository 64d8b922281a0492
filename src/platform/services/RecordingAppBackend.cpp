/*
 * Logs each address and quit request in public fields and answers from preset flags.
 */
#include "platform/services/RecordingAppBackend.h"

namespace engine {

bool RecordingAppBackend::OpenUrl(const std::string& url) {
    opened.push_back(url);
    return openSucceeds;
}

bool RecordingAppBackend::Quit() {
    ++quits;
    return !holdQuit;
}

}  // namespace engine

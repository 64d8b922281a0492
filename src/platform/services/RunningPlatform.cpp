/*
 * Tells which platform the program runs on: a constant the preprocessor picks, unless an override
 * is held, which wins until it is cleared with nullopt.
 */
#include "platform/services/RunningPlatform.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace engine {
namespace {

// The static inside the function is built at first use, so an override set during another file's
// static initialisation still holds.
std::optional<RunningPlatformKind>& overridden() {
    static std::optional<RunningPlatformKind> kind;
    return kind;
}

constexpr RunningPlatformKind kBuiltFor =
#if defined(__ANDROID__)
    RunningPlatformKind::Android;
#elif defined(__APPLE__) && TARGET_OS_IPHONE
    RunningPlatformKind::IOS;
#else
    RunningPlatformKind::Desktop;
#endif

}  // namespace

RunningPlatformKind RunningPlatform() { return overridden().value_or(kBuiltFor); }

const char* RunningPlatformName(RunningPlatformKind kind) {
    switch (kind) {
        case RunningPlatformKind::Android: return "android";
        case RunningPlatformKind::IOS: return "ios";
        default: return "desktop";
    }
}

void OverrideRunningPlatform(std::optional<RunningPlatformKind> kind) { overridden() = kind; }

}  // namespace engine

#pragma once
// Which kind of device the program runs on, for the few choices that differ by platform (an
// ad network's game id and ad unit names). Decided when the program is built; tests play
// another platform with OverrideRunningPlatform.

#include <optional>

namespace engine {

enum class RunningPlatformKind { Desktop, Android, IOS };

RunningPlatformKind RunningPlatform();
const char* RunningPlatformName(RunningPlatformKind kind);
// Tests only: the platform RunningPlatform() reports until reset with nullopt.
void OverrideRunningPlatform(std::optional<RunningPlatformKind> kind);

}  // namespace engine

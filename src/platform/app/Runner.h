#pragma once
// The program's ways of running. Each returns the process exit code.

#include <string>

#include "platform/app/Options.h"

namespace engine {

class World;

// The scene the game starts in when no --scene is given: the project settings' firstScene
// ("" and logged when they name none).
std::string FirstScene();

// Fixed frame time, no window, audio device or GPU; repeatable for a given seed and script.
int RunHeadless(const Options& options);
// Loads every scene, template and settings asset; prints each fault; 0 when there are none.
int RunAssetCheck(const Options& options);
// Sets up what every run shares: logging, the assets folder, the random seed, and the caches
// unless `caches` is false (the runners open the saved data first, then call EnableCaches).
void PrepareRun(const Options& options, bool caches = true);
// The sound, program and glyph caches beside the saved data. After the store has opened: on a
// nearly full disk the save comes first.
void EnableCaches(const Options& options);
// Plays a session recording (--replay) headless or in a window, to the same dumps and screen.
int RunReplay(const Options& options);
// With --timings (the start-up benchmark reads these): "startup: first frame after N ms", and
// at the end how many sounds the run synthesised and how many it found in the sound cache, on
// standard error. Not log lines, so dumps stay the same from run to run.
void ReportFirstFrame(const Options& options, double milliseconds);
void ReportSoundTotals(const Options& options);

}  // namespace engine

#pragma once
// The program's ways of running. Each returns the process exit code.

#include "platform/app/Options.h"

namespace engine {

class World;

// The scene the game starts in when no --scene is given.
extern const char* const kFirstScene;

// Fixed frame time, no window, audio device or GPU; repeatable for a given seed and script.
int RunHeadless(const Options& options);
// Loads every scene, template and settings asset; prints each fault; 0 when there are none.
int RunAssetCheck(const Options& options);
// Sets up what every run shares: logging, the assets folder, the random seed.
void PrepareRun(const Options& options);

}  // namespace engine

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
// Sets up what every run shares: logging, the assets folder, the random seed.
void PrepareRun(const Options& options);

}  // namespace engine

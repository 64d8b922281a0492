// Automation scripts: parsed, and when they load, run for a second of frames against a small
// scene with UI, so every command meets real objects with whatever fields the line holds.

#include "FuzzSupport.h"

#include <string>
#include <vector>

#include "platform/app/Automation.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    ScriptRunner script;
    std::vector<std::string> errors;
    if (!script.LoadText(std::string(reinterpret_cast<const char*>(data), size), errors)) return 0;
    World world;
    world.LoadSceneNow("RenderDemo");
    LogCapture log;
    std::vector<std::string> dumps;
    for (int frame = 0; frame < 60 && !script.finished(); ++frame) {
        if (!script.RunDue(world, dumps, log)) break;
        world.Step(1.0f / 30.0f);
    }
    return 0;
}

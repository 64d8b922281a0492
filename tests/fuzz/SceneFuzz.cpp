// Scene, template and settings files: the checks of the asset check, then the file built as a
// scene into a world that runs two frames (components wake with whatever the file holds).

#include "FuzzSupport.h"

#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    const std::string path = fuzz::WriteScratch("scene.json", data, size);
    engine::CheckSceneFile(path);
    engine::CheckTemplateFile(path);
    engine::CheckSettingsFile(path);
    engine::World world;
    engine::LoadSceneFile(world, path);
    world.Step(1.0f / 60.0f);
    world.Step(1.0f / 60.0f);
    return 0;
}

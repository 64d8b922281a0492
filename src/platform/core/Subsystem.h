#pragma once
// Engine services that take part in the frame (physics, rendering, audio, input) plug into the
// World as subsystems. Each module registers a factory once; every World creates one instance of
// each registered subsystem, in ascending order, and calls its hooks at fixed points of the
// frame (see World.h for the whole frame order).

#include <memory>

namespace engine {

class World;

class Subsystem {
public:
    virtual ~Subsystem() = default;
    // Start of the frame, before any fixed step: input events.
    virtual void BeginFrame(World&) {}
    // After every FixedUpdate pass: the physics step and its contact callbacks.
    virtual void FixedStep(World&) {}
    // After LateUpdate: rendering, audio positions.
    virtual void EndFrame(World&) {}
    // The running scene's objects are about to be destroyed for a scene switch.
    virtual void SceneUnloading(World&) {}
    // A new scene has been loaded and woken.
    virtual void SceneLoaded(World&) {}
};

using SubsystemFactory = std::unique_ptr<Subsystem> (*)(World&);
// `order`: lower runs first in every hook.
void RegisterSubsystem(const char* name, int order, SubsystemFactory factory);

}  // namespace engine

// At namespace scope in one .cpp of the module:  FB_REGISTER_SUBSYSTEM(PhysicsSystem, 100)
#define FB_REGISTER_SUBSYSTEM(Type, Order)                                                            \
    namespace {                                                                                       \
    [[maybe_unused]] const bool fb_subsystem_##Type = (::engine::RegisterSubsystem(                   \
        #Type, Order, [](::engine::World& w) -> std::unique_ptr<::engine::Subsystem> {                \
            return std::make_unique<Type>(w);                                                         \
        }), true);                                                                                    \
    }

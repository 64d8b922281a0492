#pragma once
// A particle emitter drawn as soft camera-facing billboards. It runs on scaled game time, so a
// paused game freezes its particles.
//
// A cycle lasts `duration` seconds: `bursts` fire at their times within the cycle and
// `emissionRate` particles per second are emitted throughout. A looping system starts a new
// cycle at the end of each; a one-shot system stops emitting after one and stops playing when
// its last particle dies. Stop() ends emission at once and lets live particles fade out;
// Clear() removes them.
//
// Randomness comes from the system's own generator (seeded by `randomSeed`), so particles never
// disturb the game's random sequence and a run is repeatable.

#include <cstdint>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/RenderFrame.h"

namespace engine {
// Where particles start and which way they fly: Sphere and Hemisphere (upper half, +Y) emit
// outwards from inside the radius; Cone emits along +Z within shapeAngle from a disc of the
// radius; Point emits in every direction from the emitter's position.
enum class ParticleShape { Sphere, Hemisphere, Cone, Point };
enum class ParticleSpace { Local, World };
}  // namespace engine
FB_ENUM_NAMES(engine::ParticleShape, {"Sphere", 0}, {"Hemisphere", 1}, {"Cone", 2}, {"Point", 3})
FB_ENUM_NAMES(engine::ParticleSpace, {"Local", 0}, {"World", 1})

namespace engine {

struct ParticleBurst {
    FB_RECORD(ParticleBurst)
    float time = 0;  // seconds into the cycle
    int count = 10;
    static void describe(TypeBuilder<ParticleBurst>& t);
};

class ParticleSystem : public Component {
    FB_COMPONENT(ParticleSystem, Component)
public:
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 1.0f;   // seconds
    float startSpeed = 5.0f;      // units per second, along the shape's directions
    float startSize = 0.3f;       // world diameter
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};   // colour reached at the end of a particle's life
    float endSize = 1.0f;         // size multiplier reached at the end of life
    float variation = 0.25f;      // random spread of speed, size and lifetime (fraction)
    float gravityModifier = 0.0f; // times 9.81 units/s^2 downwards
    float emissionRate = 10.0f;   // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;      // alive at once; never more than kMaxParticlesLimit
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25.0f;     // cone half-angle, degrees
    float shapeRadius = 0.5f;     // emission volume radius
    ParticleSpace simulationSpace = ParticleSpace::Local;
    int randomSeed = 0;           // 0: derived from the object

    // However high maxParticles is set, one system keeps no more than this alive.
    static constexpr int kMaxParticlesLimit = 100000;

    static void describe(TypeBuilder<ParticleSystem>& t);

    void Play();
    void Stop();
    void Clear();
    // Spawns `count` particles at once, as many as there is room for under maxParticles.
    void Emit(int count);
    // Playing from Play() until Stop(), or until a one-shot cycle ended and its particles died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float playbackTime() const { return cycleTime_; }  // seconds into the current cycle

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    // Advances the simulation by dt seconds (Update calls it with the frame's scaled time).
    void Simulate(float dt);
    // Appends the live particles as world-space billboards.
    void Collect(std::vector<ParticleDraw>& out) const;

private:
    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;
        float age = 0, lifetime = 1, size = 1;
    };
    float Random01();
    float Vary(float value);
    void Spawn();

    class RenderSubsystem* render_ = nullptr;
    std::vector<Particle> particles_;
    float cycleTime_ = 0;
    float emitCarry_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    uint32_t rng_ = 0;
};

}  // namespace engine

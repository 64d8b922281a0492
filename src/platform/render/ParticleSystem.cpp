/*
 * Emits, moves and ages particles on the CPU and hands them to the renderer as billboards. Update
 * passes the frame time to Simulate, which moves the living, drops the expired and then walks the
 * emission cycle, where Emit caps the count and Spawn rolls each new particle. RenderSubsystem
 * calls Collect while it gathers a frame. playing_ and emitting_ are separate because a one-shot
 * system whose cycle is over still plays while its particles live. Simulate moves particles
 * whatever the flags say, so they also fade out after Stop.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/render/RenderSubsystem.h"

namespace engine {

FB_REGISTER_RECORD(ParticleBurst)
FB_REGISTER_COMPONENT(ParticleSystem)

void ParticleBurst::describe(TypeBuilder<ParticleBurst>& t) {
    t.field("time", &ParticleBurst::time).field("count", &ParticleBurst::count);
}

void ParticleSystem::describe(TypeBuilder<ParticleSystem>& t) {
    t.field("duration", &ParticleSystem::duration)
        .field("loop", &ParticleSystem::loop)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("endColor", &ParticleSystem::endColor)
        .field("endSize", &ParticleSystem::endSize)
        .field("variation", &ParticleSystem::variation)
        .field("gravityModifier", &ParticleSystem::gravityModifier)
        .field("emissionRate", &ParticleSystem::emissionRate)
        .field("bursts", &ParticleSystem::bursts)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("shape", &ParticleSystem::shape)
        .field("shapeAngle", &ParticleSystem::shapeAngle)
        .field("shapeRadius", &ParticleSystem::shapeRadius)
        .field("simulationSpace", &ParticleSystem::simulationSpace)
        .field("randomSeed", &ParticleSystem::randomSeed)
        .op("Play", &ParticleSystem::Play)
        .op("Stop", &ParticleSystem::Stop)
        .op("Clear", &ParticleSystem::Clear)
        .op("Emit", &ParticleSystem::Emit);
}

void ParticleSystem::Awake() {
    // xorshift needs a non-zero state.
    rng_ = randomSeed != 0 ? static_cast<uint32_t>(randomSeed) : id() * 2654435761u;
    // A product of zero, as from an id of 0, would keep the generator at zero for good, so a fixed
    // seed replaces it.
    if (rng_ == 0) rng_ = 0x9E3779B9u;
    render_ = world().GetSubsystem<RenderSubsystem>();
    if (render_) render_->Register(this);
}

void ParticleSystem::OnEnable() {
    // Re-enabling a system that is still emitting continues its cycle, because Play returns early;
    // a stopped one starts over.
    if (playOnAwake) Play();
}

void ParticleSystem::OnDestroy() {
    if (render_) render_->Unregister(this);
    render_ = nullptr;
}

void ParticleSystem::Play() {
    if (playing_ && emitting_) return;  // already running: keep the cycle going
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0;
    emitCarry_ = 0;
}

void ParticleSystem::Stop() {
    playing_ = false;
    emitting_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    // A burst never makes more than the system has room for (a count from data or a script may
    // be anything up to 2^31).
    int room = std::min(std::max(maxParticles, 0), kMaxParticlesLimit) - static_cast<int>(particles_.size());
    // Room is negative when maxParticles was lowered below the live count; the loop then spawns
    // nothing.
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Update() { Simulate(Component::time().deltaTime); }

float ParticleSystem::Random01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The shift leaves 24 bits and 16777216 is 2^24, so a float holds the quotient exactly and the
    // result lies in [0, 1), never 1.
    return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

float ParticleSystem::Vary(float value) {
    // With variation 0.25 a value of 4 comes out between 3 and 5. Clamping the fraction to 1 keeps
    // the factor from going negative.
    float v = Mathf::Clamp01(variation);
    return value * (1.0f + (Random01() * 2.0f - 1.0f) * v);
}

void ParticleSystem::Spawn() {
    if (static_cast<int>(particles_.size()) >= std::min(std::max(maxParticles, 0), kMaxParticlesLimit)) return;
    // A direction within the shape, and a start point inside its radius.
    float u = Random01(), v = Random01();
    float phi = 2.0f * Mathf::PI * u;
    Vector3 dir;
    if (shape == ParticleShape::Cone) {
        float cosMax = std::cos(Mathf::Clamp(shapeAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
        // Picking the cosine evenly, not the angle, spreads directions evenly over the cone's cap.
        // At 60 degrees cosMax is 0.5, so v = 0.5 gives cosT 0.75, about 41 degrees off the axis.
        float cosT = 1.0f - v * (1.0f - cosMax);
        float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
        dir = {sinT * std::cos(phi), sinT * std::sin(phi), cosT};  // around +Z
    } else {
        // Equal slices of height cover equal areas of a sphere, so an even z gives even
        // directions. The hemisphere uses 0 to 1 and puts this height on Y.
        float z = shape == ParticleShape::Hemisphere ? v : v * 2.0f - 1.0f;
        float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        dir = shape == ParticleShape::Hemisphere ? Vector3{r * std::cos(phi), z, r * std::sin(phi)}
                                                 : Vector3{r * std::cos(phi), r * std::sin(phi), z};
    }
    Particle p;
    // The cube root fills the volume evenly: half the radius encloses an eighth of it, and
    // cbrt(0.125) is 0.5.
    if (shape != ParticleShape::Point) p.position = dir * (shapeRadius * std::cbrt(Random01()));
    if (shape == ParticleShape::Cone) p.position = {p.position.x, p.position.y, 0.0f};
    p.velocity = dir * Vary(startSpeed);
    // The floor keeps Collect from dividing by a zero lifetime.
    p.lifetime = std::max(Vary(startLifetime), 0.01f);
    p.size = std::max(Vary(startSize), 0.0f);
    if (simulationSpace == ParticleSpace::World) {
        p.position = transform().TransformPoint(p.position);
        // Rotated only, so the emitter's scale does not change the speed.
        p.velocity = transform().rotation() * p.velocity;
    }
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    // Age and move the live particles first, so new ones start at age zero.
    Vector3 gravity{0, -9.81f * gravityModifier * dt, 0};
    // Local velocities are in the emitter's axes, so world-down is turned into them; otherwise a
    // tilted emitter would make particles fall sideways.
    if (simulationSpace == ParticleSpace::Local) gravity = Quaternion::Inverse(transform().rotation()) * gravity;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (playing_ && emitting_) {
        const float cycle = std::max(duration, 0.05f);
        float remaining = dt;
        // Walk the cycle in pieces so bursts and cycle ends inside a long frame all happen.
        while (remaining > 0 && emitting_) {
            // A piece stops at the cycle's end. With a cycle of 1 s, cycleTime_ 0.75 and dt 0.5, a
            // looping system walks 0.25 to the end, wraps to 0 and walks the other 0.25.
            float step = std::min(remaining, cycle - cycleTime_);
            float end = cycleTime_ + step;
            const bool cycleEnds = end >= cycle;
            // The range includes its start but not its end, so a burst on the border of two pieces
            // fires once. The closing piece also takes a burst set exactly at the cycle's end,
            // which no later piece would reach.
            for (const ParticleBurst& b : bursts)
                if (b.time >= cycleTime_ && (b.time < end || (cycleEnds && b.time <= cycle))) Emit(b.count);
            // No more than can be alive at once: a rate of 1e30 must not overflow the count.
            emitCarry_ = std::min(emitCarry_ + std::max(emissionRate, 0.0f) * step, static_cast<float>(kMaxParticlesLimit));
            // The fraction is carried over so low rates stay exact: 10 per second over 0.25 s
            // gives 2.5, emits 2 and keeps 0.5, and the next such step emits 3.
            int n = static_cast<int>(emitCarry_);
            emitCarry_ -= static_cast<float>(n);
            Emit(n);
            cycleTime_ = end;
            remaining -= step;
            if (cycleTime_ >= cycle) {
                if (loop) {
                    cycleTime_ = 0;
                } else {
                    emitting_ = false;
                }
            }
            // Lowering duration in mid-cycle can leave cycleTime_ at or past the end, which makes
            // step zero or negative; the walk then ends for this frame.
            if (step <= 0) break;
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Collect(std::vector<ParticleDraw>& out) const {
    const bool local = simulationSpace == ParticleSpace::Local;
    const Matrix4x4 toWorld = local ? transform().localToWorldMatrix() : Matrix4x4{};
    for (const Particle& p : particles_) {
        float t = Mathf::Clamp01(p.age / p.lifetime);
        ParticleDraw d;
        // Local particles take the emitter's transform at draw time and so follow it; world ones
        // were placed when spawned.
        d.position = local ? toWorld.MultiplyPoint3x4(p.position) : p.position;
        d.size = p.size * Mathf::LerpUnclamped(1.0f, endSize, t);
        d.color = Color::Lerp(startColor, endColor, t);
        out.push_back(d);
    }
}

}  // namespace engine

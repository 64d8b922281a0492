#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"

namespace engine {
namespace {

struct Particles : ::testing::Test {
    World world;
    ParticleSystem* Make(bool playOnAwake = false) {
        GameObject* go = world.CreateAsleep("Fx", nullptr);
        auto* p = go->AddComponent<ParticleSystem>();
        p->playOnAwake = playOnAwake;
        p->emissionRate = 0;
        p->startLifetime = 100;
        p->variation = 0;
        p->randomSeed = 7;
        world.Wake(*go);
        return p;
    }
};

TEST_F(Particles, BurstsFireOncePerCycleEvenInLongFrames) {
    ParticleSystem* p = Make();
    p->duration = 1;
    p->bursts = {{0.5f, 5}, {0, 10}};  // any order
    p->Play();
    p->Simulate(0.1f);
    EXPECT_EQ(p->particleCount(), 10);
    p->Simulate(0.4f);
    EXPECT_EQ(p->particleCount(), 10);  // 0.5 not yet passed... it is reached at the end of this step
    p->Simulate(0.01f);
    EXPECT_EQ(p->particleCount(), 15);
    p->Simulate(0.5f);                  // into the next cycle: its burst at 0
    EXPECT_EQ(p->particleCount(), 25);
    p->Simulate(2.0f);                  // two whole cycles in one frame
    EXPECT_EQ(p->particleCount(), 55);
}

TEST_F(Particles, HugeBurstsAndRatesStopAtTheRoomLeft) {
    // Emit(2147483647) from a script once spun for half a minute; a rate of 1e30 overflowed.
    ParticleSystem* p = Make();
    p->maxParticles = 300;
    p->Emit(2147483647);
    EXPECT_EQ(p->particleCount(), 300);
    p->Emit(1);
    EXPECT_EQ(p->particleCount(), 300);
    p->Clear();
    p->Emit(-5);
    EXPECT_EQ(p->particleCount(), 0);
    p->emissionRate = 1e30f;
    p->bursts = {{0, 2147483647}};
    p->Play();
    p->Simulate(0.5f);
    EXPECT_EQ(p->particleCount(), 300);
    // However high the maximum is set, one system holds at most the engine's limit.
    p->Clear();
    p->maxParticles = 2147483647;
    p->Emit(2147483647);
    EXPECT_EQ(p->particleCount(), ParticleSystem::kMaxParticlesLimit);
}

TEST_F(Particles, EmissionRateSpreadsParticlesOverTime) {
    ParticleSystem* p = Make();
    p->emissionRate = 12;
    p->Play();
    for (int i = 0; i < 60; ++i) p->Simulate(1.0f / 60.0f);
    EXPECT_NEAR(p->particleCount(), 12, 1);
    p->Stop();
    EXPECT_FALSE(p->isPlaying());
    int before = p->particleCount();
    p->Simulate(1.0f);
    EXPECT_EQ(p->particleCount(), before);  // stopped: no new ones, the old ones live on
    p->Clear();
    EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(Particles, AOneShotStopsPlayingWhenItsLastParticleDies) {
    ParticleSystem* p = Make();
    p->loop = false;
    p->duration = 0.5f;
    p->startLifetime = 0.2f;
    p->bursts = {{0.4f, 3}};
    p->Play();
    p->Simulate(0.45f);
    EXPECT_EQ(p->particleCount(), 3);
    p->Simulate(0.1f);  // cycle over: no longer emitting, particles alive
    EXPECT_TRUE(p->isPlaying());
    EXPECT_FALSE(p->isEmitting());
    p->Simulate(0.2f);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());
    p->Play();  // plays again from the start
    p->Simulate(0.45f);
    EXPECT_EQ(p->particleCount(), 3);
}

TEST_F(Particles, PlayingAgainWhilePlayingKeepsTheCycle) {
    ParticleSystem* p = Make();
    p->duration = 1;
    p->bursts = {{0, 4}};
    p->Play();
    p->Simulate(0.5f);
    p->Play();
    p->Simulate(0.2f);
    EXPECT_EQ(p->particleCount(), 4);
    EXPECT_NEAR(p->playbackTime(), 0.7f, 1e-5);
}

TEST_F(Particles, TheCapAndTheSeedHold) {
    ParticleSystem* a = Make();
    a->maxParticles = 20;
    a->Emit(50);
    EXPECT_EQ(a->particleCount(), 20);
    ParticleSystem* b = Make();
    ParticleSystem* c = Make();
    for (ParticleSystem* p : {b, c}) {
        p->variation = 0.5f;
        p->Emit(5);
        p->Simulate(0.3f);
    }
    std::vector<ParticleDraw> db, dc;
    b->Collect(db);
    c->Collect(dc);
    ASSERT_EQ(db.size(), 5u);
    for (size_t i = 0; i < db.size(); ++i) {
        EXPECT_EQ(db[i].position, dc[i].position);
        EXPECT_EQ(db[i].size, dc[i].size);
    }
}

TEST_F(Particles, ParticlesMoveFadeAndFollowALocalSpace) {
    ParticleSystem* p = Make();
    p->shape = ParticleShape::Cone;  // a cone of no width from no area: straight along +Z
    p->shapeAngle = 0;
    p->shapeRadius = 0;
    p->startSpeed = 2;
    p->startSize = 1;
    p->endSize = 0;
    p->startLifetime = 1;
    p->startColor = {1, 0, 0, 1};
    p->endColor = {0, 0, 1, 0};
    p->transform().SetPosition({10, 0, 0});
    p->Emit(1);
    p->Simulate(0.5f);
    std::vector<ParticleDraw> d;
    p->Collect(d);
    ASSERT_EQ(d.size(), 1u);
    // Along the emitter's +Z at 2 units/s for half a second, from the emitter's position.
    EXPECT_NEAR(d[0].position.x, 10, 1e-4);
    EXPECT_NEAR(d[0].position.z, 1, 1e-4);
    EXPECT_NEAR(d[0].size, 0.5f, 1e-4);
    EXPECT_NEAR(d[0].color.r, 0.5f, 1e-4);
    EXPECT_NEAR(d[0].color.a, 0.5f, 1e-4);
    p->transform().SetPosition({0, 5, 0});  // local space: the particle moves with the emitter
    d.clear();
    p->Collect(d);
    EXPECT_NEAR(d[0].position.y, 5, 1e-4);
    EXPECT_NEAR(d[0].position.x, 0, 1e-4);
}

TEST_F(Particles, GravityPullsDownInWorldSpace) {
    ParticleSystem* p = Make();
    p->shape = ParticleShape::Point;
    p->simulationSpace = ParticleSpace::World;
    p->startSpeed = 0;
    p->gravityModifier = 1;
    p->transform().SetEulerAngles({0, 0, 90});  // a turned emitter does not turn gravity
    p->Emit(1);
    for (int i = 0; i < 10; ++i) p->Simulate(0.1f);
    std::vector<ParticleDraw> d;
    p->Collect(d);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_LT(d[0].position.y, -4.0f);
    EXPECT_NEAR(d[0].position.x, 0, 1e-4);
}

TEST_F(Particles, ItRunsOnScaledGameTime) {
    ParticleSystem* p = Make(true);
    p->emissionRate = 30;
    EXPECT_TRUE(p->isPlaying());  // playOnAwake
    world.time.timeScale = 0;
    for (int i = 0; i < 10; ++i) world.Step(0.1f);
    EXPECT_EQ(p->particleCount(), 0);
    world.time.timeScale = 1;
    for (int i = 0; i < 10; ++i) world.Step(0.1f);
    EXPECT_NEAR(p->particleCount(), 30, 1);
    p->gameObject().SetActive(false);
    p->gameObject().SetActive(true);  // enabling again plays on awake again, keeping its cycle
    EXPECT_TRUE(p->isPlaying());
}

}  // namespace
}  // namespace engine

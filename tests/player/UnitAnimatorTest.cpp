/*
 * Checks how UnitAnimator, sitting on the model child of a unit, passes clip events to the logic
 * on the unit's root and how it handles effects, sounds, camera shakes, pushes, flicker and
 * projectile launches. Fake combat, AI and projectile components record the calls they get, so a
 * test can read back what arrived. The fixtures build a unit asleep, wake it and keep it in the
 * shared player, model and bridge members that the test bodies then drive. Time advances through
 * explicit steps, which lets the tests count fixed-step writes and coroutine frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../anim/AnimTestSupport.h"
#include "PlayerTestSupport.h"
#include "game/fight/unit/CamShake.h"
#include "game/base/AudioPlayer.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "game/fight/unit/StateMachineFunctions.h"
#include "game/fight/unit/UnitLinks.h"

using namespace engine;
using namespace game;

namespace {

// The player's combat logic as the bridge sees it.
class FakeCombat : public Component, public PlayerCombatLink {
    FB_COMPONENT(FakeCombat, Component)
public:
    int readies = 0, checks = 0;
    // Null until a test assigns it; a null bone is how a test says that the player has no hand to
    // launch from.
    Ref<Transform> weaponBone;
    // Left on purpose: a fresh bridge faces Right, so a projectile launched to the Left must have
    // taken its direction from here and not from the bridge.
    DIRECTION facing = DIRECTION::Left;
    std::shared_ptr<DamageObject> weapon;
    void Ready() override { ++readies; }
    void CheckForHit() override { ++checks; }
    // Builds the launch from the current fields at each call, so a test can change bone, facing or
    // weapon between shots. The weapon pointer is shared, which lets a test compare it by identity
    // on the projectile.
    ProjectileLaunch GetProjectileLaunch() override { return {weaponBone.get(), facing, weapon}; }
};

class FakeEnemyAI : public Component, public EnemyAILink {
    FB_COMPONENT(FakeEnemyAI, Component)
public:
    int readies = 0, checks = 0;
    void Ready() override { ++readies; }
    void CheckForHit() override { ++checks; }
    UNITSTATE currentState() const override { return UNITSTATE::IDLE; }
    void stopDeciding() override {}
};

class FakeProjectile : public Component, public ProjectileLink {
    FB_COMPONENT(FakeProjectile, Component)
public:
    // Value-initialised, so a launch that never delivers a facing leaves a defined zero here
    // instead of a random value.
    DIRECTION direction{};
    // Stays null unless LaunchDamage is called with a record, which is how the unarmed case is
    // told from the armed one.
    std::shared_ptr<DamageObject> damage;
    void LaunchDirection(DIRECTION d) override { direction = d; }
    void LaunchDamage(std::shared_ptr<DamageObject> d) override { damage = std::move(d); }
};

// Stands in for the projectile marker while the game has none of its own.
class FakeSpawnMarker : public Component {
    FB_COMPONENT(FakeSpawnMarker, Component)
};

}  // namespace

FB_REGISTER_COMPONENT(FakeCombat)
FB_REGISTER_COMPONENT(FakeEnemyAI)
FB_REGISTER_COMPONENT(FakeProjectile)

const TypeInfo& FakeSpawnMarker::StaticType() {
    // The static local makes the registration run once, at the first call. There is no
    // registration macro for this type above, because claiming the name at start-up would get in
    // the way of a real type of that name.
    static const TypeInfo& info = TypeRegistry::RegisterComponent<FakeSpawnMarker>("ProjectileSpawnPos");
    return info;
}

namespace {

// The projectile marker type: the game's own once it exists, else the stand-in under its name.
const TypeInfo& SpawnMarkerType() {
    if (const TypeInfo* t = TypeRegistry::Find("ProjectileSpawnPos")) return *t;
    return FakeSpawnMarker::StaticType();
}

// MakeUnit overwrites the shared player, model and bridge members, so after a second call they
// point at the newer unit. A test that still needs the earlier unit must hold its own reference to
// it.
struct Bridge : game::testing::PlayerFixture {
    // A unit root named `name` and tagged `tag` with a model child carrying the bridge.
    UnitAnimator* MakeUnit(const char* name, const char* tag, Vector3 at = {}) {
        // The unit is built asleep because the bridge reads the root's tag when it wakes. Waking
        // it before the tag and the parent are set would settle the route on the wrong data.
        GameObject* root = world->CreateAsleep(name, nullptr);
        root->tag = tag;
        root->transform().SetPosition(at);
        model = world->CreateAsleep("Model", &root->transform());
        bridge = model->AddComponent<UnitAnimator>();
        world->Wake(*root);
        player = root;
        return bridge;
    }
    int CountTagged(const char* tag) { return static_cast<int>(world->FindGameObjectsWithTag(tag).size()); }
};

}  // namespace

// The route follows the tag of the root, not of the model that carries the bridge, and a tag other
// than Player counts as not a player.
TEST_F(Bridge, AtCreationItFindsItsAnimatorAndDecidesItsRoute) {
    struct Case {
        const char* tag;
        bool isplayer;
    } cases[] = {{"Player", true}, {"Enemy", false}, {"Untagged", false}};
    for (const Case& c : cases) {
        GameObject* root = world->CreateAsleep("Unit", nullptr);
        root->tag = c.tag;
        GameObject* m = world->CreateAsleep("Model", &root->transform());
        auto* animator = m->AddComponent<Animator>();
        auto* b = m->AddComponent<UnitAnimator>();
        b->currentDirection = DIRECTION::Left;  // as a scene might set it: creation wins
        // Creation logic runs here, after the Left facing was written, which is why the check
        // below expects Right.
        world->Wake(*root);
        EXPECT_EQ(b->isplayer, c.isplayer) << c.tag;
        EXPECT_EQ(b->currentDirection, DIRECTION::Right);
        EXPECT_EQ(b->animator.get(), animator);
    }
    // A model without a parent belongs to no player.
    GameObject* loose = world->CreateGameObject("Loose");
    // This object is already awake, so the component is initialised inside AddComponent and its
    // result can be read at once, with no parent to look at.
    EXPECT_FALSE(loose->AddComponent<UnitAnimator>()->isplayer);
}

TEST_F(Bridge, ClipEventsReachTheLogicOfTheirUnit) {
    struct Case {
        const char* what;
        const char* tag;
        // Which components the root really gets. The two failing rows carry the component of the
        // other side, so their zero counts prove that the tag picks the route and not whatever
        // logic happens to be present.
        bool combat, ai;
        int combatReady, combatChecks, aiReady, aiChecks;
        const char* logLine;  // of Check4Hit; Ready logs nothing
    } cases[] = {
        {"player", "Player", true, false, 1, 1, 0, 0, nullptr},
        {"player without combat", "Player", false, true, 0, 0, 0, 0,
         "no player combat component found on gameObject 'Hero'."},
        {"enemy", "Enemy", false, true, 0, 0, 1, 1, nullptr},
        {"enemy without AI", "Enemy", true, false, 0, 0, 0, 0, "no enemy AI component found on gameObject 'Hero'."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world and an empty log for each row keep an earlier Hero and its messages out of
        // the counts.
        world = std::make_unique<World>();
        log.Clear();
        MakeUnit("Hero", c.tag);
        // Added after MakeUnit has woken the unit, so the bridge has to find its link later than
        // at creation.
        auto* combat = c.combat ? player->AddComponent<FakeCombat>() : nullptr;
        auto* ai = c.ai ? player->AddComponent<FakeEnemyAI>() : nullptr;
        bridge->Ready();
        bridge->Check4Hit();
        if (combat) {
            EXPECT_EQ(combat->readies, c.combatReady);
            EXPECT_EQ(combat->checks, c.combatChecks);
        }
        if (ai) {
            EXPECT_EQ(ai->readies, c.aiReady);
            EXPECT_EQ(ai->checks, c.aiChecks);
        }
        // The whole log is compared, so one line after both calls also proves that Ready stayed
        // silent.
        if (c.logLine)
            EXPECT_EQ(log.Lines(), std::vector<std::string>{c.logLine});
        else
            EXPECT_TRUE(log.Lines().empty());
    }
}

TEST_F(Bridge, TheAnimatorsClipEventsArriveByName) {
    animtest::ClipSet clips;
    clips.Add("idle", R"({"length": 1, "loop": true})")
        .Add("punch", R"({"length": 0.3, "events": [{"t": 0.1, "function": "Check4Hit"},
             {"t": 0.1, "function": "PlaySFX", "string": "Whoosh"}, {"t": 0.2, "function": "CamShake", "float": 0.2},
             {"t": 0.25, "function": "Ready"}]})");
    GameObject* root = world->CreateAsleep("Hero", nullptr);
    root->tag = "Player";
    auto* combat = root->AddComponent<FakeCombat>();
    model = world->CreateAsleep("Model", &root->transform());
    auto* animator = model->AddComponent<Animator>();
    animator->controller = animtest::Controller(R"({"parameters": {"Punch": "trigger"}, "states": {
        "Idle": {"clip": "idle", "transitions": [{"to": "Punch", "when": ["Punch"], "duration": 0}]},
        "Punch": {"clip": "punch", "transitions": [{"to": "Idle", "exitTime": 1, "duration": 0}]}}})",
                                                clips);
    bridge = model->AddComponent<UnitAnimator>();
    world->Wake(*root);
    SilentAudioPlayer();
    // One step before the trigger, so that the animator is already running in Idle when Punch is
    // set.
    Step();
    bridge->SetAnimatorTrigger("Punch");
    // Half a second outlasts the 0.3 second clip. The exit transition leads back to Idle at its
    // end, so the events at 0.1, 0.2 and 0.25 are passed once, and a count of 2 would mean a
    // repeated event.
    StepSeconds(0.5f);
    EXPECT_EQ(combat->checks, 1);
    EXPECT_EQ(combat->readies, 1);
    // The name in the message shows that the event's string argument reached PlaySFX, and no real
    // sound is needed for that.
    EXPECT_EQ(log.Count("no sfx found with name: Whoosh"), 1);
}

TEST_F(Bridge, EffectsAppearUnrotatedAboveTheModel) {
    WriteAsset("templates/Fx.json", R"({"name": "Fx", "tag": "Fx"})");
    auto fx = Resources::Load<Prefab>("Fx");
    ASSERT_TRUE(fx);
    MakeUnit("Hero", "Player", {2, 0.5f, -1});
    // The unit is turned a quarter so that an effect which copied its rotation would fail the
    // identity check below.
    player->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    bridge->HitEffect = bridge->DefendEffect = bridge->DustEffectLand = bridge->DustEffectJump = fx;
    // By name, as clip events and other components' data reach them.
    struct Case {
        const char* op;
        float height;
    } cases[] = {{"ShowHitEffect", 1.6f}, {"ShowDefendEffect", 1.3f}, {"ShowDustEffectLand", 0.13f},
                 {"ShowDustEffectJump", 0.13f}};
    int spawned = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        // SendMessage returns how many receivers took the call; 1 means that the operation is
        // known by this name and ran once.
        EXPECT_EQ(model->SendMessage(c.op), 1);
        auto all = world->FindGameObjectsWithTag("Fx");
        // The counter goes up inside the check, so each operation must add exactly one object,
        // from 1 after the first to 4 after the last. The newest object is then taken from the end
        // of the list.
        ASSERT_EQ(static_cast<int>(all.size()), ++spawned);
        const Transform& t = all.back()->transform();
        // The height is added to the unit's own position: the hit effect of a unit at y 0.5
        // appears at 0.5 + 1.6 = 2.1.
        EXPECT_NEAR(Vector3::Distance(t.position(), Vector3{2, 0.5f + c.height, -1}), 0, 1e-5f);
        EXPECT_EQ(t.rotation(), Quaternion::identity());
        // Without a parent the effect stays where it appeared when the unit moves on.
        EXPECT_EQ(t.parent(), nullptr);
    }
    // A bridge without templates spawns nothing.
    bridge->HitEffect.reset();
    bridge->ShowHitEffect();
    EXPECT_EQ(CountTagged("Fx"), spawned);
}

TEST_F(Bridge, PlaySfxPlacesTheSoundAboveTheModel) {
    GameObject* audio = world->CreateAsleep("AudioPlayer", nullptr);
    audio->AddComponent<AudioSource>();
    auto* sounds = audio->AddComponent<AudioPlayer>();
    AudioItem item;
    item.name = "Whoosh";
    item.clip = {AudioClip::FromInt16("w", 1, 1000, std::vector<int16_t>(500, 0))};
    sounds->AudioList = {item};
    world->Wake(*audio);
    MakeUnit("Hero", "Player", {3, 0, 1});
    Step();
    bridge->PlaySFX("Whoosh");
    // The player puts the sound under itself as a child named after the item, so the lookup also
    // proves that the right item was played.
    Transform* sound = audio->transform().Find("Whoosh");
    ASSERT_NE(sound, nullptr);
    // One unit above the model: the unit stands at y 0 and the sound is at y 1, with x and z
    // unchanged.
    EXPECT_EQ(sound->position(), (Vector3{3, 1, 1}));
}

TEST_F(Bridge, CamShakeShakesTheMainCameraWhenItCan) {
    MakeUnit("Hero", "Player");
    bridge->CamShake(0.3f);  // no camera at all: nothing

    GameObject* cam = world->CreateAsleep("Main Camera", nullptr);
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    world->Wake(*cam);
    bridge->CamShake(0.3f);  // a camera without the shake component: nothing
    EXPECT_EQ(cam->transform().localPosition(), Vector3::zero());

    auto* shake = cam->AddComponent<game::CamShake>();
    // A constant curve of 1 makes the offset equal to the intensity, so a shake of 0.3 gives x =
    // 0.3.
    shake->camShakeX = AnimationCurve::Constant(0, 1, 1);
    bridge->CamShake(0.3f);
    // No step has run since the call, so the first offset is applied within CamShake itself and
    // not a frame later.
    EXPECT_NEAR(cam->transform().localPosition().x, 0.3f, 1e-6f);
    StepSeconds(0.5f);
    EXPECT_EQ(cam->transform().localPosition(), Vector3::zero());
}

// ---- the push ----

struct Push : Bridge, ::testing::WithParamInterface<float> {
    // A unit falling freely (no ground) so that every push write shows as a zero vertical speed
    // in the step that follows it.
    void Falling() {
        // Without movement logic nothing else writes the velocity, and at height 50 the unit does
        // not land during the test.
        MakePlayer({0, 50, 0}, /*withMovement=*/false);
        // Ten steps of falling build up a vertical speed first, so a zero seen later can only come
        // from a push. The samples taken so far are then dropped.
        Step(10, GetParam());
        probe->seen.clear();
    }
    int Writes() const {
        int n = 0;
        // The comparison with zero is exact on purpose: a push stores 0 as the vertical speed,
        // while a step without a push leaves the speed gravity has built up.
        for (const Vector3& v : probe->seen) n += v.y == 0 ? 1 : 0;
        return n;
    }
};

// Progress grows by 0.16 a write, from 0 through 0.96, which makes seven writes; the next value,
// 1.12, is past the end. The count belongs to fixed steps, so a frame of 0.05 seconds that holds
// several of them must not change it.
TEST_P(Push, LastsSevenFixedStepWritesWhateverTheFrameRate) {
    Falling();
    bridge->AddForce(5);
    // Seven fixed steps of 0.02 seconds take 0.14 seconds, so half a second leaves ample room for
    // an eighth write to show up.
    StepSeconds(0.5f, GetParam());
    EXPECT_EQ(Writes(), 7);
    for (const Vector3& v : probe->seen) {
        if (v.y != 0) continue;
        EXPECT_FLOAT_EQ(v.x, -5);  // the first write: facing Right is towards world -X
        break;
    }
}

// The suffix is the rounded frame rate, such as 50fps for 0.02 or 20fps for 0.05. Test names must
// be unique and free of dots, so the raw float would not do.
INSTANTIATE_TEST_SUITE_P(FrameTimes, Push, ::testing::Values(0.02f, 1.0f / 60, 1.0f / 30, 0.05f),
                         [](const auto& info) { return std::to_string(std::lround(1.0f / info.param)) + "fps"; });

TEST_F(Bridge, APushEasesOutAlongTheFacingItStartedWith) {
    MakePlayer({0, 50, 0}, false);
    Steps(5);
    // The sign is that of the first x speed: Right is -1 and Left is 1, and a negative force flips
    // either of them.
    struct Case {
        float force;
        DIRECTION facing;
        float sign;
    } cases[] = {{5, DIRECTION::Right, -1}, {5, DIRECTION::Left, 1}, {-5, DIRECTION::Right, 1}, {-5, DIRECTION::Left, -1}};
    for (const Case& c : cases) {
        probe->seen.clear();
        bridge->currentDirection = c.facing;
        bridge->AddForce(c.force);
        // Turning during the push changes nothing.
        bridge->currentDirection = c.facing == DIRECTION::Left ? DIRECTION::Right : DIRECTION::Left;
        // Ten steps cover the seven writes and leave the push finished before the next case starts
        // on the same unit.
        Steps(10);
        std::vector<float> xs;
        for (const Vector3& v : probe->seen)
            if (v.y == 0) xs.push_back(v.x);
        ASSERT_EQ(xs.size(), 7u);
        EXPECT_FLOAT_EQ(xs[0], c.sign * 5);
        for (size_t k = 1; k < xs.size(); ++k) {
            // v = lerp(force, vertical speed, sin(t pi/2)), the vertical speed being one step of
            // gravity since the previous write zeroed it.
            const float t = 0.16f * static_cast<float>(k);
            // For force 5 and k = 1, t is 0.16 and the sine about 0.249, so the speed is 5 - 5.196
            // * 0.249, about 3.71, and facing Right turns it into -3.71.
            const float expected = Mathf::Lerp(c.force, -9.81f * 0.02f, std::sin(t * Mathf::PI / 2)) *
                                   static_cast<float>(FacingValue(c.facing));
            EXPECT_NEAR(xs[k], expected, 1e-3f) << k;
            // Easing out towards the vertical speed (slightly below zero under gravity).
            EXPECT_LT(xs[k] * c.sign, xs[k - 1] * c.sign);
        }
    }
}

TEST_F(Bridge, APushCoversTheSameDistanceAtAnyFrameRate) {
    // A standing unit (no movement logic to write its velocity) pushed with force 10.
    std::vector<float> distances;
    // The last rate does not fit the fixed step evenly, so its frames hold sometimes one fixed
    // step and sometimes none.
    for (float frame : {1 / 30.0f, 1 / 60.0f, 1 / 144.0f}) {
        SCOPED_TRACE(frame);
        world = std::make_unique<World>();
        AddGround();
        MakePlayer({0, 0, 0}, false);
        // Lets the unit settle on the ground, so that the start position is taken at rest.
        Steps(30);
        const float start = position().x;
        bridge->currentDirection = DIRECTION::Left;
        bridge->AddForce(10);
        // Each run covers about the same 0.6 seconds: 18, 36 and 86 frames.
        Step(static_cast<int>(std::lround(0.6f / frame)), frame);
        distances.push_back(position().x - start);
    }
    for (float d : distances) {
        // The lower bound keeps three runs that did not move at all from passing as equal. The 60
        // frames per second run is the yardstick for the others, with 5 percent allowed.
        EXPECT_GT(d, 0.4f);
        EXPECT_NEAR(d, distances[1], 0.05f * distances[1]);
    }
}

TEST_F(Bridge, StoppingTheRoutinesEndsAPush) {
    MakePlayer({0, 50, 0}, false);
    Steps(5);
    probe->seen.clear();
    bridge->AddForce(5);
    Steps(2);
    bridge->StopAllCoroutines();
    Steps(10);
    int writes = 0;
    for (const Vector3& v : probe->seen) writes += v.y == 0 ? 1 : 0;
    // The two steps before the stop give two writes; the ten after it would add the remaining five
    // if the push were still running.
    EXPECT_EQ(writes, 2);
}

// ---- the flicker ----

TEST_F(Bridge, FlickerSpeedsUpThenRemovesTheUnit) {
    MakeUnit("Thug", "Enemy");
    // This reference turns empty when the unit is destroyed, which is what ends the loop below.
    Ref<GameObject> unit = player;
    std::vector<MeshRenderer*> parts;
    for (const char* name : {"Body", "Head"}) {
        GameObject* part = world->CreateGameObject(name, &model->transform());
        parts.push_back(part->AddComponent<MeshRenderer>());
    }
    bridge->StartCoroutine(bridge->FlickerCoroutine(0.5f));
    const float dt = 1.0f / 60;
    int togglesEarly = 0, togglesLate = 0;
    bool shown = true;
    // The time limit makes a flicker that never ends fail the test instead of hanging it.
    while (unit && world->time.time < 5) {
        world->Step(dt);
        // The renderers die with the unit and the vector holds plain pointers to them, so this
        // check must stand between the step and their next use.
        if (!unit) break;
        const float now = world->time.time;
        // The small margin keeps rounding in the summed frame time from placing the first toggle
        // inside the delay.
        if (now < 0.5f - 1e-4f) {
            EXPECT_TRUE(parts[0]->enabled()) << now;
        }
        EXPECT_EQ(parts[0]->enabled(), parts[1]->enabled());
        // Counts changes of visibility, not hidden frames. The split at 1.5 halves the two seconds
        // after the delay, so both counters cover one second and more late toggles mean a faster
        // flicker.
        if (parts[0]->enabled() != shown) {
            shown = parts[0]->enabled();
            (now < 1.5f ? togglesEarly : togglesLate)++;
        }
    }
    EXPECT_FALSE(unit);
    // Two seconds of flicker after the delay.
    EXPECT_NEAR(world->time.time, 2.5f, 2.5f * dt);
    EXPECT_GT(togglesEarly, 3);
    EXPECT_GT(togglesLate, togglesEarly);
}

// With no renderers there is nothing to flicker, so the two seconds of blinking are skipped and
// only the delay counts.
TEST_F(Bridge, AModelWithoutRenderersGoesRightAfterTheDelay) {
    MakeUnit("Thug", "Enemy");
    Ref<GameObject> unit = player;
    model->SendMessage("FlickerCoroutine", OpArg{0.0f});  // by name, as a clip event would
    Step();
    EXPECT_FALSE(unit);

    MakeUnit("Thug2", "Enemy");
    Ref<GameObject> second = player;
    bridge->StartCoroutine(bridge->FlickerCoroutine(0.3f));
    // 0.25 seconds is still inside the 0.3 second delay; the next 0.1 brings the total to 0.35 and
    // past it.
    StepSeconds(0.25f);
    EXPECT_TRUE(second);
    StepSeconds(0.1f);
    EXPECT_FALSE(second);
}

// ---- projectiles ----

struct Projectiles : Bridge {
    FakeCombat* combat = nullptr;
    Transform* hand = nullptr;

    void SetUp() override {
        // The base set-up must run first, because the lines below already use the world and the
        // asset folder.
        Bridge::SetUp();
        // Bolt carries a projectile component and Rock does not, but both share a tag, so LastShot
        // finds either.
        WriteAsset("templates/Bolt.json", R"({"name": "Bolt", "tag": "Shot", "components": [{"type": "FakeProjectile"}]})");
        WriteAsset("templates/Rock.json", R"({"name": "Rock", "tag": "Shot"})");
        MakeUnit("Hero", "Player", {1, 0, 0});
        combat = player->AddComponent<FakeCombat>();
        hand = &world->CreateGameObject("RightHand", &model->transform())->transform();
        // Local to the model: with the unit at x 1 and unturned, the hand is at (1.3, 1.2, 0.2) in
        // the world.
        hand->SetLocalPosition({0.3f, 1.2f, 0.2f});
        combat->weaponBone = hand;
    }
    GameObject* LastShot() {
        auto shots = world->FindGameObjectsWithTag("Shot");
        return shots.empty() ? nullptr : shots.back();
    }
};

TEST_F(Projectiles, LaunchFromTheWeaponBoneInThePlayersFacing) {
    bridge->SpawnProjectile("Bolt");
    GameObject* shot = LastShot();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->transform().position(), hand->position());
    EXPECT_EQ(shot->transform().rotation(), Quaternion::identity());
    auto* p = shot->GetComponent<FakeProjectile>();
    EXPECT_EQ(p->direction, DIRECTION::Left);
    EXPECT_EQ(p->damage, nullptr);  // unarmed: the projectile keeps its own attack
}

TEST_F(Projectiles, TheMarkerUnderTheBoneAndTheWeaponsAttackWin) {
    // The marker sits two levels below the hand, so looking through direct children alone would
    // miss it.
    GameObject* tip = world->CreateGameObject("Tip", &world->CreateGameObject("Grip", hand)->transform());
    tip->transform().SetLocalPosition({0, 0, 0.5f});
    tip->AddComponent(SpawnMarkerType());
    auto weapon = std::make_shared<DamageObject>(4, player);
    combat->weapon = weapon;
    combat->facing = DIRECTION::Right;
    bridge->SpawnProjectile("Bolt");
    GameObject* shot = LastShot();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->transform().position(), tip->transform().position());
    auto* p = shot->GetComponent<FakeProjectile>();
    EXPECT_EQ(p->direction, DIRECTION::Right);
    EXPECT_EQ(p->damage, weapon);  // shared, not copied
}

// Each part takes away one condition: first the template, then the bone, then the player. A failed
// launch must leave no object behind.
TEST_F(Projectiles, NothingIsLaunchedWithoutAPlayerAHandOrATemplate) {
    bridge->SpawnProjectile("NoSuchThing");
    EXPECT_EQ(LastShot(), nullptr);
    combat->weaponBone.reset();
    bridge->SpawnProjectile("Bolt");
    EXPECT_EQ(LastShot(), nullptr);
    // An enemy has no combat component: its clips cannot launch anything.
    MakeUnit("Thug", "Enemy");
    bridge->SpawnProjectile("Bolt");
    EXPECT_EQ(LastShot(), nullptr);
}

TEST_F(Projectiles, ATemplateWithoutAProjectileIsLaunchedAsItIs) {
    bridge->SpawnProjectile("Rock");
    GameObject* rock = LastShot();
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->transform().position(), hand->position());
}

// ---- the end-of-state notice ----

TEST_F(Bridge, LeavingAStateAnnouncesReadyOnlyWhenAskedTo) {
    for (bool notify : {true, false}) {
        world = std::make_unique<World>();
        animtest::ClipSet clips;
        // The punch has no events of its own, so a Ready can come only from the behaviour on the
        // state.
        clips.Add("idle", R"({"length": 1, "loop": true})").Add("punch", R"({"length": 0.2})");
        GameObject* root = world->CreateAsleep("Hero", nullptr);
        root->tag = "Player";
        auto* combat = root->AddComponent<FakeCombat>();
        model = world->CreateAsleep("Model", &root->transform());
        auto* animator = model->AddComponent<Animator>();
        animator->controller = animtest::Controller(std::string(R"({"parameters": {"Punch": "trigger"}, "states": {
            "Idle": {"clip": "idle", "transitions": [{"to": "Punch", "when": ["Punch"], "duration": 0}]},
            "Punch": {"clip": "punch", "transitions": [{"to": "Idle", "exitTime": 1, "duration": 0}],
                      "behaviours": [{"type": "StateMachineFunctions", "NotifyAnimatorOnFinish": )") +
                                                        (notify ? "true" : "false") + "}]}}}",
                                                    clips);
        model->AddComponent<UnitAnimator>();
        world->Wake(*root);
        Step();
        animator->SetTrigger("Punch");
        StepSeconds(0.1f);
        EXPECT_EQ(combat->readies, 0);  // still in the punch
        // The total is now 0.4 seconds, past the 0.2 second clip, so the state has been left in
        // both runs.
        StepSeconds(0.3f);
        EXPECT_EQ(combat->readies, notify ? 1 : 0);
    }
    // Without anything to receive it the message simply goes nowhere.
    StateMachineFunctions alone;
    alone.NotifyAnimatorOnFinish = true;
    GameObject* bare = world->CreateGameObject("Bare");
    auto* a = bare->AddComponent<Animator>();
    // Called directly, without a controller, on an object that has an Animator but no bridge; the
    // empty log shows that a missing receiver is not reported.
    alone.OnStateExit(*a, AnimatorState{});
    EXPECT_TRUE(log.Lines().empty());
}

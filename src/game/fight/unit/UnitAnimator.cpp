/*
 * Carries orders from a unit's logic down to its model, and clip events from the model back up.
 * Parameters go to the animator, effects spawn at fixed heights over the model, and pushes and the
 * removal flicker run as routines over several steps or frames. Most of the upward path goes
 * through parentObject, and isplayer, settled in Awake, picks which link component on the parent
 * is called. Awake therefore has to run before clip events arrive.
 */
#include "game/fight/unit/UnitAnimator.h"

#include <cmath>
#include <vector>

#include "game/fight/unit/CamShake.h"
#include "game/base/GlobalAudioPlayer.h"
#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "game/fight/unit/UnitLinks.h"

namespace game {

FB_REGISTER_COMPONENT(UnitAnimator)

namespace {
constexpr float kHitEffectHeight = 1.6f;
constexpr float kDefendEffectHeight = 1.3f;
constexpr float kDustEffectHeight = 0.13f;
constexpr float kSfxHeight = 1.0f;
// A push lasts 1 / kPushRate seconds of fixed-step time.
constexpr float kPushRate = 8.0f;
// The flicker runs for 1 / kFlickerProgressRate seconds, its rate rising between these.
constexpr float kFlickerProgressRate = 0.5f;
// These multiply game time inside a sine, so they are radians per second: a steady 15 would blink
// about 2.4 times a second.
constexpr float kFlickerSlowRate = 15.0f;
constexpr float kFlickerFastRate = 35.0f;
// A quarter turn, which maps progress from 0 to 1 onto the part of the sine or cosine that runs
// between 0 and 1.
constexpr float kHalfPi = engine::Mathf::PI / 2.0f;

// The marker component type is looked up by name: markers live with the projectiles.
engine::Transform* projectileMarker(engine::Transform& bone) {
    // If no type is registered under this name there can be no marker, and the caller falls back
    // to the bone.
    const engine::TypeInfo* marker = engine::TypeRegistry::Find("ProjectileSpawnPos");
    if (!marker) return nullptr;
    // The bone itself is tested before its children, and each child's whole branch before the next
    // child, so the first marker in that order wins.
    if (bone.gameObject().GetComponent(*marker)) return &bone;
    for (engine::Transform* child : bone.children())
        if (engine::Transform* found = projectileMarker(*child)) return found;
    return nullptr;
}
}  // namespace

void UnitAnimator::describe(engine::TypeBuilder<UnitAnimator>& t) {
    t.field("currentDirection", &UnitAnimator::currentDirection)
        .field("DustEffectLand", &UnitAnimator::DustEffectLand)
        .field("DustEffectJump", &UnitAnimator::DustEffectJump)
        .field("HitEffect", &UnitAnimator::HitEffect)
        .field("DefendEffect", &UnitAnimator::DefendEffect)
        .field("animator", &UnitAnimator::animator)
        .field("isplayer", &UnitAnimator::isplayer)
        .op("SetAnimatorTrigger", &UnitAnimator::SetAnimatorTrigger)
        .op("ShowHitEffect", &UnitAnimator::ShowHitEffect)
        .op("ShowDefendEffect", &UnitAnimator::ShowDefendEffect)
        .op("ShowDustEffectLand", &UnitAnimator::ShowDustEffectLand)
        .op("ShowDustEffectJump", &UnitAnimator::ShowDustEffectJump)
        .op("AddForce", &UnitAnimator::AddForce)
        .op("FlickerCoroutine", &UnitAnimator::FlickerCoroutine)
        .op("Ready", &UnitAnimator::Ready)
        .op("Check4Hit", &UnitAnimator::Check4Hit)
        .op("PlaySFX", &UnitAnimator::PlaySFX)
        .op("CamShake", &UnitAnimator::CamShake)
        .op("SpawnProjectile", &UnitAnimator::SpawnProjectile);
}

void UnitAnimator::Awake() {
    // An animator assigned in the scene is kept; only an empty reference is filled from this
    // object.
    if (!animator) animator = GetComponent<engine::Animator>();
    engine::GameObject* parent = parentObject();
    // Overwrites any value set in the scene. A model without a parent counts as not being the
    // player.
    isplayer = parent && parent->CompareTag("Player");
    currentDirection = DIRECTION::Right;
}

engine::GameObject* UnitAnimator::parentObject() const {
    engine::Transform* parent = transform().parent();
    return parent ? &parent->gameObject() : nullptr;
}

// ---- parameters ----

void UnitAnimator::SetAnimatorTrigger(engine::Name triggerName) {
    if (animator) animator->SetTrigger(triggerName);
}

void UnitAnimator::SetAnimatorBool(engine::Name name, bool state) {
    if (animator) animator->SetBool(name, state);
}

void UnitAnimator::SetAnimatorFloat(engine::Name name, float value) {
    if (animator) animator->SetFloat(name, value);
}

// ---- effects ----

void UnitAnimator::spawnEffect(const engine::PrefabRef& effect, float height) {
    Instantiate(effect, transform().position() + engine::Vector3::up() * height, engine::Quaternion::identity());
}

void UnitAnimator::ShowHitEffect() { spawnEffect(HitEffect, kHitEffectHeight); }
void UnitAnimator::ShowDefendEffect() { spawnEffect(DefendEffect, kDefendEffectHeight); }
void UnitAnimator::ShowDustEffectLand() { spawnEffect(DustEffectLand, kDustEffectHeight); }
void UnitAnimator::ShowDustEffectJump() { spawnEffect(DustEffectJump, kDustEffectHeight); }

// ---- routines ----

void UnitAnimator::AddForce(float force) { StartCoroutine(AddForceRoutine(force), "AddForce"); }

engine::Routine UnitAnimator::AddForceRoutine(float force) {
    // The facing is taken now: a unit that turns during the push keeps being pushed this way.
    const float facing = static_cast<float>(FacingValue(currentDirection));
    // The velocity belongs to the root's body, not the model's. Without a parent or a body the
    // routine ends after its first wait.
    engine::GameObject* parent = parentObject();
    engine::Ref<engine::Rigidbody> body = parent ? parent->GetComponent<engine::Rigidbody>() : nullptr;
    float t = 0;
    do {
        // One write in each fixed step: the push covers the same distance at any frame rate.
        co_await engine::NextFixedStep{};
        // Checked again after every wait, since the body may be gone by the time the routine
        // resumes.
        if (!body) co_return;
        const float ease = engine::Mathf::Clamp01(std::sin(t * kHalfPi));
        const float v = engine::Mathf::Lerp(force, body->velocity().y, ease);
        body->SetVelocity({facing * v, 0, 0});
        // With a fixed step of 0.02 s, t grows by 0.16, so the velocity is written seven times, at
        // t = 0 to 0.96, and the loop stops at 1.12. Because the test comes last, even a very long
        // step gets one write.
        t += time().fixedDeltaTime * kPushRate;
    } while (t < 1);
}

engine::Routine UnitAnimator::FlickerCoroutine(float delayBeforeStart) {
    co_await engine::WaitSeconds{delayBeforeStart};
    engine::GameObject* unit = parentObject();
    // A model without a parent removes itself instead. The reference is held across the frames of
    // the flicker.
    engine::Ref<engine::GameObject> root = unit ? unit : &gameObject();

    // Collected once, after the delay, and held as references, so a renderer destroyed during the
    // flicker is skipped rather than touched.
    std::vector<engine::Ref<engine::MeshRenderer>> renderers;
    for (engine::MeshRenderer* r : GetComponentsInChildren<engine::MeshRenderer>()) renderers.emplace_back(r);
    if (renderers.empty()) {
        // With nothing to blink there is no reason to wait two more seconds before the removal.
        Destroy(root);
        co_return;
    }
    for (float t = 0; t < 1;) {
        // The rate rises slowly at first: halfway through, easeIn is about 0.29, which gives 15 +
        // 20 x 0.29, or roughly 20.9.
        const float easeIn = 1.0f - std::cos(t * kHalfPi);
        const float rate = engine::Mathf::Lerp(kFlickerSlowRate, kFlickerFastRate, easeIn);
        // The sign of the sine alone decides, so all renderers switch on and off together.
        const bool shown = std::sin(time().time * rate) > 0;
        for (const auto& r : renderers)
            if (r) r->SetEnabled(shown);
        // Half of each frame's game time is added, so t reaches 1 after two seconds of game time;
        // the flicker pauses while the time scale is 0.
        t += time().deltaTime * kFlickerProgressRate;
        co_await engine::NextFrame{};
    }
    // The last pass of the loop may have left the model shown, so it is hidden explicitly before
    // the removal.
    for (const auto& r : renderers)
        if (r) r->SetEnabled(false);
    Destroy(root);
}

// ---- clip events ----

void UnitAnimator::Ready() {
    engine::GameObject* parent = parentObject();
    if (!parent) return;
    // The tag alone chooses the branch: a player without its combat link is not tried as an enemy,
    // and nothing is called.
    if (isplayer) {
        if (auto* combat = parent->GetComponent<PlayerCombatLink>()) combat->Ready();
    } else if (auto* ai = parent->GetComponent<EnemyAILink>()) {
        ai->Ready();
    }
}

void UnitAnimator::Check4Hit() {
    engine::GameObject* parent = parentObject();
    // Read only for the log lines below; without a parent the name is empty and the matching
    // message is still logged.
    const std::string parentName = parent ? parent->name : std::string();
    if (isplayer) {
        if (auto* combat = parent ? parent->GetComponent<PlayerCombatLink>() : nullptr)
            combat->CheckForHit();
        else
            engine::Log("no player combat component found on gameObject '" + parentName + "'.");
    } else {
        if (auto* ai = parent ? parent->GetComponent<EnemyAILink>() : nullptr)
            ai->CheckForHit();
        else
            engine::Log("no enemy AI component found on gameObject '" + parentName + "'.");
    }
}

void UnitAnimator::PlaySFX(const std::string& sfxName) {
    GlobalAudioPlayer::PlaySFXAtPosition(sfxName, transform().position() + engine::Vector3{0, kSfxHeight, 0});
}

void UnitAnimator::CamShake(float intensity) {
    engine::Camera* main = engine::Camera::main(world());
    if (!main) return;
    // Inside this class the plain name CamShake means the method, so the component type needs its
    // namespace.
    if (auto* shake = main->GetComponent<game::CamShake>()) shake->Shake(intensity);
}

void UnitAnimator::SpawnProjectile(const std::string& name) {
    engine::GameObject* parent = parentObject();
    // This link is what limits launches to the player: a parent without it ends the call here,
    // whatever isplayer says.
    auto* combat = parent ? parent->GetComponent<PlayerCombatLink>() : nullptr;
    if (!combat) return;
    const ProjectileLaunch launch = combat->GetProjectileLaunch();
    // Without a hand to throw from there is no launch point.
    if (!launch.weaponBone) return;
    engine::Transform* marker = projectileMarker(*launch.weaponBone);
    // A marker under the bone gives the exact point; without one the bone's own position serves.
    const engine::Vector3 spawnPoint = (marker ? marker : launch.weaponBone)->position();
    auto prefab = engine::Resources::Load<engine::Prefab>(name);
    engine::GameObject* instance = Instantiate(prefab, spawnPoint, engine::Quaternion::identity());
    if (!instance) return;
    if (auto* projectile = instance->GetComponent<ProjectileLink>()) {
        // The direction is set before the damage, and a projectile without the link component is
        // left where it was spawned.
        projectile->LaunchDirection(launch.direction);
        // LaunchDamage is called only when the launch brings an attack record, so it is never
        // handed an empty one.
        if (launch.weaponAttack) projectile->LaunchDamage(launch.weaponAttack);
    }
}

}  // namespace game

#pragma once
// The body of an enemy fighter: everything it can do and suffer, without the decisions. It
// walks towards or away from its target while probing for walls and drops, turns to face it,
// starts attacks from its attack list and tests their hit boxes, takes hits (blocking by chance,
// flinching, knockdowns, hits while lying down), and announces its removal on the class-wide
// OnUnitDestroy event. EnemyAI derives from it and takes the decisions.
//
// An enemy is a root tagged "Enemy" on the layer "Enemy" with a Rigidbody, a CapsuleCollider, a
// HealthSystem and EnemyAI; its model is a child with the Animator and UnitAnimator, whose clip
// events call back CheckForHit (impact frame) and Ready (the action is over).
//
// Motion is a velocity stored by SetVelocity and written to the body once, at the next fixed
// step. The stage runs along world X; facing Right (-1) looks towards world -X, and the root's
// forward axis is then world -Z: the opposite rule to the player's root.
//
// Timing: actions end with a delayed "Ready"; a taken hit cancels every delayed call of the
// component and stops its routines and the animator bridge's.
//
// Fights that need watching: every attack starts with a wind-up (a pose, a flash over the head
// and a sound; red for a blow that cannot be blocked) of at least kMinTelegraph seconds, so a
// player who watches can block or roll away. An enemy flinches from at most hitStunLimit hits in
// a row (hits less than kStunRunGap apart); the next one meets its break-out (a guard, a step
// back or a counter, each ending in an armoured blow), so mashing one button is answered. While
// it makes an attack marked `armour` (and its counter) a blow hurts it but does not stop it.
// The difficulty scales damage, wind-ups and the hit-stun limit (frame/Difficulty.h).

#include <memory>
#include <string>
#include <vector>

#include "game/fight/enemies/EnemyRole.h"
#include "game/fight/enemies/EnemyTactics.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"
#include "platform/data/Prefab.h"
#include "platform/data/Resources.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "game/fight/unit/DamageObject.h"
#include "game/fight/unit/IDamagable.h"
#include "game/fight/unit/Direction.h"
#include "game/fight/unit/UnitAnimator.h"
#include "game/fight/unit/UnitState.h"

namespace game {

class EnemyActions : public engine::Component {
    FB_COMPONENT(EnemyActions, engine::Component)
public:
    // No wind-up is shorter than this, at any difficulty.
    static constexpr float kMinTelegraph = 0.3f;
    // Hits further apart than this start a new run.
    static constexpr float kStunRunGap = 0.8f;

    engine::Ref<engine::GameObject> target;  // at start: the object tagged "Player" when unset
    engine::Ref<UnitAnimator> animator;
    engine::Ref<engine::GameObject> GFX;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::CapsuleCollider> capsule;
    std::vector<DamageObject> AttackList;
    bool PickRandomAttack = false;
    float hitZRange = 2.0f;
    float defendChance = 0;  // percent
    float hitRecoveryTime = 0.4f;
    float standUpTime = 1.1f;
    bool canDefendDuringAttack = false;
    bool AttackPlayerAirborne = false;
    bool canHitEnemies = false;
    bool canHitDestroyableObjects = false;
    float lastAttackTime = 0;
    bool pickARandomName = false;
    std::shared_ptr<const engine::TextAsset> enemyNamesList;
    std::string enemyName;
    // The enemy's kind as the level's growth names it ("Brawler", "Kicker", ...), set by its
    // template; the name on screen and the object's name are free to differ.
    std::string kind;
    float attackRangeDistance = 1.4f;
    float closeRangeDistance = 2.0f;
    float midRangeDistance = 3.0f;
    float farRangeDistance = 4.5f;
    float RangeMarging = 1.0f;
    float walkSpeed = 1.95f;
    float walkBackwardSpeed = 1.2f;
    float sightDistance = 10.0f;
    float attackInterval = 1.2f;
    float rotationSpeed = 15.0f;  // radians per second
    float lookaheadDistance = 0;
    bool ignoreCliffs = false;
    float KnockdownTimeout = 0;
    float KnockdownUpForce = 5.0f;
    float KnockbackForce = 4.0f;
    engine::LayerMask CollisionLayer;  // ground and walls
    bool randomizeValues = true;
    float zSpreadMultiplier = 2.0f;
    RANGE range = RANGE::ATTACKRANGE;
    ENEMYTACTIC enemyTactic = ENEMYTACTIC::ENGAGE;
    UNITSTATE enemyState = UNITSTATE::IDLE;
    // ---- watching beats mashing ----
    float windUpTime = 0.4f;        // the telegraph before each attack (an attack's windUp overrides)
    int hitStunLimit = 0;           // hits in a row it flinches from; 0: it never breaks out
    BREAKOUT breakOut = BREAKOUT::COUNTER;
    float guardTime = 0.6f;         // a BLOCK break-out holds its guard this long
    float backstepSpeed = 4.5f;     // a BACKSTEP break-out's speed, for backstepTime
    float backstepTime = 0.3f;
    int maxJuggleHits = 2;          // blows taken in the air after a launch before it must land
    bool canBeGrabbed = true;
    engine::PrefabRef telegraphEffect;             // over the head during a wind-up
    engine::PrefabRef unblockableTelegraphEffect;  // the same for a blow that cannot be blocked
    std::string telegraphSFX = "telegraph";
    bool telegraphing = false;      // in the wind-up of `lastAttack()`
    int stunRun = 0;                // hits taken in the current run
    int juggleHits = 0;             // blows taken in the air since the last launch
    DIRECTION currentDirection{};  // 0 until the first turn
    bool targetSpotted = false;
    bool cliffSpotted = false;
    bool wallspotted = false;
    bool isGrounded = false;
    bool isDead = false;
    float distance = 0;
    float ZSpread = 0;
    engine::Vector3 distanceToTarget;

    // Raised with the enemy's object by its death step; shared by every enemy.
    using UnitEventHandler = engine::Event<engine::GameObject*>;
    static UnitEventHandler OnUnitDestroy;
    static uint64_t SubscribeUnitDestroy(UnitEventHandler::Handler handler) {
        return OnUnitDestroy.Subscribe(std::move(handler));
    }
    static void UnsubscribeUnitDestroy(uint64_t token) { OnUnitDestroy.Unsubscribe(token); }

    void OnStart();
    void OnLateUpdate();
    void OnFixedUpdate();
    void SetVelocity(engine::Vector3 velocity);

    // Starts the next attack of the list (or a random one); refused while the player jumps
    // unless AttackPlayerAirborne.
    void ATTACK();
    // Starts the attack at `index` of the list now (the AI's roles pick their own).
    void AttackWith(int index, bool armoured = false);
    HitOutcome Hit(DamageObject& d);
    // The wind-up that precedes `attack`, with the difficulty and the floor applied.
    float WindUpFor(const DamageObject& attack) const;
    // The hit-stun limit with the difficulty applied; 0 when the enemy never breaks out.
    int EffectiveHitStunLimit() const;
    // Whether a blow landing now would hurt without interrupting.
    bool Armoured() const;
    // Armour for the action under way (a leader's charge); a taken interruption or Ready ends it.
    void SetArmour(bool on) { counterArmour_ = on; }
    // The wind-up's flash and sound for `attack` (red for one that cannot be blocked).
    void ShowTelegraph(const DamageObject& attack) { showTelegraph(attack); }
    // ---- held and thrown by the player (EnemyHold.cpp) ----
    bool TakeHold(engine::GameObject* holder);
    void LetGo();
    void Thrown(DIRECTION dir, DamageObject& blow, DamageObject& impact);
    bool held() const { return enemyState == UNITSTATE::GRABBED; }
    bool airborne() const { return launched_; }
    void Defend();
    // The impact frame of the running attack: every damagable thing in its hit box is hit.
    void CheckForHit();
    engine::Routine KnockDownSequence(engine::GameObject* inflictor);
    engine::Routine GroundHit();
    // Walks to `proximityRange` of the target and stands in the band down to
    // proximityRange - movementMargin; backs off when closer. Called every frame while walking.
    // Engaging, it heads for its own place in depth among the engaging enemies, within the depth
    // from which its blows reach (hitZRange / 2 of the target), and keeps closing in while the
    // target is beyond that depth, however near in X.
    void WalkTo(float proximityRange, float movementMargin);
    void Move(engine::Vector3 vector, float speed);
    bool WallSpotted();
    bool PitfallSpotted();
    bool IsGrounded();
    void TurnToDir(DIRECTION dir);
    void ShowHitEffectAtPosition(engine::Vector3 pos);
    void Ready();
    void LookAtTarget(engine::Transform* _target);
    void SetRandomValues();
    void DestroyUnit();
    std::string GetRandomName();

    // The attack that CheckForHit applies: the entry whose trigger the last ATTACK fired.
    const DamageObject* lastAttack() const;
    int attackCounter() const { return AttackCounter; }
    // How the last Hit went: blocked, ignored (not in a state to take it) or landed.
    HitOutcome lastHitOutcome() const { return lastHitOutcome_; }

    static void describe(engine::TypeBuilder<EnemyActions>& t);

protected:
    bool inState(const std::vector<UNITSTATE>& states) const;
    // Routines of this component and of the animator bridge, and every delayed call.
    void interrupt();

    engine::Routine WindUpThenStrike(int index);
    engine::Routine BreakOutRoutine(engine::Ref<engine::GameObject> from);
    engine::Routine HoldRoutine();
    // Counts a landed hit into the run (a gap of kStunRunGap starts a new one).
    void countStun();
    bool breaksOut() const;
    void showTelegraph(const DamageObject& attack);
    // The hit on a thrown body's way: every other enemy it flies into is struck once.
    void thrownSweep();
    HitOutcome juggle(DamageObject& d);
    EnemyRole* role() const;

    int lastAttackIndex = -1;  // into AttackList; -1 before the first attack
    bool counterArmour_ = false;
    bool guarding_ = false;  // a break-out's guard or step back is under way
    bool launched_ = false;
    float lastStunTime_ = -100;
    engine::Ref<engine::GameObject> holder_;
    engine::Ref<engine::GameObject> thrownBy_;
    DamageObject thrownImpact_;  // what the body deals in flight, while thrownBy_ is set
    std::vector<engine::Ref<engine::GameObject>> struckInFlight_;
    float upForceFactor_ = 1, backForceFactor_ = 1;  // of the knockdown under way (launches, throws)
    float throwAway_ = 0;  // world X direction of a throw under way; 0: away from the inflictor
    mutable engine::Ref<engine::Component> roleComponent_;
    mutable EnemyRole* role_ = nullptr;
    mutable bool roleLooked_ = false;
    HitOutcome lastHitOutcome_ = HitOutcome::Ignored;
    int AttackCounter = 0;
    engine::LayerMask HitLayerMask;
    engine::Vector3 moveDirection;
    engine::Vector3 fixedVelocity;
    bool updateVelocity = false;
    std::vector<UNITSTATE> NoMovementStates{UNITSTATE::DEATH,  UNITSTATE::ATTACK, UNITSTATE::DEFEND,
                                            UNITSTATE::GROUNDHIT, UNITSTATE::HIT, UNITSTATE::IDLE,
                                            UNITSTATE::KNOCKDOWNGROUNDED, UNITSTATE::STANDUP};
    std::vector<UNITSTATE> HitableStates{UNITSTATE::ATTACK, UNITSTATE::DEFEND, UNITSTATE::HIT,
                                         UNITSTATE::IDLE,   UNITSTATE::KICK,   UNITSTATE::PUNCH,
                                         UNITSTATE::STANDUP, UNITSTATE::WALK,  UNITSTATE::KNOCKDOWNGROUNDED,
                                         UNITSTATE::GRABBED};
    std::vector<UNITSTATE> defendableStates{UNITSTATE::IDLE, UNITSTATE::WALK, UNITSTATE::DEFEND};

private:
    // The depth offset from the target line at which this enemy lines up while engaging: its
    // place among the engaging enemies, within `deepest` on either side.
    float engageDepth(float deepest) const;
    bool clearPathAhead();
    // A lean away from the enemies walking up close beside this one (zero when nobody is).
    engine::Vector3 elbowRoom() const;
    // Points moveDirection across `wanted`, past an obstacle in the way, when one side is clear
    // (and has ground).
    bool sideStep(engine::Vector3 wanted);
    float sideStepX = 0, sideStepZ = 0;  // +1 or -1 along each axis once a side-step was taken
    float capsuleRadius() const;
};

}  // namespace game

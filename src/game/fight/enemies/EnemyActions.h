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

#include <memory>
#include <string>
#include <vector>

#include "game/fight/enemies/EnemyTactics.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"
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
    void Hit(DamageObject& d);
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

    int lastAttackIndex = -1;  // into AttackList; -1 before the first attack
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
                                         UNITSTATE::STANDUP, UNITSTATE::WALK,  UNITSTATE::KNOCKDOWNGROUNDED};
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

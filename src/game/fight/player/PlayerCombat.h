#pragma once
// The fighting side of the player, on its root beside PlayerMovement and UnitState.
//
// Attacking: action events become punches, kicks, running attacks, ground attacks on a downed
// enemy, the jump kick and weapon attacks; punches and kicks chain into combos. An attack fires
// its record's trigger, sets the unit state and schedules Ready after the record's duration;
// the clip's impact frame calls CheckForHit (through UnitAnimator.Check4Hit), and Ready either
// plays the buffered next step or returns to IDLE.
//
// Receiving: Hit (the damage interface) blocks from the front while the defend control is held,
// or takes the damage, reels and is pushed away, or, after a quick series of hits, a knockdown
// blow or a hit in the air, is knocked down and gets up again.
//
// Feel that the rules leave open: a short hit-stop by the weight of each landed blow, sparks and
// dust at the impact point, a camera shake on heavy blows, and a count of the hits in the
// current chain for the HUD (comboHits). Hit-stop freezes the whole scene's game time, so every
// delay above keeps its length in game time.
//
// Timing is by delayed calls of operations by name (Ready, pickupItem) and routines (the jump
// kick, the knockdown, the weapon removal); a hit that lands cancels the delayed calls.
//
// Moves on top of the combos (PlayerCombatMoves.cpp): walking into a reeling enemy takes hold
// of it (Punch knees it, a direction and Punch throws it into the others); Punch and Kick
// together, or the SPECIAL control, make an all-round blow that costs specialCost hit points,
// given back if no blow lands on the player before it recovers; Defend and a direction roll
// that way, untouchable for dodgeInvulnerableTime; the last punch of the chain launches, and
// the next blows juggle the enemy in the air (as many as the enemy allows).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/input/InputTypes.h"
#include "game/fight/unit/Weapon.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/World.h"
#include "platform/data/Prefab.h"
#include "platform/physics/Rigidbody.h"
#include "game/fight/unit/DamageObject.h"
#include "game/fight/unit/Direction.h"
#include "game/fight/unit/IDamagable.h"
#include "game/fight/unit/UnitAnimator.h"
#include "game/fight/unit/UnitLinks.h"
#include "game/fight/unit/UnitState.h"

namespace game {

class PlayerCombat : public engine::Component, public IDamagable<DamageObject>, public PlayerCombatLink {
    FB_COMPONENT(PlayerCombat, engine::Component)
public:
    // ---- endings (death, red light, finish) ----
    static bool fin;
    static bool finStop;
    static bool playAudio;
    engine::ClipPtr Shot;
    engine::ClipPtr Cheer;
    engine::PrefabRef exploeffect;

    // ---- set-up ----
    engine::Ref<engine::Transform> weaponBone;  // carries weapons, launches projectiles
    engine::Ref<UnitAnimator> animator;
    engine::Ref<UnitState> playerState;
    engine::Ref<engine::Rigidbody> rb;
    float hitZRange = 2.0f;

    // ---- attacks ----
    std::vector<DamageObject> PunchCombo;
    std::vector<DamageObject> KickCombo;
    DamageObject JumpKickData;
    DamageObject GroundPunchData;
    DamageObject GroundKickData;
    DamageObject RunningPunch;
    DamageObject RunningKick;
    DamageObject KneeData;      // Punch while holding
    DamageObject ThrowData;     // what the thrown enemy takes
    DamageObject ThrownImpact;  // what it deals to every enemy it flies into
    DamageObject SpecialData;   // the all-round blow
    int specialCost = 2;
    float specialPressWindow = 0.12f;  // Punch and Kick at most this far apart make the special
    float grabReach = 0.95f;
    int kneesBeforeThrow = 3;          // the next Punch after these throws forwards
    float dodgeSpeed = 7.0f;
    float dodgeTime = 0.36f;
    float dodgeInvulnerableTime = 0.26f;
    float dodgeRecoveryTime = 0.14f;
    std::string dodgeSFX = "dodge_roll";
    std::string grabSFX = "grab";
    engine::PrefabRef DodgeDust;
    engine::PrefabRef SpecialRing;  // the special's shock wave round the player
    bool blockAttacksFromBehind = false;
    bool comboContinueOnHit = true;
    bool resetComboChainOnChangeCombo = false;
    bool invulnerableDuringJump = false;
    float hitRecoveryTime = 0.4f;
    float hitThreshold = 0.2f;
    float hitKnockBackForce = 1.5f;
    float GroundAttackDistance = 1.5f;
    int knockdownHitCount = 3;
    float KnockdownTimeout = 0;
    float KnockdownUpForce = 5.0f;
    float KnockbackForce = 4.0f;
    float KnockdownStandUpTime = 0.8f;
    std::string knockdownVoiceSFX;
    std::string hitVoiceSFX;
    std::string deathVoiceSFX;
    std::string defenceHitSFX;
    std::string dropSFX;
    DIRECTION currentDirection{};  // 0 until the scene or the first horizontal input sets it
    engine::Ref<engine::GameObject> itemInRange;
    engine::Ref<engine::GameObject> lastInflictor;  // who landed the last blow on the player
    float lastHitAt = -1;                           // and when (game time)

    // ---- hit feel ----
    engine::PrefabRef ImpactSpark;  // at the point each blow lands
    engine::PrefabRef ImpactDust;   // at the feet of a target struck by a heavy blow
    float comboChainTime = 1.2f;    // a chain of hits breaks after this long without one
    int comboHits = 0;              // hits landed in the current chain (HUD)
    float lastComboHitTime = 0;

    // ---- the unit's state lists ----
    std::vector<UNITSTATE> AttackStates{UNITSTATE::IDLE,  UNITSTATE::WALK, UNITSTATE::RUN,   UNITSTATE::JUMPING,
                                        UNITSTATE::PUNCH, UNITSTATE::KICK, UNITSTATE::DEFEND};
    std::vector<UNITSTATE> HitableStates{UNITSTATE::DEFEND,     UNITSTATE::HIT,         UNITSTATE::IDLE,
                                         UNITSTATE::LAND,       UNITSTATE::PUNCH,       UNITSTATE::KICK,
                                         UNITSTATE::THROW,      UNITSTATE::WALK,        UNITSTATE::RUN,
                                         UNITSTATE::GROUNDKICK, UNITSTATE::GROUNDPUNCH, UNITSTATE::GRAB,
                                         UNITSTATE::DODGE,      UNITSTATE::SPECIAL};
    std::vector<UNITSTATE> DefendStates{UNITSTATE::IDLE, UNITSTATE::DEFEND, UNITSTATE::WALK, UNITSTATE::RUN};
    std::vector<UNITSTATE> MovementStates{UNITSTATE::IDLE,     UNITSTATE::WALK, UNITSTATE::RUN,   UNITSTATE::JUMPING,
                                          UNITSTATE::JUMPKICK, UNITSTATE::LAND, UNITSTATE::DEFEND};

    // ---- moves (PlayerCombatMoves.cpp) ----
    // The all-round blow, when the player stands and can pay for it.
    void Special();
    // A roll towards `dir` (x: screen right positive, y: up the screen).
    void Dodge(engine::Vector2 dir);
    // Takes hold of `enemy` (its logic agrees only while it reels).
    bool Grab(engine::GameObject* enemy);
    void Knee();
    void ThrowHeld(DIRECTION dir);
    engine::GameObject* heldEnemy() const { return held_.get(); }
    // The same moves by name, for scripts (x: +1 screen right, -1 screen left).
    void GrabEnemy(engine::GameObject* enemy) { Grab(enemy); }
    void ThrowTowards(int x) { ThrowHeld(x > 0 ? DIRECTION::Right : DIRECTION::Left); }
    void DodgeTowards(int x) { Dodge({static_cast<float>(x > 0 ? 1 : -1), 0}); }
    bool dodgeInvulnerable() const;
    int specialRefundPending() const { return specialRefund_; }
    int kneesGiven() const { return knees_; }

    // ---- operations ----
    HitOutcome Hit(DamageObject& d) override;
    void Ready() override;
    void CheckForHit() override;
    ProjectileLaunch GetProjectileLaunch() override;
    void ItemInRange(engine::GameObject* item);
    void ItemOutOfRange(engine::GameObject* item);
    void equipWeapon(std::shared_ptr<Weapon> weapon);
    const std::shared_ptr<Weapon>& GetCurrentWeapon() const { return currentWeapon; }
    bool isFacingTarget(const engine::GameObject* g) const;
    bool IsGrounded() const;
    void pickupItem();
    // ---- endings (PlayerCombatEndings.cpp) ----
    // Reached through the health component's "Death" message: the player stops for good, the
    // enemies stand down, 20 coins go and "GameOver" follows.
    void Death();
    // The red-light elimination: stops the player without voice, notice or penalty.
    void DeathPlayer();
    // Spawns the explosion effect where the player stands (the character screen's button).
    void effect();
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    engine::Routine ReStart();
    engine::Routine ReStart2();
    engine::Routine WinRoutine();
    // Whether the finish has been reached and the win is on its way.
    bool finished() const { return finishStarted; }
    void OnInputEvent(const std::string& action, BUTTONSTATE buttonState);
    void OnDirectionInputEvent(engine::Vector2 dir, bool doubleTapActive);
    // The defend control held (true) or not, run every frame with the input manager's flag.
    void Defend(bool defend);
    engine::Routine KnockDownSequence(engine::GameObject* inflictor);

    UNITSTATE state() const { return playerState ? playerState->currentState : UNITSTATE::IDLE; }
    int attackIndex() const { return attackNum; }
    // The record of the attack in progress (or the last one), and the input that started it.
    const DamageObject* currentAttack() const { return lastAttack.get(); }
    const std::string& lastInput() const { return lastAttackInput; }
    bool dead() const { return isDead; }
    // Whether the carried weapon is worn out and about to go.
    bool weaponBreaking() const { return removalPending; }

    // A blow of the player's landed (its own, or a thrown weapon's): the HUD chain grows.
    void countComboHit();

    // The nearest enemy the player faces within GroundAttackDistance is lying on the ground.
    // Entries whose object is gone or inactive are skipped.
    bool NearbyEnemyDown(const std::vector<engine::Ref<engine::GameObject>>& enemies) const;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    static void describe(engine::TypeBuilder<PlayerCombat>& t);

private:
    // The record an attack is made with: a combo entry, a special attack or the weapon's.
    using AttackRef = std::shared_ptr<DamageObject>;

    bool in(const std::vector<UNITSTATE>& states) const;
    void setState(UNITSTATE s) {
        if (playerState) playerState->SetState(s);
    }
    void trigger(const std::string& name) {
        if (animator) animator->SetAnimatorTrigger(name);
    }
    void setBool(const std::string& name, bool on) {
        if (animator) animator->SetAnimatorBool(name, on);
    }
    void SetVelocity(engine::Vector3 v) {
        fixedVelocity = v;
        updateVelocity = true;
    }
    void TurnToDir(DIRECTION dir);
    AttackRef own(DamageObject& d) const;

    // attacking
    void doAttack(AttackRef d, UNITSTATE s, const std::string& input);
    void doComboStep(std::vector<DamageObject>& list, bool continueFlag, UNITSTATE s, const std::string& input);
    void chainStep(std::vector<DamageObject>& list, UNITSTATE s, const std::string& input);
    void useCurrentWeapon();
    void interactWithItem();
    engine::Routine JumpKickRoutine();
    engine::Routine WeaponRemoval(std::shared_ptr<Weapon> weapon, float delay);
    bool nearbyEnemyDown() const;
    // One blow delivered to a target: the hit, then sparks, dust, shake and hit-stop.
    void strike(IDamagable<DamageObject>& target, engine::Collider& collider, const engine::Bounds& box);

    // endings
    void Death2();
    void die(bool deathZone);
    void freeze();
    void touched(engine::GameObject* other);
    void RedLightCheck();
    // Wait, fade out and show the screen: the common tail of the end routines.
    engine::Routine EndScreen(const char* screen);
    void playOwn(const engine::ClipPtr& clip);

    // moves
    bool movesInput(const std::string& action, BUTTONSTATE buttonState);
    void lookForHold();
    void releaseHold();
    void refundSpecial();

    // receiving
    void defendHit(DamageObject& d);
    void UpdateHitCounter();
    void shake(float intensity);
    void playAt(const std::string& sfx) const;

    int attackNum = -1;
    AttackRef lastAttack;
    std::shared_ptr<Weapon> currentWeapon;
    bool removalPending = false;
    bool continuePunchCombo = false;
    bool continueKickCombo = false;
    float lastAttackTime = 0;
    bool targetHit = false;
    int hitKnockDownCount = 0;
    int hitKnockDownResetTime = 2;
    float LastHitTime = 0;
    bool isDead = false;
    bool notdeath = false;
    bool finishStarted = false;
    int coinmanager = 0;
    int coinmanager2 = 0;
    int EnemyLayer = -1;
    int DestroyableObjectLayer = -1;
    int EnvironmentLayer = -1;
    engine::LayerMask HitLayerMask;
    bool isGrounded = false;
    engine::Vector3 fixedVelocity;
    bool updateVelocity = false;
    std::string lastAttackInput;
    DIRECTION lastAttackDirection{};
    engine::Ref<engine::GameObject> held_;
    int knees_ = 0;
    int specialRefund_ = 0;
    float dodgeStart_ = -100;
    engine::Vector3 dodgeVelocity_;
    float lastPunchPress_ = -100, lastKickPress_ = -100;
    engine::Vector2 heldDir_;
    uint64_t actionToken_ = 0;
    uint64_t directionToken_ = 0;
};

}  // namespace game

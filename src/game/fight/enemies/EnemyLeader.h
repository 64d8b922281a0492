#pragma once
// The leader of a street, as a role beside its EnemyAI (see EnemyRole). When its wave brings it
// in it makes an entrance: the fight holds for entranceTime while it stands untouchable, its
// name is announced (LeaderEvents::onEntrance: the HUD's banner and top bar, the camera's move)
// and its sting plays. Below phaseTwoAt of its health it changes pattern once
// (LeaderEvents::onPhaseChange): it calls
// `helpers` of helperTemplate to its side, then between its ordinary blows it charges along the
// street at whoever stands in the way (to be stepped aside from or rolled through) and lands its
// slam, a blow that cannot be blocked, telegraphed in red. Its big attacks are armoured in its
// template; the charge is too.

#include <cstdint>
#include <string>

#include "game/fight/enemies/EnemyRole.h"
#include "platform/core/World.h"
#include "platform/data/Prefab.h"
#include "game/fight/unit/DamageObject.h"

namespace game {

class EnemyLeader : public engine::Component, public EnemyRole {
    FB_COMPONENT(EnemyLeader, engine::Component)
public:
    std::string displayName = "THE BOSS";
    float entranceTime = 1.8f;
    float entranceDistance = 15.0f;  // it waits, still, until the player comes this near,
    float entranceWait = 8.0f;       // or this long, so a fence between them never stalls the fight
    std::string musicSting = "leader_sting";
    std::string roarSFX = "leader_roar";
    float phaseTwoAt = 0.5f;
    engine::PrefabRef helperTemplate;
    int helpers = 2;
    float patternInterval = 2.6f;  // seconds between two moves of the second phase
    int slamAttack = -1;           // the unblockable blow's index in the AttackList; -1: none
    DamageObject chargeAttack;
    float chargeSpeed = 7.5f;
    float chargeTime = 1.1f;
    float chargeMinDistance = 2.6f;  // nearer than this it slams instead

    int phase = 0;  // 0 waiting for the player, 1 from the entrance on, then 2
    bool charging = false;
    int helpersCalled = 0;
    float lastPattern = 0;

    void Start() override;
    void Update() override;
    bool Decide(EnemyAI& ai) override;

    static void describe(engine::TypeBuilder<EnemyLeader>& t);

private:
    engine::Routine Entrance();
    engine::Routine Charge();
    void enterPhaseTwo();
    bool wasDeciding_ = true;
    float switchedOn_ = 0;
};

}  // namespace game

/*
 * Reads the chosen look and the active features from the preferences and writes them into the
 * player's other components: clothes into the model, name, portrait colour and hit points into
 * HealthSystem, factors into the attack tables of PlayerCombat. Awake does this in a fixed order,
 * because the portrait takes its colour from the dressed model and the attacks need the factors
 * already set. The values are multiplied in place, so a second run would strengthen them again.
 */
#include "game/shop/PlayerLoadout.h"

#include <cmath>

#include "game/shop/Features.h"
#include "game/shop/Roster.h"
#include "game/fight/unit/HealthSystem.h"
#include "platform/anim/HumanoidLook.h"
#include "platform/core/Log.h"
#include "platform/data/FieldJson.h"
#include "platform/store/Prefs.h"
#include "game/fight/player/PlayerCombat.h"

namespace game {

FB_REGISTER_COMPONENT(PlayerLoadout)

void PlayerLoadout::describe(engine::TypeBuilder<PlayerLoadout>& t) {
    t.field("looks", &PlayerLoadout::looks)
        .field("names", &PlayerLoadout::names)
        .field("look", &PlayerLoadout::look)
        .field("damageMultiplier", &PlayerLoadout::damageMultiplier)
        .field("comboWindowMultiplier", &PlayerLoadout::comboWindowMultiplier);
}

void PlayerLoadout::Awake() {
    const engine::Prefs& prefs = world().prefs();
    look = Roster::Equipped(prefs);
    // Equipped returns 0 to 7, so only the upper end is checked. A look without a template leaves
    // the model as it is.
    if (look < static_cast<int>(looks.size()) && looks[look]) dress(*looks[look]);

    HealthSystem* health = GetComponent<HealthSystem>();
    if (health && look < static_cast<int>(names.size()) && !names[look].empty()) health->PlayerName = names[look];
    // The HUD portrait wears the character's shirt colour.
    if (health)
        if (const auto* dressed = GetComponentInChildren<engine::HumanoidLook>(true))
            health->HUDPortrait.color = dressed->top;
    if (health && Features::IsActive(prefs, 1)) {
        // Rounded to the nearest whole number, halves upwards: 100 becomes 150 and 75 becomes 113.
        // The current hit points follow, or the player would start below the new maximum.
        health->MaxHp = static_cast<int>(std::lround(health->MaxHp * Features::kHealthFactor));
        health->CurrentHp = health->MaxHp;
    }
    damageMultiplier = Features::IsActive(prefs, 2) ? Features::kDamageFactor : 1.0f;
    comboWindowMultiplier = Features::IsActive(prefs, 3) ? Features::kComboWindowFactor : 1.0f;
    strengthenAttacks();
}

void PlayerLoadout::strengthenAttacks() const {
    PlayerCombat* combat = GetComponent<PlayerCombat>();
    // Comparing floats exactly works here because Awake assigns the literal 1.0f when a feature is
    // off.
    if (!combat || (damageMultiplier == 1.0f && comboWindowMultiplier == 1.0f)) return;
    // Damage is rounded back to a whole number, so 5 becomes 8, while the combo time keeps its
    // fraction, 0.5 becoming 0.75. With one feature off, its factor of 1 leaves that value alone.
    auto apply = [this](DamageObject& d) {
        d.damage = static_cast<int>(std::lround(d.damage * damageMultiplier));
        d.comboResetTime *= comboWindowMultiplier;
    };
    for (DamageObject& d : combat->PunchCombo) apply(d);
    for (DamageObject& d : combat->KickCombo) apply(d);
    // Listed as pointers so that the combat component's own records are changed; a list of objects
    // would hold copies.
    for (DamageObject* d : {&combat->JumpKickData, &combat->GroundPunchData, &combat->GroundKickData,
                            &combat->RunningPunch, &combat->RunningKick})
        apply(*d);
}

// The model keeps its own object (animator, bridge and whatever refers to them) and takes the
// chosen look's clothes, colours, proportions and size before it dresses itself.
void PlayerLoadout::dress(const engine::Prefab& source) {
    engine::HumanoidLook* target = GetComponentInChildren<engine::HumanoidLook>(true);
    if (!target) {
        engine::Log("PlayerLoadout: the player has no character model to dress");
        return;
    }
    // The source is built under an inactive holder, so none of its components wakes.
    engine::GameObject* holder = world().CreateGameObject("LookSource");
    holder->SetActive(false);
    engine::GameObject* copy = engine::Instantiate(world(), source, &holder->transform());
    engine::HumanoidLook* from = copy ? copy->GetComponentInChildren<engine::HumanoidLook>(true) : nullptr;
    if (from) {
        // Copies the look through its described fields, so no field has to be named here.
        engine::Json fields = engine::WriteFields(static_cast<const engine::Component*>(from), from->type());
        // Dropped so that the player's model keeps its own enabled state.
        fields.erase("enabled");
        std::vector<std::string> errors;
        engine::ReadContext ctx{"PlayerLoadout: look '" + source.name() + "'", &errors, nullptr};
        engine::ReadFields(fields, static_cast<engine::Component*>(target), target->type(), ctx, {});
        for (const std::string& e : errors) engine::Log(e);
        // The size belongs to the transform, not to the look's fields, and is copied separately.
        target->transform().SetLocalScale(from->transform().localScale());
    }
    // Comes after the last use of the copy, which is a child of the holder and goes with it.
    world().Destroy(holder);
}

float PlayerLoadout::DamageMultiplierOf(const engine::GameObject& player) {
    const PlayerLoadout* l = player.GetComponent<PlayerLoadout>();
    return l ? l->damageMultiplier : 1.0f;
}

float PlayerLoadout::ComboWindowMultiplierOf(const engine::GameObject& player) {
    const PlayerLoadout* l = player.GetComponent<PlayerLoadout>();
    return l ? l->comboWindowMultiplier : 1.0f;
}

}  // namespace game

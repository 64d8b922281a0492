/*
 * Serves as either the player's bar or a shared enemy bar, chosen by isPlayer. Both listen to the
 * same health event and filter it by the unit's tag. The player's bar gets its name and portrait
 * once at start, while the enemy bar takes on whichever enemy's health changed last and hides
 * after a death.
 */
#include "game/hud/UIHUDHealthBar.h"

#include "game/fight/enemies/EnemyActions.h"
#include "game/fight/enemies/EnemyLeader.h"
#include "game/hud/LeaderBar.h"
#include "game/fight/unit/HealthSystem.h"

namespace game {

FB_REGISTER_COMPONENT(UIHUDHealthBar)

namespace {
// Seconds the emptied enemy bar stays visible.
constexpr float kHideDelay = 2.0f;
}  // namespace


void UIHUDHealthBar::describe(engine::TypeBuilder<UIHUDHealthBar>& t) {
    t.field("nameField", &UIHUDHealthBar::nameField)
        .field("playerPortrait", &UIHUDHealthBar::playerPortrait)
        .field("HpSlider", &UIHUDHealthBar::HpSlider)
        .field("isPlayer", &UIHUDHealthBar::isPlayer)
        .op("HideOnDestroy", &UIHUDHealthBar::HideOnDestroy)
        .op("SetPlayerPortraitAndName", &UIHUDHealthBar::SetPlayerPortraitAndName)
        .invokes("HideOnDestroy");
}

void UIHUDHealthBar::OnEnable() {
    healthToken_ = HealthSystem::onHealthChange.Subscribe(this, &UIHUDHealthBar::UpdateHealth);
}

void UIHUDHealthBar::OnDisable() { HealthSystem::onHealthChange.Unsubscribe(healthToken_); }

void UIHUDHealthBar::Start() {
    if (isPlayer) SetPlayerPortraitAndName();
}

// The player branch returns early, so a player's bar never reaches the naming or hiding below.
void UIHUDHealthBar::UpdateHealth(float percentage, engine::GameObject* go) {
    if (!go) return;
    if (isPlayer) {
        if (go->CompareTag("Player") && HpSlider) HpSlider->SetValue(percentage);
        return;
    }
    if (!go->CompareTag("Enemy")) return;
    // A leader has its own bar across the top (LeaderBar): the same name and health twice,
    // side by side, would only crowd the top of the screen.
    if (go->GetComponent<EnemyLeader>() && FindObjectOfType<LeaderBar>()) return;
    if (HpSlider) {
        // Shown again at each enemy health change, because HideOnDestroy may have switched it off.
        HpSlider->gameObject().SetActive(true);
        HpSlider->SetValue(percentage);
    }
    if (nameField) {
        const auto* enemy = go->GetComponent<EnemyActions>();
        // A unit without EnemyActions clears the name, so the previous enemy's does not stay
        // beside its health.
        nameField->text = enemy ? enemy->enemyName : std::string{};
    }
    if (percentage == 0.0f) Invoke("HideOnDestroy", kHideDelay);
}

// Switches off the slider's object but only empties the name, so the text object stays active.
void UIHUDHealthBar::HideOnDestroy() {
    if (HpSlider) HpSlider->gameObject().SetActive(false);
    if (nameField) nameField->text = "";
}

// Needs the portrait image, a tagged player and its HealthSystem; if one is missing the name is
// left unset too.
void UIHUDHealthBar::SetPlayerPortraitAndName() {
    if (!playerPortrait) return;
    engine::GameObject* player = world().FindWithTag("Player");
    if (!player) return;
    auto* health = player->GetComponent<HealthSystem>();
    if (!health) return;
    health->HUDPortrait.ShowOn(*playerPortrait);
    if (nameField) nameField->text = health->PlayerName;
}

}  // namespace game

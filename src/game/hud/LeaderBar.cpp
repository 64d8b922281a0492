/*
 * Follows one leader at a time through static events. An entrance stores the leader, and from then
 * on phase and health events count only if they come from that same object. Hiding the banner and
 * the panel are separate delayed calls by name, so each can be cancelled without touching the
 * other.
 */
#include "game/hud/LeaderBar.h"

#include "game/fight/enemies/EnemyLeader.h"
#include "game/fight/unit/HealthSystem.h"
#include "game/fight/unit/LeaderEvents.h"

namespace game {

FB_REGISTER_COMPONENT(LeaderBar)

void LeaderBar::describe(engine::TypeBuilder<LeaderBar>& t) {
    t.field("panel", &LeaderBar::panel)
        .field("HpSlider", &LeaderBar::HpSlider)
        .field("nameField", &LeaderBar::nameField)
        .field("banner", &LeaderBar::banner)
        .field("bannerText", &LeaderBar::bannerText)
        .field("bannerTime", &LeaderBar::bannerTime)
        .field("hideDelay", &LeaderBar::hideDelay)
        .op("HideBanner", &LeaderBar::HideBanner)
        .op("HidePanel", &LeaderBar::HidePanel)
        .invokes("HideBanner")
        .invokes("HidePanel");
}

// The tokens are kept because the lambdas capture this and OnDisable needs them to unsubscribe.
void LeaderBar::OnEnable() {
    entranceToken_ = LeaderEvents::onEntrance.Subscribe(
        [this](engine::GameObject* g, float) { Announce(g ? g->GetComponent<EnemyLeader>() : nullptr); });
    phaseToken_ = LeaderEvents::onPhaseChange.Subscribe(
        [this](engine::GameObject* g) { phaseChanged(g ? g->GetComponent<EnemyLeader>() : nullptr); });
    healthToken_ = HealthSystem::onHealthChange.Subscribe([this](float p, engine::GameObject* g) { health(p, g); });
}

void LeaderBar::OnDisable() {
    LeaderEvents::onEntrance.Unsubscribe(entranceToken_);
    LeaderEvents::onPhaseChange.Unsubscribe(phaseToken_);
    HealthSystem::onHealthChange.Unsubscribe(healthToken_);
}

void LeaderBar::Announce(EnemyLeader* leader) {
    if (!leader) return;
    leader_ = &leader->gameObject();
    // A hide still pending from an earlier leader would otherwise close the panel on the new one.
    CancelInvoke("HidePanel");
    if (panel) panel->SetActive(true);
    if (nameField) nameField->text = leader->displayName;
    // Filled here because health events report only changes, and the bar would show its old value
    // until the first blow.
    if (HpSlider)
        if (auto* h = leader->GetComponent<HealthSystem>()) HpSlider->SetValue(h->Percentage());
    banner_(leader->displayName, bannerTime);
}

void LeaderBar::phaseChanged(EnemyLeader* leader) {
    // Shown for a shorter time than the entrance: a bannerTime of 2 gives 1.4 seconds.
    if (leader && &leader->gameObject() == leader_.get()) banner_(leader->displayName + " IS FURIOUS!", bannerTime * 0.7f);
}

void LeaderBar::health(float percentage, engine::GameObject* unit) {
    // The null test comes first, since with no leader followed a null unit would compare equal.
    if (!unit || unit != leader_.get()) return;
    if (HpSlider) HpSlider->SetValue(percentage);
    if (percentage <= 0) Invoke("HidePanel", hideDelay);
}

void LeaderBar::banner_(const std::string& text, float seconds) {
    if (bannerText) bannerText->text = text;
    if (banner) banner->SetActive(true);
    // Restarts the countdown, so an earlier banner's timer cannot cut this one short.
    CancelInvoke("HideBanner");
    Invoke("HideBanner", seconds);
}

void LeaderBar::HideBanner() {
    if (banner) banner->SetActive(false);
}

void LeaderBar::HidePanel() {
    if (panel) panel->SetActive(false);
    // Forgetting the leader makes later health and phase events fall through until the next
    // entrance.
    leader_.reset();
}

}  // namespace game

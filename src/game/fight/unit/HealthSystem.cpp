/*
 * Damage and healing both reach CurrentHp through changeBy, which does the clamping, and both
 * finish by raising the health event, even when the number did not move. Start raises it once too,
 * so listeners get a first value without waiting for a blow.
 */
#include "game/fight/unit/HealthSystem.h"

#include <algorithm>

#include "platform/core/ClassWide.h"

namespace game {

FB_REGISTER_COMPONENT(HealthSystem)

FB_CLASS_WIDE(HealthSystem::onHealthChange, engine::Event<float, engine::GameObject*>)

void HealthSystem::describe(engine::TypeBuilder<HealthSystem>& t) {
    t.field("MaxHp", &HealthSystem::MaxHp)
        .field("CurrentHp", &HealthSystem::CurrentHp)
        .field("invulnerable", &HealthSystem::invulnerable)
        .field("HUDPortrait", &HealthSystem::HUDPortrait)
        .field("PlayerName", &HealthSystem::PlayerName)
        .op("SubstractHealth", &HealthSystem::SubstractHealth)
        .op("AddHealth", &HealthSystem::AddHealth)
        .op("SendHealthUpdateEvent", &HealthSystem::SendHealthUpdateEvent);
}

void HealthSystem::Start() { SendHealthUpdateEvent(); }

void HealthSystem::changeBy(long long delta) {
    // A scene that sets a negative MaxHp gets a unit that stays at 0, not negative hit points.
    const long long top = std::max(MaxHp, 0);
    // The sum is made in 64 bits and clamped before it is narrowed: 20 points less 25 gives -5,
    // stored as 0.
    CurrentHp = static_cast<int>(std::clamp(static_cast<long long>(CurrentHp) + delta, 0LL, top));
}

void HealthSystem::SubstractHealth(int damage) {
    if (!invulnerable) {
        // The cast comes before the minus, because negating the lowest int would overflow.
        changeBy(-static_cast<long long>(damage));
        // Testing for exactly 0 is enough even after overkill, since changeBy never leaves a
        // negative value.
        if (isDead()) gameObject().SendMessage("Death");
    }
    SendHealthUpdateEvent();
}

void HealthSystem::AddHealth(int amount) {
    changeBy(amount);
    SendHealthUpdateEvent();
}

float HealthSystem::Percentage() const {
    // Keeps the division below from meeting a zero maximum.
    if (MaxHp <= 0) return 0.0f;
    return (1.0f / static_cast<float>(MaxHp)) * static_cast<float>(CurrentHp);
}

void HealthSystem::SendHealthUpdateEvent() {
    if (!onHealthChange.empty()) onHealthChange.Raise(Percentage(), &gameObject());
}

}  // namespace game

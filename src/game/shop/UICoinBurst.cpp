/*
 * Simulates a small coin particle system and draws it as UI sprites. Play emits a burst and lets
 * Update add coins at the steady rate; Update also moves the coins and removes expired ones, and
 * Draw turns the survivors into draw entries around the element's centre. Stop only clears the
 * playing flag, so Update keeps moving what is already in flight.
 */
#include "game/shop/UICoinBurst.h"

#include <algorithm>
#include <cmath>

namespace game {

FB_REGISTER_COMPONENT(UICoinBurst)

void UICoinBurst::describe(engine::TypeBuilder<UICoinBurst>& t) {
    t.field("emissionRate", &UICoinBurst::emissionRate)
        .field("burstCount", &UICoinBurst::burstCount)
        .field("speed", &UICoinBurst::speed)
        .field("gravity", &UICoinBurst::gravity)
        .field("lifetime", &UICoinBurst::lifetime)
        .field("coinSize", &UICoinBurst::coinSize)
        .field("playOnAwake", &UICoinBurst::playOnAwake)
        .op("Play", &UICoinBurst::Play)
        .op("Stop", &UICoinBurst::Stop);
}

void UICoinBurst::Awake() {
    raycastTarget = false;
    if (playOnAwake) Play();
}

void UICoinBurst::Play() {
    playing_ = true;
    // Drops the fraction of a coin left from an earlier run.
    emitDebt_ = 0;
    emit(burstCount);
}

void UICoinBurst::Stop() { playing_ = false; }

// The state must never be zero, since xorshift would then return 0 for good. The low 24 bits,
// which a float holds exactly, are scaled to 0 through 1, both ends included.
float UICoinBurst::random01() {
    // xorshift: the same coins every run, whatever else draws random numbers.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return static_cast<float>(seed_ & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// At 200 live coins the rest of the request is dropped, not queued for later.
void UICoinBurst::emit(int count) {
    constexpr size_t kMaxCoins = 200;
    for (int i = 0; i < count && coins_.size() < kMaxCoins; ++i) {
        Coin c;
        // Up and out in a fan of +-65 degrees around straight up.
        const float angle = (random01() * 130.0f - 65.0f) * 3.14159265f / 180.0f;
        // The factor runs from 0.6 to 1.2, so the default speed of 420 gives 252 to 504.
        const float s = speed * (0.6f + 0.6f * random01());
        c.velocity = {std::sin(angle) * s, std::cos(angle) * s};
        c.life = lifetime * (0.75f + 0.5f * random01());
        c.spin = (random01() - 0.5f) * 720.0f;
        c.size = 0.7f + 0.5f * random01();
        coins_.push_back(c);
    }
}

void UICoinBurst::Update() {
    const float dt = time().deltaTime;
    if (playing_ && emissionRate > 0) {
        // Carries fractions of a coin between frames. At 28 coins a second and 60 frames a second
        // each frame adds about 0.47, so a coin leaves on roughly every second frame; truncating
        // without the carry would emit none.
        emitDebt_ += emissionRate * dt;
        const int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        emit(n);
    }
    for (Coin& c : coins_) {
        c.age += dt;
        // Velocity changes before position, so the new speed already counts in this frame's
        // movement.
        c.velocity.y -= gravity * dt;
        c.position = c.position + c.velocity * dt;
        c.angle += c.spin * dt;
    }
    coins_.erase(std::remove_if(coins_.begin(), coins_.end(), [](const Coin& c) { return c.age >= c.life; }),
                 coins_.end());
}

void UICoinBurst::Draw(const engine::RectTransform& rt, const engine::UiDrawState& state,
                       std::vector<engine::UiDraw>& out) const {
    const engine::Rect area = rt.rect();
    const engine::Vector2 centre{area.x + area.width * 0.5f, area.y + area.height * 0.5f};
    const engine::Color base = DrawColor(state);
    for (const Coin& c : coins_) {
        const float size = coinSize * c.size;
        // Coins turn about their vertical axis as they fly: the width swings, the height stays.
        const float turn = 0.35f + 0.65f * std::fabs(std::cos(c.angle * 3.14159265f / 180.0f));
        const engine::Rect local{centre.x + c.position.x - size * turn * 0.5f, centre.y + c.position.y - size * 0.5f,
                                 size * turn, size};
        engine::UiDraw d;
        float scale = 1;
        if (!Place(state.toCanvas, local, d.rect, d.rotationDeg, scale)) continue;
        // Opacity stays full until the last 35% of life, then falls evenly to zero. A coin living
        // 0.9 seconds starts to fade with 0.315 seconds left.
        const float fade = std::clamp((c.life - c.age) / (0.35f * c.life), 0.0f, 1.0f);
        d.kind = engine::UiDrawKind::Sprite;
        d.shape = engine::SpriteShape::Coin;
        d.color = base;
        d.color.a *= fade;
        if (d.color.a <= 0) continue;
        d.clipped = state.clipped;
        d.clip = state.clip;
        out.push_back(std::move(d));
    }
}

}  // namespace game

#pragma once
// A burst of coins drawn on the UI: while playing, coins leave the element's centre upwards and
// sideways, spin, fall under gravity and fade out. Stop ends the emission; the coins in the air
// finish their flight. Runs in game time, so a paused game holds the coins where they are.
// The coin bursts of the coin labels and reward screens play one of these over the coin icon.

#include <vector>

#include "platform/ui/Graphic.h"

namespace game {

class UICoinBurst : public engine::Graphic {
    FB_COMPONENT(UICoinBurst, engine::Graphic)
public:
    float emissionRate = 28;   // coins per second while playing
    int burstCount = 10;       // coins at once when play starts
    float speed = 420;         // canvas units per second
    float gravity = 1100;      // canvas units per second squared, downwards
    float lifetime = 0.9f;     // seconds
    float coinSize = 30;       // canvas units
    bool playOnAwake = false;

    void Play();
    void Stop();
    void Clear() { coins_.clear(); }
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(coins_.size()); }

    void Awake() override;
    void Update() override;
    void Draw(const engine::RectTransform& rt, const engine::UiDrawState& state,
              std::vector<engine::UiDraw>& out) const override;
    bool HitTest(engine::Vector2) const override { return false; }

    static void describe(engine::TypeBuilder<UICoinBurst>& t);

private:
    struct Coin {
        engine::Vector2 position, velocity;
        float age = 0, life = 1, spin = 0, angle = 0, size = 1;
    };
    void emit(int count);
    float random01();

    std::vector<Coin> coins_;
    bool playing_ = false;
    float emitDebt_ = 0;
    unsigned seed_ = 0x2545F491u;
};

}  // namespace game

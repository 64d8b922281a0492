#pragma once
// The leader's own place on the HUD: when a leader makes its entrance its name is announced in
// a banner across the middle of the screen for bannerTime, and its health bar runs across the
// top until it falls (hidden hideDelay after reaching 0). Its change of pattern is announced
// in the banner too.

#include <cstdint>

#include "platform/core/World.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

class EnemyLeader;

class LeaderBar : public engine::Component {
    FB_COMPONENT(LeaderBar, engine::Component)
public:
    engine::Ref<engine::GameObject> panel;   // the bar across the top
    engine::Ref<engine::Slider> HpSlider;    // 0..1
    engine::Ref<engine::Text> nameField;
    engine::Ref<engine::GameObject> banner;  // the announcement
    engine::Ref<engine::Text> bannerText;
    float bannerTime = 2.0f;
    float hideDelay = 2.0f;

    void Announce(EnemyLeader* leader);
    void HideBanner();
    void HidePanel();
    engine::GameObject* shown() const { return leader_.get(); }

    void OnEnable() override;
    void OnDisable() override;

    static void describe(engine::TypeBuilder<LeaderBar>& t);

private:
    void phaseChanged(EnemyLeader* leader);
    void health(float percentage, engine::GameObject* unit);
    void banner_(const std::string& text, float seconds);

    engine::Ref<engine::GameObject> leader_;
    uint64_t entranceToken_ = 0, phaseToken_ = 0, healthToken_ = 0;
};

}  // namespace game

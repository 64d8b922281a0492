#pragma once
// The settings screen's controls: music and effects volume sliders (0 to 1), the hit-feel switch
// (hit-stop and camera shake), the three difficulty buttons (the chosen one lit) and the button
// that shows the consent panel again. The controls show the stored settings whenever the screen
// opens; every change is stored and applied at once.

#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace game {

class SettingsPanel : public engine::Component {
    FB_COMPONENT(SettingsPanel, engine::Component)
public:
    engine::Ref<engine::Slider> music;
    engine::Ref<engine::Slider> effects;
    engine::Ref<engine::Toggle> hitFeel;
    engine::Ref<engine::Image> easy, normal, hard;  // the difficulty buttons' faces

    void MusicVolume(float level);
    void EffectsVolume(float level);
    void HitFeel(bool on);
    void DifficultyEasy();
    void DifficultyNormal();
    void DifficultyHard();
    // Shows the consent panel of the scene's ad components again.
    void ShowConsent();

    void OnEnable() override;

    static void describe(engine::TypeBuilder<SettingsPanel>& t);

private:
    void chooseDifficulty(int d);
    void showDifficulty();
};

}  // namespace game

#pragma once
// The settings screen's controls: music and effects volume sliders (0 to 1), the hit-feel switch
// (hit-stop, camera shake and controller rumble), the three difficulty buttons (the chosen one
// lit), the buttons to the touch-layout editor and the keys, and the button that shows the
// consent panel again. The controls show the stored settings whenever the screen opens; every
// change is stored and applied at once.

#include <string>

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
    // Shows another screen of the settings (the touch-layout editor, the keys).
    void Open(const std::string& screen);

    void OnEnable() override;

    static void describe(engine::TypeBuilder<SettingsPanel>& t);

private:
    void chooseDifficulty(int d);
    void showDifficulty();
};

}  // namespace game

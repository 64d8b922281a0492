#include "game/menus/SettingsPanel.h"

#include "game/ads/GDPR.h"
#include "game/menus/SoundSettings.h"
#include "game/base/GlobalAudioPlayer.h"
#include "game/ui/UIManager.h"
#include "platform/core/Log.h"

namespace game {

FB_REGISTER_COMPONENT(SettingsPanel)

void SettingsPanel::describe(engine::TypeBuilder<SettingsPanel>& t) {
    t.field("music", &SettingsPanel::music)
        .field("effects", &SettingsPanel::effects)
        .field("hitFeel", &SettingsPanel::hitFeel)
        .op("MusicVolume", &SettingsPanel::MusicVolume)
        .op("EffectsVolume", &SettingsPanel::EffectsVolume)
        .op("HitFeel", &SettingsPanel::HitFeel)
        .op("ShowConsent", &SettingsPanel::ShowConsent)
        .op("Open", &SettingsPanel::Open);
}

void SettingsPanel::OnEnable() {
    if (engine::Slider* s = music.get()) s->SetValueWithoutNotify(SoundSettings::MusicLevel(world()));
    if (engine::Slider* s = effects.get()) s->SetValueWithoutNotify(SoundSettings::EffectsLevel(world()));
    if (engine::Toggle* t = hitFeel.get()) t->SetIsOnWithoutNotify(SoundSettings::HitFeel(world()));
}

void SettingsPanel::MusicVolume(float level) {
    SoundSettings::SetLevels(world(), level, SoundSettings::EffectsLevel(world()));
}

void SettingsPanel::EffectsVolume(float level) {
    SoundSettings::SetLevels(world(), SoundSettings::MusicLevel(world()), level);
}

void SettingsPanel::HitFeel(bool on) {
    SoundSettings::SetHitFeel(world(), on);
    GlobalAudioPlayer::PlaySFX("ButtonClick");
}

void SettingsPanel::ShowConsent() {
    GlobalAudioPlayer::PlaySFX("ButtonClick");
    if (GDPR* consent = FindObjectOfType<GDPR>(true)) consent->ShowAgain();
    else engine::Log("no consent panel in this scene");
}

}  // namespace game

namespace game {

void SettingsPanel::Open(const std::string& screen) {
    if (UIManager* ui = FindObjectOfType<UIManager>()) ui->ShowMenu(screen);
}

}  // namespace game

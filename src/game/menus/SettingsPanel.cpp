/*
 * Connects the settings controls to the stored values. OnEnable copies what is stored into the
 * sliders, switch and buttons, and each handler writes a change straight back through
 * SoundSettings or SetDifficulty. The panel keeps no copy of its own, so the stored values are
 * what it reads each time.
 */
#include "game/menus/SettingsPanel.h"

#include "game/ads/GDPR.h"
#include "game/menus/SoundSettings.h"
#include "game/base/Difficulty.h"
#include "game/base/GlobalAudioPlayer.h"
#include "game/ui/UIManager.h"
#include "platform/core/Log.h"

namespace game {

FB_REGISTER_COMPONENT(SettingsPanel)

void SettingsPanel::describe(engine::TypeBuilder<SettingsPanel>& t) {
    t.field("music", &SettingsPanel::music)
        .field("effects", &SettingsPanel::effects)
        .field("hitFeel", &SettingsPanel::hitFeel)
        .field("easy", &SettingsPanel::easy)
        .field("normal", &SettingsPanel::normal)
        .field("hard", &SettingsPanel::hard)
        .op("DifficultyEasy", &SettingsPanel::DifficultyEasy)
        .op("DifficultyNormal", &SettingsPanel::DifficultyNormal)
        .op("DifficultyHard", &SettingsPanel::DifficultyHard)
        .op("MusicVolume", &SettingsPanel::MusicVolume)
        .op("EffectsVolume", &SettingsPanel::EffectsVolume)
        .op("HitFeel", &SettingsPanel::HitFeel)
        .op("ShowConsent", &SettingsPanel::ShowConsent)
        .op("Open", &SettingsPanel::Open);
}

void SettingsPanel::OnEnable() {
    // Set without notifying, because filling in the controls is not a change by the player and
    // should not run the change handlers.
    if (engine::Slider* s = music.get()) s->SetValueWithoutNotify(SoundSettings::MusicLevel(world()));
    if (engine::Slider* s = effects.get()) s->SetValueWithoutNotify(SoundSettings::EffectsLevel(world()));
    if (engine::Toggle* t = hitFeel.get()) t->SetIsOnWithoutNotify(SoundSettings::HitFeel(world()));
    showDifficulty();
}

void SettingsPanel::DifficultyEasy() { chooseDifficulty(0); }
void SettingsPanel::DifficultyNormal() { chooseDifficulty(1); }
void SettingsPanel::DifficultyHard() { chooseDifficulty(2); }

// d is cast straight to DIFFICULTY, so 0, 1 and 2 must stay in the enum's order. The value is
// stored before showDifficulty runs, since that reads it back.
void SettingsPanel::chooseDifficulty(int d) {
    SetDifficulty(world().prefs(), static_cast<DIFFICULTY>(d));
    GlobalAudioPlayer::PlaySFX("ButtonClick");
    showDifficulty();
}

void SettingsPanel::showDifficulty() {
    const DIFFICULTY now = CurrentDifficulty(world().prefs());
    const engine::Color lit = engine::Color::FromHex("#2FBF71"), unlit = engine::Color::FromHex("#39435A");
    // The order must match the enum's values, as the index is compared with the stored one. With 2
    // stored, only `hard` is lit and the other two are dimmed.
    const engine::Ref<engine::Image>* faces[] = {&easy, &normal, &hard};
    for (int i = 0; i < 3; ++i)
        if (engine::Image* face = faces[i]->get()) face->color = static_cast<int>(now) == i ? lit : unlit;
}

// SetLevels takes both levels together, so the one that did not move is read back and passed
// unchanged. EffectsVolume does the same the other way round.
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
    // The screen name comes from the button. Without a UIManager the press has no effect.
    if (UIManager* ui = FindObjectOfType<UIManager>()) ui->ShowMenu(screen);
}

}  // namespace game

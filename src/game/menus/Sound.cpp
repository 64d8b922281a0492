/*
 * Swaps two icons and passes the player's choice on to LevelInit, when the scene has one, and to
 * SoundSettings, which stores and applies it. Start lays On over Off and then picks the icon from
 * the stored mute state, so the scene needs no matching setup of its own.
 */
#include "game/menus/Sound.h"

#include "game/menus/SoundSettings.h"
#include "game/base/GlobalAudioPlayer.h"
#include "game/level/LevelInit.h"
#include "platform/core/ClassWide.h"
#include "platform/ui/RectTransform.h"

namespace game {

FB_REGISTER_COMPONENT(Sound)

FB_CLASS_WIDE(Sound::Audio, bool)

void Sound::describe(engine::TypeBuilder<Sound>& t) {
    t.field("On", &Sound::On)
        .field("Off", &Sound::Off)
        .op("soundOff", &Sound::soundOff)
        .op("soundOn", &Sound::soundOn)
        .op("Audiotrue", &Sound::Audiotrue);
}

void Sound::Start() {
    engine::GameObject* on = On.get();
    engine::GameObject* off = Off.get();
    if (on && off) {
        // UI icons keep their place in their rectangles: take over Off's whole placement.
        auto* onRect = on->GetComponent<engine::RectTransform>();
        auto* offRect = off->GetComponent<engine::RectTransform>();
        // Anchors and offsets are relative to the parent rectangle, so they are copied only when
        // both icons share one; otherwise On just takes Off's world position.
        if (onRect && offRect && onRect->parentRect() == offRect->parentRect())
            onRect->Set(offRect->anchorMin(), offRect->anchorMax(), offRect->pivot(), offRect->anchoredPosition(),
                        offRect->sizeDelta());
        else
            on->transform().SetPosition(off->transform().position());
    }
    // On is hidden first, which is the look for sound on; a stored mute then swaps both icons
    // through showIcons.
    if (on) on->SetActive(false);
    if (SoundSettings::Muted(world())) showIcons(false);
}

void Sound::showIcons(bool soundIsOn) {
    if (engine::GameObject* on = On.get()) on->SetActive(!soundIsOn);
    if (engine::GameObject* off = Off.get()) off->SetActive(soundIsOn);
}

void Sound::soundOff() {
    if (LevelInit* init = FindObjectOfType<LevelInit>()) init->Off();
    showIcons(false);
    Audio = false;
    SoundSettings::SetMuted(world(), true);
}

void Sound::soundOn() {
    if (LevelInit* init = FindObjectOfType<LevelInit>()) init->On();
    showIcons(true);
    Audio = true;
    SoundSettings::SetMuted(world(), false);
    // Comes after SetMuted(false), which has put the master volume back to 1 by then; played
    // earlier, the click would start while the mixer was still silent.
    GlobalAudioPlayer::PlaySFX("ButtonClick");
}

}  // namespace game

#include "game/redlight/RoundScreens.h"

#include "game/level/LevelFlow.h"
#include "game/level/Win.h"
#include "game/ui/UIManager.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"
#include "game/fight/player/PlayerCombat.h"
#include "game/redlight/PlayerMove.h"
#include "game/redlight/Timer.h"

namespace game {

FB_REGISTER_COMPONENT(RoundScreens)

void RoundScreens::describe(engine::TypeBuilder<RoundScreens>& t) {
    t.field("eliminated", &RoundScreens::eliminated)
        .field("survived", &RoundScreens::survived)
        .field("reason", &RoundScreens::reason)
        .field("lasted", &RoundScreens::lasted)
        .field("timeLeft", &RoundScreens::timeLeft)
        .field("rivalsMade", &RoundScreens::rivalsMade)
        .field("paid", &RoundScreens::paid)
        .field("confetti", &RoundScreens::confetti)
        .field("movedText", &RoundScreens::movedText)
        .field("timeOutText", &RoundScreens::timeOutText);
}

std::string RoundScreens::reasonText() const {
    // The clock's time-out death is the player's own; every other one is the stick moved on red.
    return PlayerCombat::playAudio ? timeOutText : movedText;
}

std::string RoundScreens::timeLeftText() const {
    const Timer* clock = clock_.get();
    return "TIME LEFT " + Timer::Format(clock ? clock->StartTime : 0.0f);
}

std::string RoundScreens::rivalsMadeText() const {
    int made = 0;
    for (const engine::Ref<Contestant>& c : field_)
        if (c && c->finished() && !c->eliminated()) ++made;
    return "RIVALS WHO MADE IT " + std::to_string(made) + " OF " + std::to_string(field_.size());
}

std::string RoundScreens::paidText() const {
    // Both totals by their names: the trophies every won level brings, and the level's clear
    // bonus in coins to spend.
    std::string text = "+";
    text += std::to_string(Win::kLevelReward);
    text += " TROPHIES";
    if (const LevelData* level = LevelFlow::Current(); level && level->coins > 0) {
        text += "   +";
        text += std::to_string(level->coins);
        text += " COINS";
    }
    return text;
}

void RoundScreens::set(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* l = label.get(); l && l->text != text) l->text = text;
}

void RoundScreens::takeOverScreens() {
    UIManager* ui = FindObjectOfType<UIManager>(true);
    if (!ui) {
        engine::Log("RoundScreens: no UIManager in the scene; the round ends on no screen of its own");
        return;
    }
    for (UI_Screen& s : ui->UIMenus) {
        engine::GameObject* own = s.UI_Name == "GameOver" ? eliminated.get() : s.UI_Name == "Win" ? survived.get() : nullptr;
        if (!own) continue;
        // The level UI's own screen of that name stays hidden for good.
        if (engine::GameObject* shared = s.UI_Gameobject.get(); shared && shared != own) shared->SetActive(false);
        s.UI_Gameobject = own;
    }
}

void RoundScreens::Start() {
    field_.clear();
    for (Contestant* c : FindObjectsOfType<Contestant>()) field_.emplace_back(c);
    player_ = FindObjectOfType<PlayerCombat>();
    clock_ = FindObjectOfType<Timer>();
    cheered_ = false;
    if (engine::GameObject* e = eliminated.get()) e->SetActive(false);
    if (engine::GameObject* s = survived.get()) s->SetActive(false);
    takeOverScreens();
}

// The texts follow the round until their screen is up: rivals may still cross the line while
// the win screen fades in, and the clock stands from the moment the player is out.
void RoundScreens::fill() {
    set(reason, reasonText());
    set(lasted, timeLeftText());
    set(timeLeft, timeLeftText());
    set(rivalsMade, rivalsMadeText());
    set(paid, paidText());
}

void RoundScreens::Update() {
    if (!cheered_ && PlayerCombat::fin) {
        cheered_ = true;
        if (engine::GameObject* c = confetti.get()) {
            if (const PlayerCombat* p = player_.get()) {
                const engine::Vector3 at = p->transform().position();
                c->transform().SetPosition({at.x, at.y + 0.5f, at.z - 1.5f});
            }
            c->SetActive(true);
            for (engine::ParticleSystem* burst : c->GetComponentsInChildren<engine::ParticleSystem>()) burst->Play();
        }
    }
    const engine::GameObject* e = eliminated.get();
    const engine::GameObject* s = survived.get();
    if ((e && e->activeInHierarchy()) || (s && s->activeInHierarchy())) return;
    fill();
}

}  // namespace game

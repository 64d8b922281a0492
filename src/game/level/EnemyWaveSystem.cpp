/*
 * Steps currentWave through EnemyWaves up to the win. Control goes round a loop: StartNewWave()
 * switches enemies on, removal notices reach onUnitDestroy(), an emptied wave calls advance(), and
 * UpdateAreaColliders() opens the old fence, whose trigger calls StartNewWave() again. currentWave
 * moves on when a wave is cleared, not when the next is entered, so between fights it already
 * names the wave to come. It can reach the wave count, so it must be checked before it is used as
 * an index.
 */
#include "game/level/EnemyWaveSystem.h"

#include "game/level/AreaColliderTrigger.h"
#include "game/fight/unit/CamSlowMotionDelay.h"
#include "game/camera/CameraFollow.h"
#include "game/fight/enemies/EnemyActions.h"
#include "game/fight/enemies/EnemyManager.h"
#include "game/level/HandPointer.h"
#include "game/ui/UIManager.h"
#include "platform/render/Camera.h"
#include "game/fight/player/PlayerCombat.h"

namespace game {

FB_REGISTER_COMPONENT(EnemyWaveSystem)

namespace {
constexpr float kFenceRoom = 0.5f;  // how far past its fence an enemy may be before it is set back
constexpr float kTacticsDelay = 0.1f;  // the new wave's enemies have registered by then
constexpr float kEndWait = 1.0f;
constexpr float kWinFade = 2.0f;
}  // namespace

void EnemyWaveSystem::describe(engine::TypeBuilder<EnemyWaveSystem>& t) {
    t.field("MaxAttackers", &EnemyWaveSystem::MaxAttackers)
        .field("EnemyWaves", &EnemyWaveSystem::EnemyWaves)
        .field("currentWave", &EnemyWaveSystem::currentWave)
        .field("activateSlowMotionOnLastHit", &EnemyWaveSystem::activateSlowMotionOnLastHit)
        .field("effectDuration", &EnemyWaveSystem::effectDuration)
        .field("loadNewLevel", &EnemyWaveSystem::loadNewLevel)
        .field("levelName", &EnemyWaveSystem::levelName).names("scene")
        .field("winStarted", &EnemyWaveSystem::winStarted_)
        .op("StartNewWave", &EnemyWaveSystem::StartNewWave)
        .op("SetEnemyTactics", &EnemyWaveSystem::SetEnemyTactics)
        .op("Complete", &EnemyWaveSystem::Complete)
        .op("nextlevel", &EnemyWaveSystem::nextlevel);
}

// ---- lifecycle ----

void EnemyWaveSystem::OnEnable() {
    // Subscribing twice would overwrite the tokens and leave the first handlers with no way to be
    // removed.
    if (subscribed_) return;
    destroyToken_ = EnemyActions::SubscribeUnitDestroy([this](engine::GameObject* g) { onUnitDestroy(g); });
    // Enemies called into the fight under way belong to the running wave.
    reinforceToken_ = EnemyManager::onReinforcement.Subscribe([this](engine::GameObject* g) {
        // Between fights this is the wave to come, so an enemy called in then counts towards that
        // one.
        if (g && currentWave < static_cast<int>(EnemyWaves.size())) EnemyWaves[currentWave].EnemyList.emplace_back(g);
    });
    subscribed_ = true;
}

void EnemyWaveSystem::OnDisable() {
    if (!subscribed_) return;
    EnemyActions::UnsubscribeUnitDestroy(destroyToken_);
    EnemyManager::onReinforcement.Unsubscribe(reinforceToken_);
    subscribed_ = false;
}

void EnemyWaveSystem::Awake() {
    // A system that is switched off leaves the placed enemies as they are.
    if (enabled()) DisableAllEnemies();
}

void EnemyWaveSystem::Start() {
    currentWave = 0;
    if (EnemyWaves.empty()) return;  // nothing to fight: no wave is read
    // The order matters: this call brings the pointing hand up and StartNewWave() puts it away, so
    // swapping them would leave it showing during the first fight.
    UpdateAreaColliders();
    StartNewWave();
}

void EnemyWaveSystem::FixedUpdate() {
    if (currentWave >= static_cast<int>(EnemyWaves.size())) return;
    EnemyWave& wave = EnemyWaves[currentWave];
    const engine::BoxCollider* fence = wave.AreaCollider.get();
    if (!fence || !fence->gameObject().activeInHierarchy() || fence->isTrigger()) return;
    // The street runs towards world -X: the fence ahead is the lower bound of the fight.
    const engine::Bounds b = fence->bounds();
    const float limit = b.max().x + kFenceRoom;
    for (const auto& entry : wave.EnemyList) {
        engine::GameObject* e = entry.get();
        if (!e || !e->activeInHierarchy()) continue;
        engine::Vector3 p = e->transform().position();
        // For a fence from x = -10 to -9, an enemy at -10.4 is left alone, while one at -10.6 is
        // set back to -8.5. Its y and z are kept.
        if (p.x >= b.min().x - kFenceRoom) continue;
        p.x = limit;
        e->transform().SetPosition(p);
    }
}

void EnemyWaveSystem::DisableAllEnemies() {
    for (EnemyWave& wave : EnemyWaves) {
        // Must come first, since the loop below uses each entry without a null check.
        wave.RemoveMissingEnemies();
        for (auto& enemy : wave.EnemyList) enemy->SetActive(false);
    }
}

// ---- waves ----

void EnemyWaveSystem::UpdateAreaColliders() {
    const int count = static_cast<int>(EnemyWaves.size());
    // The fence to open is that of the wave just cleared. At the start currentWave is 0 and there
    // is none.
    if (currentWave > 0 && currentWave - 1 < count) {
        if (engine::BoxCollider* fence = EnemyWaves[currentWave - 1].AreaCollider.get()) {
            // A disabled collider would raise no trigger event, and the next wave would never be
            // called in.
            fence->SetEnabled(true);
            fence->SetIsTrigger(true);
            engine::GameObject& object = fence->gameObject();
            auto* trigger = object.GetComponent<AreaColliderTrigger>();
            if (!trigger) trigger = object.AddComponent<AreaColliderTrigger>();
            trigger->EnemyWaveSystem = this;
        }
    }
    engine::BoxCollider* next = currentWave < count ? EnemyWaves[currentWave].AreaCollider.get() : nullptr;
    if (next) next->gameObject().SetActive(true);
    // Assigned even when null (no wave left, or one without a fence), so the camera does not keep
    // the fence just opened.
    if (auto* follow = FindObjectOfType<CameraFollow>()) follow->CurrentAreaCollider = next;
    if (auto* hand = FindObjectOfType<HandPointer>()) hand->ActivateHandPointer();
}

void EnemyWaveSystem::StartNewWave() {
    if (auto* hand = FindObjectOfType<HandPointer>()) hand->DeActivateHandPointer();
    if (currentWave >= static_cast<int>(EnemyWaves.size())) return;
    EnemyWave& wave = EnemyWaves[currentWave];
    // onUnitDestroy() looks only in the current wave, so an enemy destroyed before its wave came
    // in is still listed here. Left in, it would keep the wave from ever completing.
    wave.RemoveMissingEnemies();
    if (wave.waveComplete()) {
        // Nobody to fight here: the fence ahead opens at once.
        advance();
        return;
    }
    for (auto& enemy : wave.EnemyList) enemy->SetActive(true);
    Invoke("SetEnemyTactics", kTacticsDelay);
}

void EnemyWaveSystem::onUnitDestroy(engine::GameObject* g) {
    if (currentWave >= static_cast<int>(EnemyWaves.size())) return;
    EnemyWave& wave = EnemyWaves[currentWave];
    wave.RemoveEnemyFromWave(g);
    if (!wave.waveComplete()) return;
    advance();
}

void EnemyWaveSystem::advance() {
    // Raised before UpdateAreaColliders(), which takes currentWave - 1 as the cleared wave:
    // clearing wave 0 makes this 1, opens fence 0 and hands fence 1 to the camera.
    currentWave += 1;
    // Looks at the lists rather than the index, so empty waves at the end need no walking to: with
    // three waves and the last one empty, clearing wave 1 wins.
    if (allWavesCompleted()) {
        if (winStarted_) return;
        winStarted_ = true;
        StartCoroutine(ShowWin(), "ShowWin");
    } else {
        UpdateAreaColliders();
    }
}

bool EnemyWaveSystem::allWavesCompleted() const {
    for (const EnemyWave& wave : EnemyWaves)
        if (!wave.waveComplete()) return false;
    return true;
}

void EnemyWaveSystem::SetEnemyTactics() { EnemyManager::SetEnemyTactics(); }

// ---- endings ----

bool EnemyWaveSystem::playerDied() const {
    for (auto* combat : FindObjectsOfType<PlayerCombat>(true))
        if (combat->dead()) return true;
    return false;
}

engine::Routine EnemyWaveSystem::EndingOpening() {
    engine::Camera* main = engine::Camera::main(world());
    auto* slow = main ? main->GetComponent<CamSlowMotionDelay>() : nullptr;
    // Without the flag or the camera's component, the ending waits only kEndWait.
    if (activateSlowMotionOnLastHit && slow) {
        slow->StartSlowMotionDelay(effectDuration);
        co_await engine::WaitSeconds{effectDuration};
    }
    co_await engine::WaitSeconds{kEndWait};
}

engine::Routine EnemyWaveSystem::ShowWin() {
    co_await EndingOpening();
    // Tested here and again after the fade, because the player can die during either wait.
    if (playerDied()) co_return;
    engine::Ref<UIManager> ui = FindObjectOfType<UIManager>();
    if (!ui) co_return;
    if (ui->UI_fader) ui->UI_fader->Fade(FADE::FadeOut, kWinFade, 0);
    co_await engine::WaitSeconds{kWinFade};
    // The UI manager may be gone after the wait, so the reference is tested again before use.
    if (!ui || playerDied()) co_return;
    ui->ShowMenu("Win");
}

void EnemyWaveSystem::Complete() { StartCoroutine(LevelComplete(), "LevelComplete"); }

engine::Routine EnemyWaveSystem::LevelComplete() {
    co_await EndingOpening();
    engine::Ref<UIManager> ui = FindObjectOfType<UIManager>();
    // Without a UI manager there is no fade and no wait; a new level can still load, but no menu
    // is shown.
    if (ui) {
        if (ui->UI_fader) ui->UI_fader->Fade(FADE::FadeOut, kWinFade, 0);
        co_await engine::WaitSeconds{kWinFade};
    }
    for (engine::GameObject* player : world().FindGameObjectsWithTag("Player")) Destroy(player);
    if (loadNewLevel) {
        if (!levelName.empty()) world().LoadScene(levelName);
    } else if (ui) {
        ui->DisableAllScreens();
        ui->ShowMenu("LevelComplete");
    }
}

void EnemyWaveSystem::nextlevel() {
    // Needs both the flag and a name; otherwise the call does nothing.
    if (loadNewLevel && !levelName.empty()) world().LoadScene(levelName);
}

}  // namespace game

// How the player's run ends: death from hit points, a deadly object, the red-light elimination
// and the finish. Each freezes the player, plays its sound and animation, and after a fixed
// fade shows "GameOver" or "Win".
//
// Beyond the plain rules: the red-light elimination also stops PlayerMovement (without the
// "Death" message, so no penalty and no enemy notice), a finish touched by the dead counts for
// nothing and only the first touch starts the win, and the clock's time-out after an
// elimination sounds no second shot but still marks its keys as acted on.

#include "game/fight/unit/EnemyRoster.h"
#include "game/base/PrefKeys.h"
#include "game/base/Wallet.h"
#include "game/ui/UIManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/store/Prefs.h"
#include "platform/physics/Collision.h"
#include "game/fight/player/PlayerCombat.h"
#include "game/fight/player/PlayerMovement.h"

namespace game {

namespace {
constexpr float kEndWait = 1.0f;
constexpr float kEndFade = 1.3f;
constexpr int kTimeOut = 3;  // "Death" and "Player" both 3: the red-light clock ran out
constexpr int kCoinPenalty = 20;
}  // namespace

void PlayerCombat::freeze() {
    StopAllCoroutines();
    if (animator) animator->StopAllCoroutines();
    CancelInvoke();
    SetVelocity(engine::Vector3::zero());
}

void PlayerCombat::playOwn(const engine::ClipPtr& clip) {
    if (!clip) return;
    if (auto* source = GetComponent<engine::AudioSource>())
        source->PlayOneShot(clip);
    else
        engine::Log("No AudioSource found on " + gameObject().name);
}

void PlayerCombat::Death() { die(false); }

void PlayerCombat::Death2() { die(true); }

void PlayerCombat::die(bool deathZone) {
    if (isDead) return;
    isDead = true;
    freeze();
    // The health component's "Death" message stops the body as well; a deadly object sends none.
    if (deathZone)
        if (auto* movement = GetComponent<PlayerMovement>()) movement->Death();
    playAt(deathVoiceSFX);
    setBool("Death", true);
    EnemyRoster::PlayerHasDied();
    if (deathZone)
        StartCoroutine(ReStart2(), "ReStart2");
    else
        StartCoroutine(ReStart(), "ReStart");
    // The penalty applies whatever the balance: it may go below zero.
    coinmanager = Wallet::Add(world(), -kCoinPenalty);
    coinmanager2 = world().prefs().GetInt(PrefKeys::kBest2);
}

void PlayerCombat::DeathPlayer() {
    if (isDead) return;
    isDead = true;
    freeze();
    // The body must stop too; the "Death" message would also take coins and tell the enemies.
    if (auto* movement = GetComponent<PlayerMovement>()) movement->Death();
    setBool("Death", true);
    StartCoroutine(ReStart(), "ReStart");
}

void PlayerCombat::RedLightCheck() {
    engine::Prefs& prefs = world().prefs();
    if (fin || prefs.GetInt(PrefKeys::kDeath) != kTimeOut || prefs.GetInt(PrefKeys::kPlayer) != kTimeOut) return;
    if (!isDead) {
        playOwn(Shot);
        DeathPlayer();
    }
    // Set even for the already eliminated: the clock marks its keys as spent on this flag.
    playAudio = true;
    notdeath = true;
}

void PlayerCombat::effect() {
    if (!exploeffect) return;
    Instantiate(exploeffect, transform().position(), engine::Quaternion::identity());
}

void PlayerCombat::OnCollisionEnter(const engine::Collision& collision) { touched(collision.gameObject); }

void PlayerCombat::OnTriggerEnter(engine::Collider& other) { touched(&other.gameObject()); }

void PlayerCombat::touched(engine::GameObject* other) {
    if (!other) return;
    if (other->CompareTag("Death")) Death2();
    if (other->CompareTag("Fin") && !notdeath && !isDead && !finishStarted) {
        finishStarted = true;
        playOwn(Cheer);
        freeze();
        setBool("fin", true);
        StartCoroutine(WinRoutine(), "WinRoutine");
        fin = true;
        finStop = true;
    }
}

engine::Routine PlayerCombat::ReStart() { co_await EndScreen("GameOver"); }

engine::Routine PlayerCombat::ReStart2() { co_await EndScreen("GameOver"); }

engine::Routine PlayerCombat::WinRoutine() { co_await EndScreen("Win"); }

engine::Routine PlayerCombat::EndScreen(const char* screen) {
    co_await engine::WaitSeconds{kEndWait};
    engine::Ref<UIManager> ui = FindObjectOfType<UIManager>();
    if (!ui) co_return;
    if (ui->UI_fader) ui->UI_fader->Fade(FADE::FadeOut, kEndFade, 0);
    co_await engine::WaitSeconds{kEndFade};
    if (!ui) co_return;
    ui->DisableAllScreens();
    ui->ShowMenu(screen);
}

}  // namespace game

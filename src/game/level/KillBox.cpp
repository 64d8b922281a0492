/*
 * Removes each object that enters the trigger and, for the player or for an enemy when so set,
 * starts an ending as a coroutine. OnTriggerEnter picks between RestartLevel and PlayerLost, and
 * ending_ keeps a second ending from starting while later arrivals are still removed. Enemies also
 * go through removeEnemy, which takes them off the enemy list and raises OnUnitDestroy.
 */
#include "game/level/KillBox.h"

#include "game/fight/enemies/EnemyAI.h"
#include "game/fight/enemies/EnemyManager.h"
#include "game/ui/UIManager.h"
#include "platform/physics/Collider.h"

namespace game {

FB_REGISTER_COMPONENT(KillBox)

namespace {
constexpr float kRestartFade = 0.7f;
constexpr float kLostWait = 1.0f;
constexpr float kLostFade = 1.3f;
}  // namespace

void KillBox::describe(engine::TypeBuilder<KillBox>& t) {
    t.field("RestartOnPlayerKill", &KillBox::RestartOnPlayerKill)
        .field("RestartOnEnemyKill", &KillBox::RestartOnEnemyKill)
        .op("RestartLevel", &KillBox::RestartLevel)
        .op("PlayerLost", &KillBox::PlayerLost);
}

void KillBox::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& g = other.gameObject();
    const bool player = g.CompareTag("Player");
    const bool enemy = g.CompareTag("Enemy");
    // Tested before the defeat branch: with RestartOnPlayerKill set, ending_ is already true
    // there, so the player gets the restart and no defeat screen.
    if (!ending_ && ((RestartOnPlayerKill && player) || (RestartOnEnemyKill && enemy))) {
        ending_ = true;
        StartCoroutine(RestartLevel(), "RestartLevel");
    }
    if (player) {
        if (!ending_) {
            ending_ = true;
            StartCoroutine(PlayerLost(), "PlayerLost");
        }
        EnemyManager::PlayerHasDied();
        // Out of every search from now on, not only once the removal is done.
        g.SetActive(false);
    }
    if (enemy) removeEnemy(g);
    Destroy(&g);
}

void KillBox::removeEnemy(engine::GameObject& enemy) {
    auto* ai = enemy.GetComponent<EnemyAI>();
    if (!ai || ai->isDead) return;  // the dead have already left their wave
    // Set first, so that a second entry stops at the test above and the enemy is not counted out
    // twice.
    ai->isDead = true;
    EnemyManager::RemoveEnemyFromList(&enemy);
    EnemyActions::OnUnitDestroy.Raise(&enemy);
}

engine::Routine KillBox::RestartLevel() {
    if (auto* ui = FindObjectOfType<UIManager>()) {
        if (ui->UI_fader) ui->UI_fader->Fade(FADE::FadeOut, kRestartFade, 0);
        co_await engine::WaitSeconds{kRestartFade};
    }
    world().LoadScene(world().sceneName());
}

engine::Routine KillBox::PlayerLost() {
    co_await engine::WaitSeconds{kLostWait};
    engine::Ref<UIManager> ui = FindObjectOfType<UIManager>();
    if (!ui) {
        world().LoadScene(world().sceneName());
        co_return;
    }
    // With a UI, the menu comes up 1.0 + 1.3 = 2.3 seconds after the fall.
    if (ui->UI_fader) ui->UI_fader->Fade(FADE::FadeOut, kLostFade, 0);
    co_await engine::WaitSeconds{kLostFade};
    // The UI may have gone during the wait, so the reference is tested again.
    if (!ui) co_return;
    ui->DisableAllScreens();
    ui->ShowMenu("GameOver");
}

}  // namespace game

/*
 * Draws the level path from the level list and the player's progress, and starts the level that is
 * tapped. Refresh does all the drawing: it runs when the map opens and again whenever progress or
 * the shown balance changes, for as long as the map is enabled. Play leaves the decision to
 * LevelFlow and only explains a refusal.
 */
#include "game/menus/LevelMap.h"

#include <algorithm>
#include <string>

#include "game/base/CoinFormat.h"
#include "game/base/Wallet.h"
#include "game/base/GlobalAudioPlayer.h"
#include "game/level/LevelFlow.h"
#include "game/base/Progress.h"
#include "game/ui/UIManager.h"

namespace game {

FB_REGISTER_COMPONENT(LevelMapNode)
FB_REGISTER_COMPONENT(LevelMap)

void LevelMapNode::describe(engine::TypeBuilder<LevelMapNode>& t) {
    t.field("levelId", &LevelMapNode::levelId)
        .field("number", &LevelMapNode::number)
        .field("place", &LevelMapNode::place)
        .field("reward", &LevelMapNode::reward)
        .field("lock", &LevelMapNode::lock)
        .field("current", &LevelMapNode::current)
        .field("stars", &LevelMapNode::stars);
}

void LevelMap::describe(engine::TypeBuilder<LevelMap>& t) {
    t.field("nodes", &LevelMap::nodes)
        .field("scroller", &LevelMap::scroller)
        .field("message", &LevelMap::message)
        .field("totals", &LevelMap::totals)
        .op("Play", &LevelMap::Play)
        .op("Close", &LevelMap::Close)
        .op("Refresh", &LevelMap::Refresh);
}

void LevelMap::OnEnable() {
    Progress::Changed.Subscribe(this, &LevelMap::Refresh);
    Wallet::balanceShown.Subscribe(this, &LevelMap::Refresh);
    if (engine::Text* m = message.get()) m->text = "";
    // Refresh also loads the level list, so it comes before the count and the furthest level are
    // read below.
    Refresh();
    // Opens on the furthest level unlocked.
    if (engine::ScrollRect* s = scroller.get(); s && LevelFlow::Count() > 1) {
        const float at = static_cast<float>(LevelFlow::FirstId(world())) / static_cast<float>(LevelFlow::Count() - 1);
        s->SetHorizontalNormalizedPosition(std::clamp(at, 0.0f, 1.0f));
    }
}

// Both subscriptions made in OnEnable are dropped here, and the base class still needs its own
// OnDisable.
void LevelMap::OnDisable() {
    Progress::Changed.UnsubscribeAll(this);
    Wallet::balanceShown.UnsubscribeAll(this);
    UISceneLoader::OnDisable();
}

void LevelMap::Refresh() {
    LevelFlow::Load();
    const int frontier = LevelFlow::FirstId(world());
    for (auto& ref : nodes) {
        LevelMapNode* node = ref.get();
        if (!node) continue;
        const LevelData* level = LevelFlow::At(node->levelId);
        // A node whose id is not in the list is hidden, so the scene may hold more nodes than
        // there are levels.
        node->gameObject().SetActive(level != nullptr);
        if (!level) continue;
        const bool open = LevelFlow::Unlocked(world(), node->levelId);
        // Stars are looked up by the level's number, not by its id.
        const int won = Progress::Stars(world(), LevelFlow::NumberOf(node->levelId));
        if (engine::Text* t = node->number.get()) t->text = std::to_string(LevelFlow::NumberOf(node->levelId));
        if (engine::Text* t = node->place.get()) t->text = level->isRedLight() ? "RED LIGHT" : level->place;
        if (engine::Text* t = node->reward.get()) t->text = "+" + std::to_string(level->coins);
        if (engine::GameObject* l = node->lock.get()) l->SetActive(!open);
        if (engine::GameObject* c = node->current.get()) c->SetActive(node->levelId == frontier);
        // With 2 stars won, the objects at index 0 and 1 are shown and the rest hidden.
        for (size_t i = 0; i < node->stars.size(); ++i)
            if (engine::GameObject* s = node->stars[i].get()) s->SetActive(static_cast<int>(i) < won);
    }
    if (engine::Text* t = totals.get())
        t->text = std::to_string(Wallet::Balance(world())) + " COINS   " + CoinFormat::Compact(Progress::Trophies(world())) +
                  " TROPHIES";
}

void LevelMap::Play(int levelId) {
    if (LevelFlow::Play(world(), *this, levelId)) {
        GlobalAudioPlayer::PlaySFX("ButtonStart");
        return;
    }
    // Reached when LevelFlow::Play returns false. The text uses the id as the number of the level
    // to win first, which fits ids that run one below the shown numbers: id 3 asks for level 3. An
    // id of 0 or less clears the message.
    GlobalAudioPlayer::PlaySFX(Wallet::kRefusedSound);
    if (engine::Text* m = message.get())
        m->text = levelId > 0 ? "WIN LEVEL " + std::to_string(levelId) + " TO OPEN LEVEL " +
                                    std::to_string(LevelFlow::NumberOf(levelId))
                              : "";
}

void LevelMap::Close() {
    if (UIManager* ui = FindObjectOfType<UIManager>()) ui->ShowMenu("FarstScren");
}

}  // namespace game

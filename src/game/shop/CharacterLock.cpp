#include "game/shop/CharacterLock.h"

#include <algorithm>

#include "game/base/PrefKeys.h"
#include "game/base/Progress.h"
#include "platform/store/Prefs.h"

namespace game {

FB_REGISTER_COMPONENT(CharacterLock)

void CharacterLock::describe(engine::TypeBuilder<CharacterLock>& t) {
    t.field("Alock2", &CharacterLock::Alock2).field("Alock3", &CharacterLock::Alock3)
        .field("Alock4", &CharacterLock::Alock4).field("Alock5", &CharacterLock::Alock5)
        .field("Alock6", &CharacterLock::Alock6).field("Alock7", &CharacterLock::Alock7)
        .field("Alock8", &CharacterLock::Alock8);
}

void CharacterLock::Update() {
    // The level reached, not only the one being played: replaying an early level keeps the
    // fighters that later levels opened.
    const int n = std::max(Progress::Level(world()), Progress::Reached(world()));
    if (n < 2) return;
    const engine::Ref<engine::GameObject>* locks[] = {&Alock2, &Alock3, &Alock4, &Alock5, &Alock6, &Alock7, &Alock8};
    const int last = std::min(n, 8);
    for (int level = 2; level <= last; ++level)
        if (engine::GameObject* go = locks[level - 2]->get()) go->SetActive(false);
}

}  // namespace game

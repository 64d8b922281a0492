#include "game/level/LevelFlow.h"

#include <algorithm>

#include "game/base/Wallet.h"
#include "game/level/GlobalGameSettings.h"
#include "game/base/PrefKeys.h"
#include "game/base/Progress.h"
#include "game/ui/UIManager.h"
#include "game/level/UISceneLoader.h"
#include "platform/core/ClassWide.h"
#include "platform/core/Log.h"
#include "platform/data/Resources.h"

namespace game::LevelFlow {

namespace {
struct State {
    bool loadTried = false;
    bool winRecorded = false;
    int startBalance = 0;
    // The running scene plays a level of the list (false for a showroom, a training stage, a
    // demo): only then do its endings follow the list.
    bool inList = true;
};
}  // namespace

static State state;
FB_CLASS_WIDE_RESET(LevelFlowState) { state = State{}; }

void Load() {
    if (state.loadTried) return;
    state.loadTried = true;
    auto& list = GlobalGameSettings::LevelData;
    if (!list.empty()) return;  // a selection screen of its own filled it
    if (!engine::Resources::Exists<LevelList>(LevelList::kAssetName)) return;
    auto asset = engine::Resources::Load<LevelList>(LevelList::kAssetName);
    if (!asset) return;
    list = asset->levels;
    for (size_t i = 0; i < list.size(); ++i) list[i].levelId = static_cast<int>(i);
}

int Count() { return static_cast<int>(GlobalGameSettings::LevelData.size()); }

const LevelData* At(int levelId) {
    if (levelId < 0 || levelId >= Count()) return nullptr;
    return &GlobalGameSettings::LevelData[static_cast<size_t>(levelId)];
}

const LevelData* Current() { return At(GlobalGameSettings::currentLevelId); }

int FirstId(engine::World& world) {
    Load();
    if (Count() == 0) return 0;
    return std::clamp(Progress::Reached(world), 1, Count()) - 1;
}

std::string FirstScene(engine::World& world, const std::string& fallback) {
    const int id = FirstId(world);
    const LevelData* level = At(id);
    if (!level) return fallback;
    GlobalGameSettings::currentLevelId = id;
    Progress::SetLevel(world, NumberOf(id));
    return level->sceneToLoad;
}

bool Unlocked(engine::World& world, int levelId) {
    return At(levelId) && NumberOf(levelId) <= Progress::Reached(world);
}

void OnSceneStart(engine::World& world) {
    Load();
    state.winRecorded = false;
    state.startBalance = Wallet::Balance(world);
    state.inList = false;
    if (Count() == 0) return;
    const std::string& scene = world.sceneName();
    // The level the counter names, when this scene plays it (the flow keeps both in step; a
    // scene opened on its own finds its level there first); else the level chosen last; else
    // the furthest unlocked level this scene plays; else its first.
    auto plays = [&](int id) { return At(id) && At(id)->sceneToLoad == scene; };
    int pick = -1;
    if (plays(Progress::Level(world) - 1))
        pick = Progress::Level(world) - 1;
    else if (plays(GlobalGameSettings::currentLevelId))
        pick = GlobalGameSettings::currentLevelId;
    for (int i = Count() - 1; pick < 0 && i >= 0; --i)
        if (plays(i) && Unlocked(world, i)) pick = i;
    for (int i = 0; pick < 0 && i < Count(); ++i)
        if (plays(i)) pick = i;
    if (pick < 0) return;  // a scene outside the list (a showroom, a demo): nothing to follow
    GlobalGameSettings::currentLevelId = pick;
    state.inList = true;
    Progress::SetLevel(world, NumberOf(GlobalGameSettings::currentLevelId));
}

bool Play(engine::World& world, UISceneLoader& loader, int levelId) {
    const LevelData* level = At(levelId);
    if (!level || !Unlocked(world, levelId)) return false;
    if (loader.loadInProgress()) return false;
    GlobalGameSettings::currentLevelId = levelId;
    Progress::SetLevel(world, NumberOf(levelId));
    loader.LoadScene(level->sceneToLoad);
    return true;
}

void Next(engine::World& world, UISceneLoader& loader) {
    if (Count() == 0 || !state.inList) {
        Progress::SetLevel(world, PrefKeys::AddSaturated(Progress::Level(world), 1));
        loader.LoadScene(world.sceneName());
        return;
    }
    const int next = GlobalGameSettings::currentLevelId + 1;
    if (next >= Count()) {
        // The last level of the list: the map shows what is done and lets any level be played again.
        if (!OpenMap(world)) Restart(world, loader);
        return;
    }
    // The win has unlocked it; a Next before any win (a stray call) still may not skip ahead.
    if (!Play(world, loader, next)) Restart(world, loader);
}

void Restart(engine::World& world, UISceneLoader& loader) { loader.LoadScene(world.sceneName()); }

bool OpenMap(engine::World& world) {
    UIManager* ui = world.FindObjectOfType<UIManager>();
    if (!ui || !ui->HasScreen(kMapScreen)) return false;
    ui->ShowMenu(kMapScreen);
    return true;
}

int RecordWin(engine::World& world, int stars) {
    if (state.winRecorded) return 0;
    state.winRecorded = true;
    const LevelData* level = state.inList ? Current() : nullptr;
    if (!level) return 0;
    const int number = NumberOf(level->levelId);
    Progress::RecordStars(world, number, stars);
    Progress::Reach(world, std::min(number + 1, Count()));
    if (level->coins > 0) Wallet::Add(world, level->coins);
    return std::max(level->coins, 0);
}

bool WinRecorded() { return state.winRecorded; }

int CoinsEarnedHere(engine::World& world) { return Wallet::Balance(world) - state.startBalance; }

void Finish(engine::World& world, UISceneLoader& loader, bool won, int stars) {
    if (won) {
        RecordWin(world, stars);
        Next(world, loader);
    } else {
        Restart(world, loader);
    }
}

}  // namespace game::LevelFlow

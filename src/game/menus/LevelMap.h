#pragma once
// The level map: a scrolling path of every level of the list, each showing its number, its
// place (or the red-light field), its clear bonus, its best result in stars and a lock until
// the level before it is won. Tapping an unlocked level plays it; a locked one says which level
// opens it. Opened from the first screen's MAP button and from the win screen.

#include <vector>

#include "game/level/UISceneLoader.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace game {

// One stop of the path (scene data: the map builds nothing itself).
class LevelMapNode : public engine::Component {
    FB_COMPONENT(LevelMapNode, engine::Component)
public:
    int levelId = 0;
    engine::Ref<engine::Text> number;
    engine::Ref<engine::Text> place;
    engine::Ref<engine::Text> reward;
    engine::Ref<engine::GameObject> lock;
    engine::Ref<engine::GameObject> current;  // the ring round the furthest level unlocked
    std::vector<engine::Ref<engine::GameObject>> stars;

    static void describe(engine::TypeBuilder<LevelMapNode>& t);
};

class LevelMap : public UISceneLoader {
    FB_COMPONENT(LevelMap, UISceneLoader)
public:
    std::vector<engine::Ref<LevelMapNode>> nodes;
    engine::Ref<engine::ScrollRect> scroller;
    engine::Ref<engine::Text> message;  // what a tap on a locked level says
    engine::Ref<engine::Text> totals;   // the two totals, in words

    void Play(int levelId);
    void Close();  // back to the first screen
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

    static void describe(engine::TypeBuilder<LevelMap>& t);
};

}  // namespace game

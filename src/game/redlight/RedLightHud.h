#pragma once
// What the screen shows of a red-light round besides the light itself. The level uses the
// shared level UI, whose HUD is a fighting level's: `hide` names the pieces this level does
// without (fighting buttons, health bars, combo and enemy plates), by their path from the
// scene's root; they are put away when the level starts and stay away. The thumb stick is the
// only control left.
//
// `round` (the clock display and the counter) appears with the round: behind the first screen
// the clock waits, and nothing there covers it or is covered by it. The counter tells how many
// contestants are still in the race, and `badges` (one per contestant, by number, in its
// colour) go dark as their contestant is shot.

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

class Contestant;
class Timer;

class RedLightHud : public engine::Component {
    FB_COMPONENT(RedLightHud, engine::Component)
public:
    std::vector<std::string> hide;           // paths of HUD pieces this level does without
    // The pause button, which Escape and a controller's Back press in this level (they were END's,
    // and END is put away), so the keyboard and a controller reach the pause panel; empty: none.
    std::string pauseButton;
    engine::Ref<engine::GameObject> round;   // shown from the round's start
    engine::Ref<engine::Text> rivalsLeft;    // the number of contestants still in the race
    std::vector<engine::Ref<engine::Image>> badges;  // contestant 1 to 5
    engine::Color shotTint{0.18f, 0.2f, 0.26f, 0.9f};

    // Contestants not (yet) shot.
    int left() const;

    void Start() override;
    void Update() override;

    static void describe(engine::TypeBuilder<RedLightHud>& t);

private:
    void putAway();
    void pauseByKeys();

    std::vector<engine::Ref<Contestant>> field_;
    engine::Ref<Timer> clock_;
    int shownLeft_ = -1;
};

}  // namespace game

#pragma once
// The clip viewer of the AnimationViewer scene: shows one rig at a time and plays its
// controller's states one after another on a key press, with the clip's events as they fire.
//
// Keys: Right / Space next state, Left previous, Up / Down other rig, R replay, P pause,
// S slow motion (quarter speed). The same steps are operations for automation scripts.
// A state that hands over to another (an attack back to idle) is shown doing so, as in play.

#include <deque>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"

namespace engine {

class Text;

class AnimationViewer : public Component {
    FB_COMPONENT(AnimationViewer, Component)
public:
    std::vector<Ref<Animator>> rigs;
    Ref<Text> title;   // rig, state and time
    Ref<Text> events;  // the latest clip events
    int rig = 0;
    int state = 0;

    static void describe(TypeBuilder<AnimationViewer>& t);

    void NextState();
    void PreviousState();
    void NextRig();
    void PreviousRig();
    void Replay();
    void TogglePause();
    void ToggleSlow();

    void Start() override;
    void Update() override;

private:
    Animator* Current() const;
    void Show();
    void Refresh();

    std::deque<std::string> heard_;
    std::vector<Vector3> homes_;
    bool paused_ = false, slow_ = false;
};

}  // namespace engine

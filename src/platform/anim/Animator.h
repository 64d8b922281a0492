#pragma once
// The animator component: plays an animator controller on the bones found by name among its
// object's descendants (see HumanoidBones.h), in game time.
//
// - Parameters are set by name (SetTrigger, SetBool, ...); a name the controller lacks is a
//   warning, once per name. The names are interned (Name.h): code that sets parameters every
//   frame keeps them, static const engine::Name kRun("Run"), and pays no string hashing.
// - Runs in the Update phase after the game's own components (execution order 1000), so the
//   parameters set this frame take effect this frame and LateUpdate sees the new pose and root
//   motion. The bind pose is taken at Start (after every Awake has shaped the rig).
// - Clip events call the operation of that name, with its argument, on every component of this
//   object (SendMessage); an event nothing receives is a warning, once per name, unless an
//   event listener is set. Scene and template loads report such events up front (the object's
//   components as the file makes them; a bare rig that receives no event at all is skipped).
// - State behaviours named in the controller are made per animator; their enter/exit hooks run
//   as the states start and stop playing.
// - applyRootMotion: the root bone's horizontal travel moves this object's local position
//   (rotated and scaled like the rig) instead of the root bone, for the game logic to read and
//   reset.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/anim/AnimatorStateMachine.h"
#include "platform/anim/StateBehaviour.h"
#include "platform/core/World.h"

namespace engine {

class Animator : public Component {
    FB_COMPONENT(Animator, Component)
public:
    // Scene field: the controller's asset name (anim/controllers/NAME.json).
    std::shared_ptr<const AnimatorController> controller;
    bool applyRootMotion = false;
    float speed = 1;  // playback rate multiplier

    static void describe(TypeBuilder<Animator>& t);

    void SetTrigger(Name name);
    void ResetTrigger(Name name);
    void SetBool(Name name, bool value);
    void SetFloat(Name name, float value);
    void SetInteger(Name name, int value);
    bool GetBool(Name name) const;
    float GetFloat(Name name) const;
    int GetInteger(Name name) const;
    bool HasParameter(std::string_view name) const;

    // "" without a controller.
    std::string currentStateName() const;
    float normalizedTime() const;
    bool IsInState(std::string_view state) const;
    bool isInTransition() const;
    // Switches at once / fades into a state by name; false (and a warning) when unknown.
    bool Play(std::string_view state, float normalizedTime = 0);
    bool CrossFade(std::string_view state, float seconds);

    // Takes another controller: parameters and state start afresh; bones are bound again.
    void SetController(std::shared_ptr<const AnimatorController> c);
    // Finds the bones again and takes their current local pose as the bind pose.
    void Rebind();
    // A bone (or any descendant) by name; null when missing.
    Transform* FindBone(std::string_view name) const;

    // Receives every clip event before it is sent as a message (viewers, tests).
    std::function<void(const AnimationEvent&)> eventListener;

    // The running state machine; null without a controller.
    AnimatorStateMachine* stateMachine() { return machine_.get(); }
    const AnimatorStateMachine* stateMachine() const { return machine_.get(); }
    // The behaviours made for a state (empty when none), for code that tunes them at run time.
    const std::vector<std::unique_ptr<StateBehaviour>>& behaviours(int state) const;

    void Awake() override;
    void Start() override;
    void Update() override;

    // At load: every clip event must reach an operation of a component on this object that
    // takes its argument. A bare rig, whose object receives none of the events, is left to
    // the object that dresses it.
    static void CheckEvents(const Animator& self, LoadCheck& check);

private:
    struct BoundBone {
        Ref<Transform> transform;
        Vector3 bindPosition;
        Quaternion bindRotation;
    };

    bool EnsureMachine() const;
    int stateIndex(std::string_view state);
    void WarnOnce(const std::string& key, const std::string& text) const;
    void Bind();
    void ApplyPose();
    void Dispatch();
    void SendEvent(const AnimatorNotice& n);
    // Reflected forms: properties for the dump ("state", "normalizedTime"; setting plays),
    // operations for data (buttons, automation).
    std::string stateProperty() const { return currentStateName(); }
    void setStateProperty(std::string s);
    float timeProperty() const { return normalizedTime(); }
    void setTimeProperty(float t);
    void PlayOp(std::string_view state) { Play(state); }
    void SetTriggerOp(std::string_view name) { SetTrigger(name); }
    void ResetTriggerOp(std::string_view name) { ResetTrigger(name); }

    mutable std::unique_ptr<AnimatorStateMachine> machine_;
    mutable std::vector<std::vector<std::unique_ptr<StateBehaviour>>> behaviours_;
    std::vector<BoundBone> bones_;
    bool bound_ = false;
    float requestedTime_ = -1;  // a normalizedTime written before the state (data files sort keys)
    bool dispatching_ = false;
    std::shared_ptr<const AnimatorController> pendingController_;
    bool hasPendingController_ = false;
    Pose pose_;
    std::vector<AnimatorNotice> notices_;
    mutable std::unordered_set<std::string> warned_;
};

}  // namespace engine

#pragma once
// The running state of one animator over a shared controller, free of any scene object: the
// parameter values, the playing state (and the one being faded out), clip events, state
// enter/exit notices, root motion and pose sampling. The Animator component drives one of these
// with game time; tests drive it directly.
//
// Update(dt) rules:
//  - Transitions are tried at the start of each update, and again at the instant an exit time
//    is reached inside the update, so a long frame takes the transition at the right moment and
//    plays the rest of the frame in the next state. At most kMaxTransitionsPerUpdate are taken
//    in one update (a cycle of instant transitions would otherwise never end).
//  - A trigger stays set until a transition that tests it is taken (or ResetTrigger).
//  - Cross-fade: the new state plays from its offset while the old one keeps playing; the pose
//    blends between them with an eased weight (see crossFadeWeight()).
//  - Interruption: during a cross-fade the any-state transitions and those of the state being
//    faded into are still tried. When one is taken, the pose of that instant is frozen and the
//    new fade starts from it; both states that were playing are left at that instant.
//  - Clip events fire only for the current state (the one being faded into during a fade, never
//    the one fading out): each event exactly once per pass of the clip, in time order, however
//    long the frame. A non-looping state makes one pass and then holds its last frame.
//  - Notices: StateEnter when a state starts playing (at the start of the transition into it),
//    StateExit when it stops contributing to the pose (end of the fade out, or interruption).
//    Every entered state is exited exactly once. Notices and events are queued in the order
//    they happen and collected with TakeNotices() after the update, so parameter changes made
//    while handling them take effect in the next update.
//  - Root motion: the horizontal displacement of the root bone over the update, blended during
//    fades, in the model's space; with extraction on, the pose keeps the root bone's horizontal
//    offset where each clip starts, so the displacement is not shown twice.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/Pose.h"

namespace engine {

struct AnimatorNotice {
    enum class Kind : unsigned char { StateEnter, StateExit, Event };
    Kind kind = Kind::Event;
    int state = -1;                         // index in the controller
    const AnimationEvent* event = nullptr;  // for Event; lives as long as the controller
};

class AnimatorStateMachine {
public:
    static constexpr int kMaxTransitionsPerUpdate = 16;

    // `controller` must be non-null and finalised. The entry state is entered at once (its
    // StateEnter notice is waiting for the first TakeNotices()).
    explicit AnimatorStateMachine(std::shared_ptr<const AnimatorController> controller);

    const AnimatorController& controller() const { return *controller_; }
    const std::shared_ptr<const AnimatorController>& sharedController() const { return controller_; }

    // Parameters by interned name (strings convert; per-frame code keeps its Names). A name
    // the controller lacks, or of another kind, changes nothing and
    // logs a warning once per name; setters then return false. Getters return 0/false then.
    // GetBool also reads a trigger's pending state.
    bool SetFloat(Name name, float value);
    bool SetInteger(Name name, int value);
    bool SetBool(Name name, bool value);
    bool SetTrigger(Name name);
    bool ResetTrigger(Name name);
    float GetFloat(Name name) const;
    int GetInteger(Name name) const;
    bool GetBool(Name name) const;
    // By index (AnimatorController::FindParameter), unchecked beyond the bounds: per-frame code.
    void SetFloat(int parameter, float value);
    void SetInteger(int parameter, int value);
    void SetBool(int parameter, bool value);  // also sets or resets a trigger

    void Update(float dt);
    // Appends the queued notices to `out` and clears the queue.
    void TakeNotices(std::vector<AnimatorNotice>& out);

    // Switches to a state at once, without a fade (normalisedTime in the new state).
    void Play(int state, float normalizedTime = 0);
    // Starts a fade of `seconds` into a state, as a transition would.
    void CrossFade(int state, float seconds, float normalizedOffset = 0);

    int currentState() const { return current_.state; }
    const std::string& currentStateName() const { return controller_->states[current_.state].name; }
    // Passes made by the current state: the integer part counts completed passes; a
    // non-looping state keeps counting past 1 while it holds its last frame.
    float normalizedTime() const;
    bool inTransition() const { return fading_; }
    // The state fading out (-1 outside fades, or when fading from a frozen pose).
    int previousState() const { return fading_ && sourceLive_ ? source_.state : -1; }
    float transitionProgress() const;  // 0..1, linear in time; 1 outside fades
    // Weight of the current state in the blended pose: smoothstep of the progress; 1 outside fades.
    float crossFadeWeight() const;

    void SetExtractRootMotion(bool on) { extractRootMotion_ = on; }
    bool extractRootMotion() const { return extractRootMotion_; }
    // Root displacement accumulated by the last Update (y is always 0).
    Vector3 rootMotionDelta() const { return rootDelta_; }

    // The blended pose now, one entry per controller bone.
    void SamplePose(Pose& out);

private:
    struct Playback {
        int state = -1;
        double time = 0;      // clip seconds since the state started (speed applied), unwrapped
        double evalNorm = 0;  // normalised time when transitions were last tried
        bool fresh = true;    // the next advance also covers events at time 0
    };

    int Lookup(Name name, AnimatorParameterType type, bool triggerOrBool = false) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool ExitReached(const AnimatorTransition& t, const Playback& p) const;
    double SecondsToExit(const AnimatorTransition& t, const Playback& p) const;
    double SecondsToNextExit() const;
    double Normalized(const Playback& p) const;
    double StateDuration(int state) const;
    void ConsumeTriggers(const AnimatorTransition& t);
    // Tries the transitions; returns whether one was taken.
    bool Evaluate();
    void Start(int destination, float seconds, float offset);
    void FinishFade();
    void Advance(double seconds);
    void FireEvents(const Playback& p, double from, double to);
    void SampleState(const Playback& p, Pose& out) const;
    void Notice(AnimatorNotice::Kind kind, int state, const AnimationEvent* event = nullptr);

    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    Playback current_;
    Playback source_;
    bool fading_ = false;
    bool sourceLive_ = false;  // false: fading from frozen_
    double fadeElapsed_ = 0;
    double fadeDuration_ = 0;
    Pose frozen_;
    Pose scratch_;
    bool extractRootMotion_ = false;
    Vector3 rootDelta_;
    int budget_ = 0;
    std::vector<AnimatorNotice> notices_;
    mutable std::unordered_set<std::string> warned_;
};

}  // namespace engine

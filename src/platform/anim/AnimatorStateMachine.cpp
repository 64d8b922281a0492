/*
 * Plays one controller: it turns elapsed time and parameter values into state changes, notices,
 * root displacement and a blended pose. Update tries the transitions and then cuts the frame into
 * steps ending at exit times and fade ends; Advance moves the playback times, fires events and
 * sums root motion for each step. During a fade current_ is already the destination, while the
 * outgoing pose comes from source_ if it still plays or from frozen_ after an interruption.
 * Notices collect until TakeNotices fetches them. Indices from the controller are used unchecked,
 * so it must have passed Finalize.
 */
#include "platform/anim/AnimatorStateMachine.h"

#include <cassert>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"

namespace engine {

namespace {

// Steps that aim exactly at an exit time can land a rounding error short of it. The tolerance
// counts that as reached instead of spending further rounds on a tiny rest.
constexpr double kExitTolerance = 1e-5;  // normalised time
constexpr double kNever = std::numeric_limits<double>::infinity();
constexpr int kMaxPassesPerAdvance = 256;

// One bit per type, so that Lookup can accept several types with one mask.
unsigned Bit(AnimatorParameterType t) { return 1u << static_cast<unsigned>(t); }

const char* KindName(unsigned mask) {
    if (mask == Bit(AnimatorParameterType::Float)) return "float";
    if (mask == Bit(AnimatorParameterType::Int)) return "int";
    if (mask == Bit(AnimatorParameterType::Trigger)) return "trigger";
    return "bool";
}

}  // namespace

AnimatorStateMachine::AnimatorStateMachine(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
    assert(controller_ && !controller_->states.empty());
    values_.resize(controller_->parameters.size());
    for (size_t i = 0; i < values_.size(); ++i) {
        const AnimatorParameter& p = controller_->parameters[i];
        values_[i] = {p.defaultFloat, p.defaultInt, p.defaultBool};
    }
    // The last value marks the playback as fresh, which lets an event at time 0 fire in the first
    // step.
    current_ = Playback{controller_->entryState, 0, 0, true};
    Notice(AnimatorNotice::Kind::StateEnter, current_.state);
}

// ---- parameters ----

int AnimatorStateMachine::Lookup(Name name, AnimatorParameterType type, bool triggerOrBool) const {
    // A parameter of another type is treated like a missing one: -1 and a warning, once per name.
    // Setters accept exactly their own type; GetBool also reads triggers.
    unsigned mask = Bit(type);
    if (triggerOrBool) mask |= Bit(AnimatorParameterType::Bool) | Bit(AnimatorParameterType::Trigger);
    int i = controller_->FindParameterId(name);
    if (i >= 0 && (mask & Bit(controller_->parameters[i].type))) return i;
    const std::string& key = name.str();
    if (warned_.insert(key).second)
        LogWarningf("anim", "controller '%s' has no %s parameter '%s'", controller_->name.c_str(), KindName(Bit(type)),
                    key.c_str());
    return -1;
}

bool AnimatorStateMachine::SetFloat(Name name, float value) {
    int i = Lookup(name, AnimatorParameterType::Float);
    if (i >= 0) values_[i].f = value;
    return i >= 0;
}
bool AnimatorStateMachine::SetInteger(Name name, int value) {
    int i = Lookup(name, AnimatorParameterType::Int);
    if (i >= 0) values_[i].i = value;
    return i >= 0;
}
bool AnimatorStateMachine::SetBool(Name name, bool value) {
    int i = Lookup(name, AnimatorParameterType::Bool);
    if (i >= 0) values_[i].b = value;
    return i >= 0;
}
bool AnimatorStateMachine::SetTrigger(Name name) {
    int i = Lookup(name, AnimatorParameterType::Trigger);
    if (i >= 0) values_[i].b = true;
    return i >= 0;
}
bool AnimatorStateMachine::ResetTrigger(Name name) {
    int i = Lookup(name, AnimatorParameterType::Trigger);
    if (i >= 0) values_[i].b = false;
    return i >= 0;
}
float AnimatorStateMachine::GetFloat(Name name) const {
    int i = Lookup(name, AnimatorParameterType::Float);
    return i >= 0 ? values_[i].f : 0.0f;
}
int AnimatorStateMachine::GetInteger(Name name) const {
    int i = Lookup(name, AnimatorParameterType::Int);
    return i >= 0 ? values_[i].i : 0;
}
bool AnimatorStateMachine::GetBool(Name name) const {
    int i = Lookup(name, AnimatorParameterType::Bool, true);
    return i >= 0 && values_[i].b;
}
// The overloads by index skip the lookup and do not check the type. An index out of range throws
// from at().
void AnimatorStateMachine::SetFloat(int parameter, float value) { values_.at(parameter).f = value; }
void AnimatorStateMachine::SetInteger(int parameter, int value) { values_.at(parameter).i = value; }
void AnimatorStateMachine::SetBool(int parameter, bool value) { values_.at(parameter).b = value; }

// ---- transitions ----

bool AnimatorStateMachine::ConditionsHold(const AnimatorTransition& t) const {
    // An empty list holds, which is what lets a transition with only an exit time fire.
    for (const AnimatorCondition& c : t.conditions) {
        const Value& v = values_[c.parameter];
        bool isInt = controller_->parameters[c.parameter].type == AnimatorParameterType::Int;
        float number = isInt ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = v.b; break;
            case AnimatorConditionMode::IfNot: ok = !v.b; break;
            case AnimatorConditionMode::Greater: ok = number > c.threshold; break;
            case AnimatorConditionMode::Less: ok = number < c.threshold; break;
            // The threshold is a float and is rounded to the nearest integer, so 2.5 compares as
            // 3.
            case AnimatorConditionMode::Equals: ok = v.i == static_cast<int>(std::lround(c.threshold)); break;
            case AnimatorConditionMode::NotEqual: ok = v.i != static_cast<int>(std::lround(c.threshold)); break;
        }
        if (!ok) return false;
    }
    return true;
}

double AnimatorStateMachine::StateDuration(int state) const {
    const AnimatorState& s = controller_->states[state];
    // Real seconds per pass: a 2 second clip at speed 0.5 takes 4. At speed 0 the clip's own
    // length stands in, which avoids a division by zero.
    return s.speed > 0 ? s.length() / s.speed : s.length();
}

double AnimatorStateMachine::Normalized(const Playback& p) const {
    // Not wrapped: 2.5 on a looping state is halfway through the third pass.
    return p.time / controller_->states[p.state].length();
}

float AnimatorStateMachine::normalizedTime() const { return static_cast<float>(Normalized(current_)); }

bool AnimatorStateMachine::ExitReached(const AnimatorTransition& t, const Playback& p) const {
    const double n = Normalized(p);
    const double e = t.exitTime;
    // Exit times of 1 and more count passes since the state's start, even on a looping state.
    if (!controller_->states[p.state].loop || e >= 1) return n >= e - kExitTolerance;
    // Looping with an exit point inside the pass: the rest of every pass is open, and so is a
    // stretch of time that ran over the end of a pass since transitions were last tried.
    double frac = n - std::floor(n);
    // With exit time 0.75, normalised time 1.8 is open because 0.8 lies past it. Going from 1.6 to
    // 2.1 since the last try is open too: 0.1 lies before the exit, but the end of the pass was
    // crossed.
    return frac >= e - kExitTolerance || std::floor(n) > std::floor(p.evalNorm);
}

double AnimatorStateMachine::SecondsToExit(const AnimatorTransition& t, const Playback& p) const {
    if (ExitReached(t, p)) return 0;
    const AnimatorState& s = controller_->states[p.state];
    if (!(s.speed > 0)) return kNever;
    const double n = Normalized(p);
    // An exit already behind in this pass has returned 0 above, so the target lies ahead. At 1.2
    // with exit time 0.75 it is 1.75; with a 2 second clip at speed 1 that is 1.1 seconds away.
    const double target = (!s.loop || t.exitTime >= 1) ? t.exitTime : std::floor(n) + t.exitTime;
    return std::max(0.0, (target - n) * s.length() / s.speed);
}

double AnimatorStateMachine::SecondsToNextExit() const {
    double best = kNever;
    // Transitions whose conditions fail are left out. One of them with an open exit would report 0
    // seconds every round and hold up the frame without ever being taken.
    for (const AnimatorTransition& t : controller_->states[current_.state].transitions)
        if (t.hasExitTime && ConditionsHold(t)) best = std::min(best, SecondsToExit(t, current_));
    return best;
}

void AnimatorStateMachine::ConsumeTriggers(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions)
        if (controller_->parameters[c.parameter].type == AnimatorParameterType::Trigger) values_[c.parameter].b = false;
}

// Takes at most one transition and tells whether it did. Each one taken spends budget_, so states
// that lead straight into each other cannot keep the machine busy without end.
bool AnimatorStateMachine::Evaluate() {
    if (budget_ <= 0) return false;
    auto take = [&](const AnimatorTransition& t) {
        ConsumeTriggers(t);
        --budget_;
        // A relative duration refers to the state being left, so it is worked out before Start
        // replaces current_.
        double seconds = t.fixedDuration ? t.duration : t.duration * StateDuration(current_.state);
        Start(t.destination, static_cast<float>(seconds), t.offset);
    };
    for (const AnimatorTransition& t : controller_->anyStateTransitions) {
        if (!ConditionsHold(t)) continue;
        // current_ is also the state being faded into, so this covers both cases. The loop goes
        // on, and a later any-state transition may still be taken.
        if (t.destination == current_.state && !t.canTransitionToSelf) {
            ConsumeTriggers(t);  // already there: the request is met
            continue;
        }
        take(t);
        return true;
    }
    for (const AnimatorTransition& t : controller_->states[current_.state].transitions) {
        if (t.hasExitTime && !ExitReached(t, current_)) continue;
        if (!ConditionsHold(t)) continue;
        take(t);
        return true;
    }
    // Remembers where transitions were last tried without result, for the pass test in
    // ExitReached. A taken transition needs no such update, since Start sets up a new playback.
    current_.evalNorm = Normalized(current_);
    return false;
}

void AnimatorStateMachine::Start(int destination, float seconds, float offset) {
    assert(destination >= 0 && destination < static_cast<int>(controller_->states.size()));
    const double start = static_cast<double>(offset) * controller_->states[destination].length();
    Playback next{destination, start, offset, true};
    // States that stop playing right now. In a plain fade nothing stops yet: the source plays on
    // and its exit is queued by FinishFade.
    int exits[2] = {-1, -1};
    if (fading_) {
        // Interrupted: freeze what is on screen and fade from that.
        SamplePose(frozen_);
        // If the source was already frozen, its exit went out at that earlier interruption.
        // SamplePose has to run before these fields change, because it reads them.
        if (sourceLive_) exits[0] = source_.state;
        exits[1] = current_.state;
        sourceLive_ = false;
    } else {
        source_ = current_;
        sourceLive_ = true;
    }
    current_ = next;
    fading_ = true;
    fadeElapsed_ = 0;
    // A length that is not finite counts as 0, and such a fade is finished at the end of this
    // method. A fade that stays active therefore has a positive length, which transitionProgress
    // divides by.
    fadeDuration_ = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0;
    Notice(AnimatorNotice::Kind::StateEnter, destination);
    for (int s : exits)
        if (s >= 0) Notice(AnimatorNotice::Kind::StateExit, s);
    if (fadeDuration_ <= 0) FinishFade();
}

void AnimatorStateMachine::FinishFade() {
    if (fading_ && sourceLive_) Notice(AnimatorNotice::Kind::StateExit, source_.state);
    fading_ = false;
    sourceLive_ = false;
    source_ = {};
}

void AnimatorStateMachine::Play(int state, float normalizedTime) {
    assert(state >= 0 && state < static_cast<int>(controller_->states.size()));
    // Both the current state and a source that still plays end at once. Replaying the current
    // state gives it an enter notice followed by an exit notice.
    int exits[2] = {fading_ && sourceLive_ ? source_.state : -1, current_.state};
    fading_ = false;
    sourceLive_ = false;
    source_ = {};
    double n = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0;
    // Starting a 2 second clip at 0.5 sets its time to 1, and an event exactly there still fires.
    // evalNorm starts at the same point, so earlier passes do not count as crossed.
    current_ = Playback{state, n * controller_->states[state].length(), n, true};
    Notice(AnimatorNotice::Kind::StateEnter, state);
    for (int s : exits)
        if (s >= 0) Notice(AnimatorNotice::Kind::StateExit, s);
}

void AnimatorStateMachine::CrossFade(int state, float seconds, float normalizedOffset) {
    // Called directly, so unlike a taken transition it spends no budget and resets no triggers.
    Start(state, seconds, std::clamp(normalizedOffset, 0.0f, 1.0f));
}

float AnimatorStateMachine::transitionProgress() const {
    if (!fading_) return 1.0f;
    return static_cast<float>(std::clamp(fadeElapsed_ / fadeDuration_, 0.0, 1.0));
}

float AnimatorStateMachine::crossFadeWeight() const {
    float p = transitionProgress();
    // Eases in and out: a quarter of the way through the fade the weight is about 0.16, halfway it
    // is 0.5.
    return p * p * (3.0f - 2.0f * p);
}

// ---- time ----

void AnimatorStateMachine::Update(float dt) {
    // The displacement covers this call only.
    rootDelta_ = {};
    budget_ = kMaxTransitionsPerUpdate;
    // With no usable time step the loop is skipped, but transitions are still tried once, so a
    // trigger acts even while time stands still.
    double remaining = (dt > 0 && std::isfinite(dt)) ? dt : 0.0;
    Evaluate();
    // Each round ends at the end of the frame, at the end of a fade or at an exit time; the
    // latter two change the state or spend the transition budget, so the rounds are few.
    for (int round = 0; remaining > 0; ++round) {
        double step = remaining;
        bool atExit = false;
        // For example, with 0.1 seconds left and an exit 0.04 away, the old state plays 0.04, the
        // transition is taken and the new state plays the other 0.06. Once the budget or the round
        // limit is used up, exits no longer cut the step and the rest of the frame runs through.
        if (budget_ > 0 && round < 4 * kMaxTransitionsPerUpdate) {
            double toExit = SecondsToNextExit();
            if (toExit < step) {
                step = toExit;
                atExit = true;
            }
        }
        bool fadeEnds = false;
        if (fading_) {
            double left = std::max(0.0, fadeDuration_ - fadeElapsed_);
            if (left <= step) {
                // If the fade ends before the exit, the exit is not reached in this step and the
                // next round finds it again. Only when both fall together are both handled.
                atExit = atExit && step == left;
                step = left;
                fadeEnds = true;
            }
        }
        Advance(step);
        remaining -= step;
        // Before Evaluate, so a transition taken at this instant starts from a finished fade and
        // does not count as an interruption.
        if (fadeEnds) FinishFade();
        if (atExit) Evaluate();
    }
}

void AnimatorStateMachine::Advance(double seconds) {
    const AnimatorState& cur = controller_->states[current_.state];
    const float w0 = crossFadeWeight();
    const double from = current_.time;
    current_.time += seconds * cur.speed;
    // Only the current state fires events; a source that is fading out plays on silently.
    FireEvents(current_, from, current_.time);
    // From the next step on the start point is excluded, otherwise an event on the border of two
    // steps would fire twice.
    current_.fresh = false;
    Vector3 moved = cur.clip ? cur.clip->RootDisplacement(from, current_.time, cur.loop) : Vector3{};
    if (!fading_) {
        rootDelta_ += moved;
        return;
    }
    Vector3 sourceMoved;
    if (sourceLive_) {
        const AnimatorState& src = controller_->states[source_.state];
        const double sourceFrom = source_.time;
        source_.time += seconds * src.speed;
        if (src.clip) sourceMoved = src.clip->RootDisplacement(sourceFrom, source_.time, src.loop);
    }
    fadeElapsed_ += seconds;
    // The weight changes within the step, so the mean of its ends is used: from 0.2 to 0.4, the
    // destination contributes 0.3 of its movement and the source 0.7.
    const float w = 0.5f * (w0 + crossFadeWeight());
    rootDelta_ += sourceMoved * (1.0f - w) + moved * w;
}

void AnimatorStateMachine::FireEvents(const Playback& p, double from, double to) {
    const AnimatorState& s = controller_->states[p.state];
    if (!s.clip || s.clip->events().empty()) return;
    // The start is excluded and the end included, so adjoining steps neither miss nor repeat an
    // event. Only a fresh playback includes its start.
    auto inside = [&](double t) { return (p.fresh ? t >= from : t > from) && t <= to; };
    const auto& events = s.clip->events();
    if (!s.loop) {
        for (const AnimationEvent& e : events)
            if (inside(e.time)) Notice(AnimatorNotice::Kind::Event, p.state, &e);
        return;
    }
    const double L = s.clip->length();
    double first = std::floor(from / L), last = std::floor(to / L);
    // A very long step keeps the latest passes and drops the events of the older ones.
    if (last - first > kMaxPassesPerAdvance) first = last - kMaxPassesPerAdvance;
    // With a 2 second clip going from 1.5 to 4.25, passes 0 to 2 are tried. An event at 0.5 then
    // falls at 0.5, 2.5 and 4.5, and only 2.5 lies inside.
    for (double pass = first; pass <= last; pass += 1)
        for (const AnimationEvent& e : events)
            if (inside(pass * L + e.time)) Notice(AnimatorNotice::Kind::Event, p.state, &e);
}

void AnimatorStateMachine::Notice(AnimatorNotice::Kind kind, int state, const AnimationEvent* event) {
    // The event pointer leads into the clip, so a notice is usable only while the clip is alive.
    notices_.push_back(AnimatorNotice{kind, state, event});
}

void AnimatorStateMachine::TakeNotices(std::vector<AnimatorNotice>& out) {
    // Appends; what the caller already holds stays in front.
    out.insert(out.end(), notices_.begin(), notices_.end());
    notices_.clear();
}

// ---- pose ----

void AnimatorStateMachine::SampleState(const Playback& p, Pose& out) const {
    out.Reset(controller_->bones.size());
    const AnimatorState& s = controller_->states[p.state];
    if (!s.clip) return;
    const AnimationClip& clip = *s.clip;
    const double L = clip.length();
    double t = p.time;
    // A looping clip wraps, so a time equal to its length shows the first frame again. One that
    // does not loop holds its last frame.
    if (s.loop) {
        t = std::fmod(t, L);
        if (t < 0) t += L;
    } else {
        t = std::clamp(t, 0.0, L);
    }
    const float ft = static_cast<float>(t);
    const auto& tracks = clip.tracks();
    for (size_t i = 0; i < tracks.size(); ++i) {
        BonePose& bone = out.bones[s.trackBones[i]];
        // A track may have just one of the two curves; the other value stays as Reset left it.
        if (!tracks[i].position.empty()) bone.position = tracks[i].position.Evaluate(ft);
        if (!tracks[i].rotation.empty()) bone.rotation = tracks[i].rotation.Evaluate(ft);
    }
    if (extractRootMotion_ && clip.rootTrack() >= 0) {
        BonePose& root = out.bones[s.trackBones[clip.rootTrack()]];
        // Pins the root to its place at the clip's start in x and z, because that travel is
        // reported through the root displacement. The height stays in the pose.
        Vector3 start = clip.RootOffset(0.0f);
        root.position.x = start.x;
        root.position.z = start.z;
    }
}

void AnimatorStateMachine::SamplePose(Pose& out) {
    if (!fading_) {
        SampleState(current_, out);
        return;
    }
    if (sourceLive_) SampleState(source_, scratch_);
    else scratch_ = frozen_;
    // Comes after the source is in scratch_. When Start calls this with frozen_ as the output,
    // sampling here overwrites the frozen pose that the blend still needs.
    SampleState(current_, out);
    BlendPoses(scratch_, out, crossFadeWeight(), out);
}

}  // namespace engine

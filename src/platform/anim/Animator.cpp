/*
 * Plays a controller's state machine on the bones below this object and passes its notices to
 * state behaviours and components. Each update picks up a changed controller, binds the bones if
 * needed, advances the machine, moves the object by root motion, writes the pose and dispatches
 * the notices last. The machine, the behaviours and the bone bindings belong to one controller, so
 * SetController drops them together. EnsureMachine builds the machine on first need, so parameters
 * and states can be set before Awake.
 */
#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/data/LoadCheck.h"

#include <deque>

#include "platform/core/Log.h"

namespace engine {

FB_REGISTER_COMPONENT(Animator)

namespace {
// An animator parameter named in data (an attack's trigger) must be one of the controllers
// that drive the named thing's object or its children. Without any animator there the name
// cannot be judged and passes.
[[maybe_unused]] const bool parameterNames = (RegisterNameKind("animParameter", [](const LoadCheck& check, std::string_view name) {
    // Animators without a controller count as absent: if no animator here has one, the name
    // passes.
    bool anyController = false;
    for (const Animator* a : check.object().GetComponentsInChildren<Animator>(true)) {
        if (!a->controller) continue;
        anyController = true;
        if (a->controller->FindParameter(name) >= 0) return std::string{};
    }
    return anyController ? "no animator parameter named '" + std::string(name) + "' in the controllers here"
                         : std::string{};
}), true);
}  // namespace

void Animator::describe(TypeBuilder<Animator>& t) {
    t.field("controller", &Animator::controller)
        .field("applyRootMotion", &Animator::applyRootMotion)
        .field("speed", &Animator::speed)
        .property<std::string>("state", &Animator::stateProperty, &Animator::setStateProperty)
        .property<float>("normalizedTime", &Animator::timeProperty, &Animator::setTimeProperty)
        .op("SetTrigger", &Animator::SetTriggerOp)
        .op("ResetTrigger", &Animator::ResetTriggerOp)
        .op("Play", &Animator::PlayOp)
        .op("Rebind", &Animator::Rebind)
        .order(1000)
        .check(&Animator::CheckEvents);
}

// Collects the events of the controller's clips, notes for each whether some component has the
// operation and whether its argument fits, and reports faults only after all are known, because
// the verdict depends on whether any event is received.
void Animator::CheckEvents(const Animator& self, LoadCheck& check) {
    if (!self.controller) return;
    struct Use {
        const AnimationClip* clip;
        const AnimationEvent* event;
        bool received = false, fits = false;
    };
    std::vector<Use> uses;
    std::vector<const AnimationClip*> seen;  // each clip once, however many states play it
    for (const AnimatorState& state : self.controller->states) {
        const AnimationClip* clip = state.clip.get();
        if (!clip || std::find(seen.begin(), seen.end(), clip) != seen.end()) continue;
        seen.push_back(clip);
        for (const AnimationEvent& e : clip->events()) {
            Use u{clip, &e};
            for (const auto& c : self.gameObject().components()) {
                const OpInfo* op = c->type().FindOp(e.function);
                if (!op) continue;
                u.received = true;
                using K = AnimationEventArgument::Kind;
                // The results add up over the components, so one fitting receiver is enough. An
                // Int event also fits Float and Bool operations, while a Float event does not fit
                // Bool. An operation without an argument fits every event, and an event without an
                // argument fits every operation.
                const ArgKind a = op->arg;
                switch (e.argument.kind) {
                    case K::None: u.fits = true; break;
                    case K::Int: u.fits |= a == ArgKind::Int || a == ArgKind::Float || a == ArgKind::Bool || a == ArgKind::None; break;
                    case K::Float: u.fits |= a == ArgKind::Float || a == ArgKind::Int || a == ArgKind::None; break;
                    case K::String: u.fits |= a == ArgKind::String || a == ArgKind::None; break;
                }
            }
            uses.push_back(u);
        }
    }
    // A bare rig (a character model that the object using it dresses with its receivers, or
    // that a viewer listens to) receives none of its events; once any is received, all must be.
    if (std::none_of(uses.begin(), uses.end(), [](const Use& u) { return u.received; })) return;
    // For example, if one of three events has a receiver, the other two are faults; if none has,
    // the return above has already accepted the object.
    for (const Use& u : uses) {
        if (u.received && u.fits) continue;
        std::string where = "controller '" + self.controller->name + "', clip '" + u.clip->name() + "', event '" +
                            u.event->function + "'";
        check.Fault("controller", where + (u.received ? ": the event's argument is of a kind the operation does not take"
                                                      : ": no component of this object has the operation"));
    }
}

void Animator::WarnOnce(const std::string& key, const std::string& text) const {
    // The key alone decides whether a warning repeats; a new text under a known key is not logged.
    if (warned_.insert(key).second) LogWarning("anim", text);
}

// Returns true at once when a machine exists, otherwise builds it with its behaviours from the
// controller. It is const because the parameter getters also build on demand.
bool Animator::EnsureMachine() const {
    if (machine_) return true;
    if (!controller) {
        WarnOnce("no controller", "the animator on '" + gameObject().name + "' has no controller");
        return false;
    }
    machine_ = std::make_unique<AnimatorStateMachine>(controller);
    behaviours_.clear();
    // One slot per state, in the controller's order, so a state index from the machine also finds
    // its behaviours. A behaviour that cannot be created is warned about and left out; the others
    // still run.
    behaviours_.resize(controller->states.size());
    for (size_t s = 0; s < controller->states.size(); ++s) {
        for (const StateBehaviourDesc& desc : controller->states[s].behaviours) {
            std::string error;
            std::unique_ptr<StateBehaviour> b = CreateStateBehaviour(desc, error);
            if (b) behaviours_[s].push_back(std::move(b));
            else
                WarnOnce("behaviour " + std::to_string(s) + desc.type,
                         "controller '" + controller->name + "', state '" + controller->states[s].name + "': " + error);
        }
    }
    return true;
}

// ---- parameters ----

void Animator::SetTrigger(Name name) {
    if (EnsureMachine()) machine_->SetTrigger(name);
}
void Animator::ResetTrigger(Name name) {
    if (EnsureMachine()) machine_->ResetTrigger(name);
}
void Animator::SetBool(Name name, bool value) {
    if (EnsureMachine()) machine_->SetBool(name, value);
}
void Animator::SetFloat(Name name, float value) {
    if (EnsureMachine()) machine_->SetFloat(name, value);
}
void Animator::SetInteger(Name name, int value) {
    if (EnsureMachine()) machine_->SetInteger(name, value);
}
bool Animator::GetBool(Name name) const { return EnsureMachine() && machine_->GetBool(name); }
// Without a controller the getters return false or zero after a single warning.
float Animator::GetFloat(Name name) const { return EnsureMachine() ? machine_->GetFloat(name) : 0.0f; }
int Animator::GetInteger(Name name) const { return EnsureMachine() ? machine_->GetInteger(name) : 0; }
// Asks the controller directly, so a query neither builds a machine nor warns about a missing
// controller.
bool Animator::HasParameter(std::string_view name) const { return controller && controller->FindParameter(name) >= 0; }

// ---- states ----

std::string Animator::currentStateName() const { return machine_ ? machine_->currentStateName() : std::string(); }
// The state queries do not build a machine; until one exists they report an empty name, time 0 and
// false.
float Animator::normalizedTime() const { return machine_ ? machine_->normalizedTime() : 0.0f; }
bool Animator::IsInState(std::string_view state) const { return machine_ && machine_->currentStateName() == state; }
bool Animator::isInTransition() const { return machine_ && machine_->inTransition(); }

// The index of a state of the controller, or -1 (warned once) when it has none of that name.
int Animator::stateIndex(std::string_view state) {
    int index = controller->FindState(state);
    if (index < 0)
        WarnOnce("state " + std::string(state),
                 "controller '" + controller->name + "' has no state '" + std::string(state) + "'");
    return index;
}

// Returns false and leaves the machine's state alone when there is no controller or no state of
// that name.
bool Animator::Play(std::string_view state, float normalizedTime) {
    if (!EnsureMachine()) return false;
    int index = stateIndex(state);
    if (index < 0) return false;
    machine_->Play(index, normalizedTime);
    return true;
}

bool Animator::CrossFade(std::string_view state, float seconds) {
    if (!EnsureMachine()) return false;
    int index = stateIndex(state);
    if (index < 0) return false;
    machine_->CrossFade(index, seconds);
    return true;
}

void Animator::setStateProperty(std::string s) {
    // Uses a time set beforehand: setting normalizedTime to 0.4 and then the state starts that
    // state at 0.4. The value -1 means no time is waiting, and max turns it into 0. The time is
    // spent here, so it does not carry over to the next state set.
    if (!s.empty()) Play(s, std::max(requestedTime_, 0.0f));
    requestedTime_ = -1;
}

void Animator::setTimeProperty(float t) {
    requestedTime_ = t;
    // Also moves the current state at once, which covers a time set after the state.
    if (EnsureMachine()) machine_->Play(machine_->currentState(), t);
}

const std::vector<std::unique_ptr<StateBehaviour>>& Animator::behaviours(int state) const {
    // The result is a reference, so a missing machine or an index out of range needs an empty list
    // that outlives the call.
    static const std::vector<std::unique_ptr<StateBehaviour>> none;
    if (!machine_ || state < 0 || state >= static_cast<int>(behaviours_.size())) return none;
    return behaviours_[state];
}

void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    if (dispatching_) {
        // The notices being handled point into the current controller; switch afterwards.
        pendingController_ = std::move(c);
        // A separate flag, because a null controller is also a valid request. If handlers ask
        // several times, the last request wins.
        hasPendingController_ = true;
        return;
    }
    // Bones the next controller may not animate go back to their bind pose.
    for (BoundBone& b : bones_)
        if (Transform* t = b.transform.get()) {
            // Must happen before the bindings are cleared, since they hold the bind values. It
            // also lets the next Bind read the rest pose rather than the last animated one.
            t->SetLocalPosition(b.bindPosition);
            t->SetLocalRotation(b.bindRotation);
        }
    bones_.clear();
    // Makes the next Update bind the new controller's bones.
    bound_ = false;
    machine_.reset();
    behaviours_.clear();
    controller = std::move(c);
    if (controller) EnsureMachine();
}

// ---- bones ----

Transform* Animator::FindBone(std::string_view name) const {
    // Searches breadth first, so the match closest to this object wins: a child named "Hand" is
    // found before a grandchild of that name under an earlier child. The animator's own object is
    // not tested.
    std::deque<Transform*> open(transform().children().begin(), transform().children().end());
    while (!open.empty()) {
        Transform* t = open.front();
        open.pop_front();
        if (t->gameObject().name == name) return t;
        open.insert(open.end(), t->children().begin(), t->children().end());
    }
    return nullptr;
}

void Animator::Bind() {
    bones_.clear();
    bound_ = true;
    if (!machine_) return;
    for (const std::string& name : controller->bones) {
        BoundBone b;
        if (Transform* t = FindBone(name)) {
            b.transform.reset(t);
            // The bone's current local transform becomes its bind pose, and keys are applied
            // relative to it.
            b.bindPosition = t->localPosition();
            b.bindRotation = t->localRotation();
        } else {
            WarnOnce("bone " + name, "'" + gameObject().name + "' has no bone '" + name + "' for controller '" +
                                         controller->name + "'");
        }
        // A missing bone still gets an entry, with an empty reference, so that index i means the
        // same bone here and in the sampled pose.
        bones_.push_back(b);
    }
}

void Animator::Rebind() {
    if (!EnsureMachine()) return;
    Bind();
}

void Animator::ApplyPose() {
    machine_->SamplePose(pose_);
    for (size_t i = 0; i < bones_.size() && i < pose_.bones.size(); ++i) {
        Transform* t = bones_[i].transform.get();
        if (!t) continue;
        // Computed from the stored bind values each time, not from the current transform, so
        // offsets do not add up over frames. The bind rotation stands on the left because the key
        // is applied after it.
        t->SetLocalPosition(bones_[i].bindPosition + pose_.bones[i].position);
        t->SetLocalRotation(bones_[i].bindRotation * pose_.bones[i].rotation);
    }
}

// ---- lifecycle ----

void Animator::Awake() {
    if (controller) EnsureMachine();
}

void Animator::Start() {
    if (!EnsureMachine()) return;
    Bind();
    ApplyPose();  // the first frame already shows the entry state
}

void Animator::Update() {
    // The controller field can be assigned directly, without SetController; comparing it with the
    // machine's own controller catches that and rebuilds.
    if (machine_ && machine_->sharedController() != controller) SetController(controller);
    // An animator with neither stays silent here; EnsureMachine would warn.
    if (!machine_ && !controller) return;
    if (!EnsureMachine()) return;
    if (!bound_) Bind();
    // Passed on before the machine advances, so a change of applyRootMotion takes effect in this
    // same step.
    machine_->SetExtractRootMotion(applyRootMotion);
    // A zero or negative speed freezes the clip time instead of running it backwards, yet the
    // machine is still updated with a step of 0. At speed 2, a 0.02 s frame advances it by 0.04 s.
    machine_->Update(time().deltaTime * (speed > 0 ? speed : 0.0f));
    if (applyRootMotion) {
        Vector3 d = machine_->rootMotionDelta();
        if (d.sqrMagnitude() > 0) {
            Transform& t = transform();
            // The delta is in the object's own space: it is scaled, then turned into the parent's
            // space, where the local position lives. At scale 2, a delta of 0.1 forward moves the
            // object 0.2 in the direction it faces.
            t.SetLocalPosition(t.localPosition() + t.localRotation() * Vector3::Scale(t.localScale(), d));
        }
    }
    ApplyPose();
    // Comes last, so handlers see this frame's pose and position, and a controller they change
    // cannot disturb the steps above.
    Dispatch();
}

void Animator::Dispatch() {
    notices_.clear();
    machine_->TakeNotices(notices_);
    if (notices_.empty()) return;
    // Handlers may change the controller; keep this one (and its events) alive meanwhile.
    std::shared_ptr<const AnimatorController> running = machine_->sharedController();
    // Gives an empty list for a state index without a slot. The raw pointers stay valid through
    // the loop because SetController does not clear the behaviours while dispatching_ is set.
    auto stateBehaviours = [&](int s) -> std::vector<StateBehaviour*> {
        std::vector<StateBehaviour*> out;
        if (s >= 0 && s < static_cast<int>(behaviours_.size()))
            for (const auto& b : behaviours_[s]) out.push_back(b.get());
        return out;
    };
    dispatching_ = true;
    for (const AnimatorNotice& n : notices_) {
        switch (n.kind) {
            case AnimatorNotice::Kind::StateEnter:
                for (StateBehaviour* b : stateBehaviours(n.state)) b->OnStateEnter(*this, running->states[n.state]);
                break;
            case AnimatorNotice::Kind::StateExit:
                for (StateBehaviour* b : stateBehaviours(n.state)) b->OnStateExit(*this, running->states[n.state]);
                break;
            case AnimatorNotice::Kind::Event: SendEvent(n); break;
        }
    }
    // Must be cleared before the switch below, or SetController would only put the controller
    // aside again.
    dispatching_ = false;
    if (hasPendingController_) {
        hasPendingController_ = false;
        SetController(std::move(pendingController_));
    }
}

void Animator::SendEvent(const AnimatorNotice& n) {
    const AnimationEvent& e = *n.event;
    // The listener hears the event before the components do, whether or not any of them receives
    // it.
    if (eventListener) eventListener(e);
    OpArg arg;
    switch (e.argument.kind) {
        // Without an argument, arg keeps its default value.
        case AnimationEventArgument::Kind::None: break;
        case AnimationEventArgument::Kind::Int: arg = e.argument.intValue; break;
        case AnimationEventArgument::Kind::Float: arg = e.argument.floatValue; break;
        case AnimationEventArgument::Kind::String: arg = e.argument.stringValue; break;
    }
    int receivers = gameObject().SendMessage(e.function, arg);
    // A listener counts as a receiver, so a viewer that only listens gets no warning. The key is
    // the function name, so several clips sending the same unheard event warn once.
    if (receivers == 0 && !eventListener) {
        const AnimatorState& s = machine_->controller().states[n.state];
        WarnOnce("event " + e.function, "event '" + e.function + "' of clip '" + (s.clip ? s.clip->name() : s.name) +
                                            "' reaches no component on '" + gameObject().name + "'");
    }
}

}  // namespace engine

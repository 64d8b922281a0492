/*
 * Steps through the animation states of several rigs, with one rig active at a time. Keys and
 * operations only move the rig or state index; Show then wraps the index, activates the rig, plays
 * the state and clears the event list. Clip events come in through listeners set in Start, and
 * Refresh writes them and the playing time to the labels every frame. Start fills homes_ before
 * its first Show, which indexes that list by rig.
 */
#include "examples/AnimationViewer.h"

#include <cstdio>

#include "platform/input/Input.h"
#include "platform/ui/Text.h"

namespace engine {

FB_REGISTER_COMPONENT(AnimationViewer)

void AnimationViewer::describe(TypeBuilder<AnimationViewer>& t) {
    t.field("rigs", &AnimationViewer::rigs)
        .field("title", &AnimationViewer::title)
        .field("events", &AnimationViewer::events)
        .field("rig", &AnimationViewer::rig)
        .field("state", &AnimationViewer::state)
        .op("NextState", &AnimationViewer::NextState)
        .op("PreviousState", &AnimationViewer::PreviousState)
        .op("NextRig", &AnimationViewer::NextRig)
        .op("PreviousRig", &AnimationViewer::PreviousRig)
        .op("Replay", &AnimationViewer::Replay)
        .op("TogglePause", &AnimationViewer::TogglePause)
        .op("ToggleSlow", &AnimationViewer::ToggleSlow);
}

// Null for an empty list as well as for an unset reference, so callers test the result.
Animator* AnimationViewer::Current() const {
    if (rigs.empty()) return nullptr;
    return rigs[static_cast<size_t>(rig) % rigs.size()].get();
}

void AnimationViewer::Start() {
    for (const Ref<Animator>& r : rigs) {
        // An unset rig still gets an entry, which keeps the indexes of homes_ equal to those of
        // rigs.
        homes_.push_back(r ? r->transform().localPosition() : Vector3{});
        if (Animator* a = r.get()) {
            // The viewer is the only listener: the rig has no fighting logic to receive events.
            a->eventListener = [this](const AnimationEvent& e) {
                char line[96];
                Animator* cur = Current();
                std::snprintf(line, sizeof line, "%.2f  %s%s%s", cur ? cur->normalizedTime() : 0.0f, e.function.c_str(),
                              e.argument.kind == AnimationEventArgument::Kind::String ? " " : "",
                              e.argument.stringValue.c_str());
                heard_.push_back(line);
                // The six latest events stay; the oldest leaves first.
                if (heard_.size() > 6) heard_.pop_front();
            };
        }
    }
    Show();
}

void AnimationViewer::Show() {
    if (rigs.empty()) return;
    // The remainder of a negative number is negative in C++, hence the added size: with 3 rigs, -1
    // gives -1, then 2, and 3 gives 0.
    rig = ((rig % static_cast<int>(rigs.size())) + static_cast<int>(rigs.size())) % static_cast<int>(rigs.size());
    for (size_t i = 0; i < rigs.size(); ++i)
        if (Animator* a = rigs[i].get()) a->gameObject().SetActive(static_cast<int>(i) == rig);
    Animator* a = Current();
    if (!a || !a->controller) return;
    const int count = static_cast<int>(a->controller->states.size());
    state = ((state % count) + count) % count;
    a->transform().SetLocalPosition(homes_[rig]);  // root motion of the last clip starts over
    // Pause and slow motion carry over to the newly shown state, and pause wins when both are on.
    a->speed = paused_ ? 0.0f : (slow_ ? 0.25f : 1.0f);
    a->Play(a->controller->states[state].name);
    heard_.clear();
    Refresh();
}

// The index may step out of range here; Show brings it back before it is used.
void AnimationViewer::NextState() { ++state, Show(); }
void AnimationViewer::PreviousState() { --state, Show(); }
// The state starts again at the first, since an index chosen for one rig means nothing in
// another's controller.
void AnimationViewer::NextRig() { ++rig, state = 0, Show(); }
void AnimationViewer::PreviousRig() { --rig, state = 0, Show(); }
void AnimationViewer::Replay() { Show(); }
void AnimationViewer::TogglePause() {
    paused_ = !paused_;
    // Only the visible rig is changed; the others take their speed from the same flags when Show
    // activates them.
    if (Animator* a = Current()) a->speed = paused_ ? 0.0f : (slow_ ? 0.25f : 1.0f);
}
void AnimationViewer::ToggleSlow() {
    slow_ = !slow_;
    if (Animator* a = Current()) a->speed = paused_ ? 0.0f : (slow_ ? 0.25f : 1.0f);
}

void AnimationViewer::Update() {
    if (const Input* in = world().GetSubsystem<Input>()) {
        if (in->GetKeyDown(KeyCode::RightArrow) || in->GetKeyDown(KeyCode::Space)) NextState();
        if (in->GetKeyDown(KeyCode::LeftArrow)) PreviousState();
        if (in->GetKeyDown(KeyCode::UpArrow)) PreviousRig();
        if (in->GetKeyDown(KeyCode::DownArrow)) NextRig();
        if (in->GetKeyDown(KeyCode::R)) Replay();
        if (in->GetKeyDown(KeyCode::P)) TogglePause();
        if (in->GetKeyDown(KeyCode::S)) ToggleSlow();
    }
    Refresh();
}

void AnimationViewer::Refresh() {
    Animator* a = Current();
    if (Text* t = title.get()) {
        if (!a || !a->controller) {
            t->text = "no rig";
        } else {
            char line[200];
            const AnimatorState& s = a->controller->states[state];
            // The chosen state and the playing one are printed apart because the controller may
            // have moved on by itself. The position counts from 1, so index 0 of 5 reads (1/5).
            std::snprintf(line, sizeof line, "%s  -  %s  (%d/%d)\nplaying %s  %.2f%s%s", a->gameObject().name.c_str(),
                          s.name.c_str(), state + 1, static_cast<int>(a->controller->states.size()),
                          a->currentStateName().c_str(), a->normalizedTime(), paused_ ? "  paused" : "",
                          slow_ ? "  slow" : "");
            t->text = line;
        }
    }
    if (Text* t = events.get()) {
        std::string s;
        for (const std::string& line : heard_) s += line + "\n";
        t->text = s;
    }
}

}  // namespace engine

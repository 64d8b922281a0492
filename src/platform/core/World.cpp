/*
 * Keeps a running scene alive from creation to teardown and drives it frame by frame. Creating an
 * object puts it in the owned list and the hierarchy, waking it calls Awake and OnEnable and
 * queues Start, and running the start queue is what enters a component in the sorted phase lists
 * that Step walks. Callbacks may create, stop or destroy things while a list is being walked, so
 * removals are first recorded as flags, nulls or queue entries and carried out later. Routines,
 * delayed calls and the Component methods at the end share one Scheduler, whose entries are found
 * again by id after game code has run.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/Log.h"
#include "platform/data/SceneLoader.h"
#include "platform/store/Prefs.h"

namespace engine {

// ---- subsystem registry ----------------------------------------------------------------------

namespace {
// One registered factory; the World constructor calls the factories in ascending order.
struct SubsystemEntry {
    const char* name;
    int order;
    SubsystemFactory factory;
};
// A function-local static is built on first use, so registering works even from another source
// file's static initialisers, whose order relative to this file is not fixed.
std::vector<SubsystemEntry>& subsystemRegistry() {
    static std::vector<SubsystemEntry> entries;
    return entries;
}
}  // namespace

// The list is sorted again after each registration, and the stable sort keeps equal orders in
// registration order: orders 10, 5, 10 become 5, first 10, second 10. A World reads the list only
// in its constructor, so a later registration reaches only Worlds built afterwards.
void RegisterSubsystem(const char* name, int order, SubsystemFactory factory) {
    auto& r = subsystemRegistry();
    r.push_back({name, order, factory});
    std::stable_sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
}

// ---- scheduler: phase lists, start queue, delayed calls, routines, delayed destroys ------------

namespace {
// The values index Scheduler::phase and phaseDirty, so they must stay 0 to 2.
enum Phase { kFixed = 0, kUpdate = 1, kLate = 2 };
}  // namespace

// The queues and lists behind the frame. Its heap address stays fixed for the World's life, which
// matters because each started routine holds a pointer to clock.
struct World::Scheduler {
    struct Invocation {
        Ref<Component> target;
        const OpInfo* op;  // resolved when the call was asked for
        double due;
        float repeat;  // <= 0: once
        // Identifies the call while the vector moves, and breaks ties between calls due at the
        // same time: the one asked for first runs first.
        unsigned long long seq;
        bool cancelled = false;
    };
    struct RunningRoutine {
        unsigned long long id;
        Ref<Component> owner;
        // Compared for identity and not dereferenced; owner is the reference that tells whether
        // the component is still there.
        Component* ownerRaw;
        std::string name;
        Routine::Handle handle;
        // Marks the routine for removal; reap frees it once it is not executing.
        bool stopped = false;
        // True while the routine's body is on the call stack. Destroying a coroutine frame that is
        // executing is undefined behaviour, so reap leaves such entries alone.
        bool running = false;
    };
    // One of the two references is set, depending on what Destroy was given. If the target dies
    // earlier, the entry has nothing left to act on when it falls due.
    struct DelayedDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        double due;
    };

    // Raw pointers, indexed by Phase. They do not dangle because both destruction paths call
    // remove before the component is freed.
    std::vector<Component*> phase[3];
    bool phaseDirty[3] = {false, false, false};
    std::vector<Ref<Component>> startQueue;
    std::vector<Invocation> invokes;
    std::vector<RunningRoutine> routines;
    std::vector<DelayedDestroy> delayedDestroys;
    std::vector<Ref<Object>> destroyQueue;
    RoutineClock clock;
    unsigned long long nextInvokeSeq = 0;
    unsigned long long nextRoutineId = 0;

    // Phase order: the type's execution order, then creation order. Lists hold no nulls here:
    // callers compact first.
    static bool before(const Component* a, const Component* b) {
        // A lower execution order comes first whatever the age: order 0 created second runs before
        // order 10 created first. Sequences are unique, so two components never compare equal.
        int oa = a->type().executionOrder, ob = b->type().executionOrder;
        return oa != ob ? oa < ob : a->sequence_ < b->sequence_;
    }
    // Called from runStarts, between phases. Inserting during runPhase would shift entries under
    // its index.
    void insertSorted(int p, Component* c) {
        compact(p);
        auto& list = phase[p];
        list.insert(std::upper_bound(list.begin(), list.end(), c, before), c);
    }
    // Entries are nulled instead of erased because a component can be removed while runPhase walks
    // the same list; erasing would shift the next component into the current slot and skip it.
    void remove(Component* c) {
        for (int p = 0; p < 3; ++p)
            for (auto& e : phase[p])
                if (e == c) {
                    e = nullptr;
                    phaseDirty[p] = true;
                }
    }
    void compact(int p) {
        if (!phaseDirty[p]) return;
        std::erase(phase[p], nullptr);
        phaseDirty[p] = false;
    }

    // A null name matches every routine of the owner. This only sets flags, so callers follow it
    // with reap to free the frames.
    void stopRoutinesOf(const Component* owner, const std::string* name) {
        for (auto& r : routines)
            if (r.ownerRaw == owner && !r.stopped && (!name || r.name == *name)) r.stopped = true;
    }
    // Frees the frames of stopped or finished routines that are not executing.
    void reap() {
        std::erase_if(routines, [](RunningRoutine& r) {
            // A routine that stops itself gets here while still running; its entry stays until the
            // code that resumed it clears the flag and reaps again.
            if (r.running) return false;
            if (r.stopped || r.handle.done()) {
                r.handle.destroy();
                return true;
            }
            return false;
        });
    }
    // Cuts a dying component's routines and delayed calls. Calls are only marked, since this can
    // happen inside Step's loop over them, and Step erases them afterwards.
    void dropOwner(const Component* owner) {
        for (auto& r : routines)
            if (r.ownerRaw == owner) r.stopped = true;
        for (auto& i : invokes)
            if (i.target.get() == owner) i.cancelled = true;
        reap();
    }

    void tickRoutines(bool afterFixedStep) {
        size_t n = routines.size();
        // The second bound matters because a routine may stop others, and the reap that follows
        // shrinks the vector during this pass.
        for (size_t i = 0; i < n && i < routines.size(); ++i) {
            RunningRoutine& r = routines[i];
            if (r.stopped || r.running || !r.owner) continue;
            r.running = true;
            // Handle and id are copied out because the reference r may dangle as soon as the
            // routine runs and starts another one.
            Routine::Handle h = r.handle;
            unsigned long long id = r.id;
            bool finished = Routine::Tick(h, afterFixedStep);
            // The vector may have grown while the routine ran: find it again.
            for (auto& rr : routines)
                if (rr.id == id) {
                    rr.running = false;
                    if (finished) rr.stopped = true;
                    break;
                }
        }
        reap();
    }
};

// ---- construction ----------------------------------------------------------------------------

World::World() : sched_(std::make_unique<Scheduler>()), sceneSource_(MakeJsonSceneSource()) {
    // Routines read the time through this pointer into the World itself, which is one reason a
    // World cannot be copied.
    sched_->clock.time = &time;
    for (const SubsystemEntry& e : subsystemRegistry()) {
        // Each subsystem is indexed before the next factory runs, so a factory can look up
        // subsystems of lower order through GetSubsystem.
        std::unique_ptr<Subsystem> s = e.factory(*this);
        Subsystem* raw = s.get();
        subsystems_.push_back(std::move(s));
        subsystemIndex_.emplace_back(typeid(*raw), raw);
    }
}

World::~World() {
    // Tear down the scene with the usual callbacks, then the subsystems.
    unloadScene(true);
    // After the teardown nothing is executing any more, so the running flags are cleared to let
    // reap free whatever frames remain.
    for (auto& r : sched_->routines) r.running = false, r.stopped = true;
    sched_->reap();
    // The index holds raw pointers, so it goes before the subsystems. They are then destroyed last
    // to first, so that one built later can still use an earlier one while it shuts down.
    subsystemIndex_.clear();
    while (!subsystems_.empty()) subsystems_.pop_back();
}

// The subsystem must not be null, because its dynamic type is read for the index. It joins at the
// end, after the registered ones, and gets its per-frame calls in that position.
void World::AddSubsystem(std::unique_ptr<Subsystem> s) {
    Subsystem* raw = s.get();
    subsystems_.push_back(std::move(s));
    subsystemIndex_.emplace_back(typeid(*raw), raw);
}

// An attached store wins; otherwise a private one is created on first use and kept for later
// calls.
Prefs& World::prefs() {
    if (prefs_) return *prefs_;
    if (!ownPrefs_) ownPrefs_ = std::make_unique<Prefs>();
    return *ownPrefs_;
}

// The World does not own the attached store, so it must outlive its use here. Passing null goes
// back to the private one.
void World::SetPrefs(Prefs* prefs) { prefs_ = prefs; }

// ---- objects ---------------------------------------------------------------------------------

GameObject* World::CreateAsleep(std::string name, Transform* parent) {
    auto go = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* raw = go.get();
    // Numbers only grow and objects are appended, so objects_ stays sorted by sequence.
    // destroyNow's binary search and the order of the tag lists rely on that.
    raw->sequence_ = ++nextSequence_;
    objects_.push_back(std::move(go));
    ++hierarchyVersion_;
    raw->adopt(std::make_unique<Transform>());
    // The object starts as a root even when it has a parent, because setParent expects to find a
    // parentless child in roots_ and takes it out again.
    roots_.push_back(raw);
    if (parent) setParent(*raw->transform_, parent);
    return raw;
}

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    GameObject* go = CreateAsleep(std::move(name), parent);
    Wake(*go);
    return go;
}

// Works from the parent down, since a child's active state is computed from its parent's. An
// inactive object is still marked woken, so a later activation or an added component is handled at
// once.
void World::Wake(GameObject& root) {
    if (root.woken_) return;
    // Set before any callback: a component added by an Awake is then activated directly by
    // registerComponent, and a nested Wake of the same object does nothing.
    root.woken_ = true;
    Transform* p = root.transform_->parent();
    root.activeInHierarchy_ = root.activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    if (root.activeInHierarchy_) {
        // Iterates over a copy because Awake may add components and reallocate the original
        // vector. The state is checked again for each one, as an earlier callback may have
        // switched the object off.
        std::vector<Component*> comps;
        for (auto& c : root.components_) comps.push_back(c.get());
        for (Component* c : comps)
            if (!c->destroyed_ && root.activeInHierarchy_) activateComponent(*c);
    }
    std::vector<Transform*> kids = root.transform_->children();
    for (Transform* k : kids) Wake(k->gameObject());
}

// Objects and components draw from the same counter. On an object still asleep the component just
// waits for Wake.
void World::registerComponent(Component& c) {
    c.sequence_ = ++nextSequence_;
    GameObject& go = *c.gameObject_;
    if (go.woken_ && go.activeInHierarchy_) activateComponent(c);
}

void World::activateComponent(Component& c) {
    if (c.destroyed_) return;
    // Awake runs once, even for a disabled component, as long as its object is active. The flag
    // goes up first so that a nested activation does not call it again.
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    // Everything is tested again because Awake may have disabled the component or deactivated its
    // object. enabledCalled_ keeps OnEnable and OnDisable in strict pairs.
    if (c.enabled_ && !c.enabledCalled_ && !c.destroyed_ && c.gameObject_->activeInHierarchy_) {
        c.enabledCalled_ = true;
        c.OnEnable();
        if (!c.started_) queueStart(c);
    }
}

// With stopRoutines false the routines go on, in line with StartCoroutine, which accepts a
// disabled component on an active object.
void World::deactivateComponent(Component& c, bool stopRoutines) {
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
    if (stopRoutines) {
        sched_->stopRoutinesOf(&c, nullptr);
        sched_->reap();
    }
}

void World::activationChanged(GameObject& go, bool nowActive) {
    std::vector<Component*> comps;
    for (auto& c : go.components_) comps.push_back(c.get());
    for (Component* c : comps) {
        if (c->destroyed_) continue;
        if (nowActive)
            activateComponent(*c);
        else
            deactivateComponent(*c, true);
    }
}

// The flag keeps a component that is switched off and on again before its Start from being queued
// twice.
void World::queueStart(Component& c) {
    if (c.inStartQueue_) return;
    c.inStartQueue_ = true;
    sched_->startQueue.emplace_back(&c);
}

void World::runStarts() {
    // Starts may create components that need starting too: loop until the queue is empty.
    while (!sched_->startQueue.empty()) {
        std::vector<Ref<Component>> batch;
        // Swapping empties the queue before any Start runs, so components queued by these
        // callbacks go into a fresh vector and not the one being iterated.
        batch.swap(sched_->startQueue);
        for (const Ref<Component>& r : batch) {
            Component* c = r.get();
            if (!c) continue;
            // Cleared before the checks: a component that is inactive now drops out with started_
            // still false, and its next OnEnable queues it again.
            c->inStartQueue_ = false;
            if (c->started_ || c->destroyed_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            c->Start();
            if (c->destroyed_) continue;
            const TypeInfo& type = c->type();
            // Joining the lists only after Start guarantees that no update callback comes before
            // it. The component stays listed when disabled later; runPhase skips it then.
            if (type.runsFixedUpdate) sched_->insertSorted(kFixed, c);
            if (type.runsUpdate) sched_->insertSorted(kUpdate, c);
            if (type.runsLateUpdate) sched_->insertSorted(kLate, c);
        }
    }
}

template <class F>
void World::runPhase(int p, F&& call) {
    auto& list = sched_->phase[p];
    // The list only changes at phase boundaries (starts) and by removals, which null entries.
    for (size_t i = 0; i < list.size(); ++i) {
        // A null is a component removed earlier in this pass. The active test is made at the
        // moment of the call, so a component disabled by a previous one does not run.
        Component* c = list[i];
        if (!c || !c->isActiveAndEnabled()) continue;
        call(*c);
    }
    // The nulls are dropped only now, when no index into the list is in use.
    sched_->compact(p);
}

// Detaches the child from its old parent or from the roots, then appends it last among its new
// siblings.
void World::setParent(Transform& child, Transform* parent) {
    Transform* old = child.parent_;
    if (old)
        std::erase(old->children_, &child);
    else
        std::erase(roots_, child.gameObject_);
    child.parent_ = parent;
    child.invalidateWorldAlways();
    ++hierarchyVersion_;
    if (parent)
        parent->children_.push_back(&child);
    else
        roots_.push_back(child.gameObject_);
    GameObject& go = *child.gameObject_;
    // An object still asleep gets its active state from Wake instead. For a new root the missing
    // parent counts as active, so only its own setting decides.
    if (go.woken_) go.recomputeActive(parent ? parent->gameObject().activeInHierarchy_ : true);
}

// For "A/B/C" the roots are matched against "A" and the rest, "B/C", is looked up below each
// match. Names may repeat: if one root "A" lacks the rest or its match is inactive, the next "A"
// is tried.
GameObject* World::Find(std::string_view path, bool includeInactive) const {
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* r : roots_) {
        if (r->name != first || r->destroyRequested_) continue;
        GameObject* found = r;
        if (slash != std::string_view::npos) {
            Transform* t = r->transform_->Find(path.substr(slash + 1));
            found = t ? &t->gameObject() : nullptr;
        }
        if (found && (includeInactive || found->activeInHierarchy_)) return found;
    }
    return nullptr;
}

std::string World::PathOf(const GameObject& object) {
    std::string path = object.name;
    // Walks upwards and prepends: C under B under A grows from "C" to "B/C" to "A/B/C".
    for (const Transform* p = object.transform().parent(); p; p = p->parent())
        path = p->gameObject().name + "/" + path;
    return path;
}

// Several scripts search by tag every frame; among thousands of objects only a handful are
// tagged, so the searches walk the world's list of those (in creation order, as a walk of
// every object would meet them). "Untagged" is not listed: a search for it walks everything.
GameObject* World::FindWithTag(std::string_view tag) const {
    // The lists keep objects that are inactive or waiting for destruction, so both are filtered
    // out here.
    auto found = [&](const GameObject* o) { return o->activeInHierarchy_ && !o->destroyRequested_ && o->tag == tag; };
    if (tag == ObjectTag::kUntagged) {
        for (const auto& o : objects_)
            if (found(o.get())) return o.get();
        return nullptr;
    }
    auto list = tagged_.find(tag);
    if (list == tagged_.end()) return nullptr;
    for (GameObject* o : list->second)
        if (found(o)) return o;
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    auto found = [&](const GameObject* o) { return o->activeInHierarchy_ && !o->destroyRequested_ && o->tag == tag; };
    std::vector<GameObject*> out;
    if (tag == ObjectTag::kUntagged) {
        for (const auto& o : objects_)
            if (found(o.get())) out.push_back(o.get());
        return out;
    }
    auto list = tagged_.find(tag);
    if (list == tagged_.end()) return out;
    for (GameObject* o : list->second)
        if (found(o)) out.push_back(o);
    return out;
}

// Must run while go.tag still holds the old value, which is the key of the list. An emptied list
// is removed from the map.
void World::untag(GameObject& go) {
    if (go.tag == ObjectTag::kUntagged) return;
    auto list = tagged_.find(go.tag.str());
    if (list == tagged_.end()) return;
    std::erase(list->second, &go);
    if (list->second.empty()) tagged_.erase(list);
}

void ObjectTag::set(std::string value) {
    // Returning on an equal value also prevents a second entry in the same list.
    if (value == value_) return;
    World& world = owner_->world();
    world.untag(*owner_);
    value_ = std::move(value);
    if (value_ == kUntagged) return;
    std::vector<GameObject*>& list = world.tagged_[value_];
    const unsigned long long seq = owner_->sequence_;
    // Keeps creation order whatever the order of tagging: with sequences 3 and 9 listed, tagging
    // object 5 puts it between them.
    auto at = std::lower_bound(list.begin(), list.end(), seq,
                               [](const GameObject* o, unsigned long long s) { return o->sequence_ < s; });
    list.insert(at, owner_);
}

// unloadScene looks at the flag on roots only, so it is set on whichever object is the root at the
// time of the call.
void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Only roots survive on their own; a child goes with its root.
    object->transform().root().gameObject().dontDestroyOnLoad_ = true;
}

// ---- destruction -----------------------------------------------------------------------------

void World::Destroy(Object* target, float delaySeconds) {
    if (!target) return;
    if (dynamic_cast<Transform*>(target)) {
        LogWarning("core", "Destroy: a transform cannot be destroyed; destroy its game object instead");
        return;
    }
    // The due time is in game time, so a time scale of 0 holds the destroy back too.
    if (delaySeconds > 0) {
        Scheduler::DelayedDestroy d;
        if (auto* go = dynamic_cast<GameObject*>(target))
            d.object.reset(go);
        else if (auto* c = dynamic_cast<Component*>(target))
            d.component.reset(c);
        d.due = gameTime_ + delaySeconds;
        sched_->delayedDestroys.push_back(std::move(d));
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        if (go->destroyRequested_) return;
        // Hides the object from searches right away, although it lives until the queue is
        // processed. A repeated request stops at the test above.
        go->destroyRequested_ = true;
    }
    sched_->destroyQueue.emplace_back(target);
}

// Runs the callbacks and cuts the scheduler's links, but does not free the component;
// processDestroyQueue erases it from its owner afterwards.
void World::destroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
    // Set before OnDestroy so that nothing triggered by the callback can activate or destroy this
    // component again. OnDestroy is called only if Awake was.
    c.destroyed_ = true;
    if (c.awoken_) c.OnDestroy();
    sched_->remove(&c);
    sched_->dropOwner(&c);
    c.MarkDead();
}

void World::destroyNow(GameObject& go) {
    // Children first so that a parent's OnDestroy still sees a consistent (empty) hierarchy.
    std::vector<Transform*> kids = go.transform_->children();
    for (Transform* k : kids) destroyNow(k->gameObject());
    go.destroyRequested_ = true;
    std::vector<Component*> comps;
    for (auto& c : go.components_) comps.push_back(c.get());
    // A separate pass first, so that each OnDisable runs before any OnDestroy of the same object
    // and can still use its sibling components.
    for (Component* c : comps)
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
    for (Component* c : comps) {
        if (c->destroyed_) continue;
        c->destroyed_ = true;
        if (c->awoken_) c->OnDestroy();
        sched_->remove(c);
        sched_->dropOwner(c);
        c->MarkDead();
    }
    go.MarkDead();
    ++hierarchyVersion_;
    Transform* parent = go.transform_->parent_;
    if (parent)
        std::erase(parent->children_, go.transform_);
    else
        std::erase(roots_, &go);
    go.transform_->parent_ = nullptr;
    for (Transform* k : go.transform_->children_) {
        k->parent_ = nullptr;
        k->invalidateWorldAlways();
    }
    go.transform_->children_.clear();
    // Has to come before the object is freed, since the tag list holds a raw pointer to it.
    untag(go);
    // The list is in creation order (made at its end, taken out in place), so the object is
    // found by its sequence rather than by a walk of every object.
    auto it = std::lower_bound(objects_.begin(), objects_.end(), go.sequence_,
                               [](const auto& p, unsigned long long seq) { return p->sequence_ < seq; });
    if (it == objects_.end() || it->get() != &go)
        it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& p) { return p.get() == &go; });
    // This frees the object and its components; go must not be touched after it.
    if (it != objects_.end()) objects_.erase(it);
}

void World::processDestroyQueue() {
    // Delayed destroys that are due join the queue.
    auto& dd = sched_->delayedDestroys;
    for (auto it = dd.begin(); it != dd.end();) {
        // The small tolerance keeps rounding in the summed game time from pushing a destroy into
        // the next frame.
        if (it->due <= gameTime_ + 1e-9) {
            // Without a delay, Destroy appends to destroyQueue and not to the list being walked,
            // so the iterator stays valid.
            if (GameObject* g = it->object.get()) Destroy(g);
            if (Component* c = it->component.get()) Destroy(c);
            it = dd.erase(it);
        } else {
            ++it;
        }
    }
    // OnDestroy callbacks may ask for more destruction: loop until nothing is left.
    while (!sched_->destroyQueue.empty()) {
        std::vector<Ref<Object>> batch;
        batch.swap(sched_->destroyQueue);
        for (const Ref<Object>& r : batch) {
            // Null when the target died earlier in the batch, for instance as a child of a
            // destroyed object or through a repeated request for the same component.
            Object* o = r.get();
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                destroyNow(*go);
            else if (auto* c = dynamic_cast<Component*>(o)) {
                GameObject& owner = c->gameObject();
                destroyComponentNow(*c);
                auto& list = owner.components_;
                // Searched after the callbacks, because OnDestroy may have changed the owner's
                // component list. The erase is what frees the component.
                auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
                if (it != list.end()) list.erase(it);
            }
        }
    }
}

// ---- scenes ----------------------------------------------------------------------------------

void World::SetSceneSource(std::unique_ptr<SceneSource> source) { sceneSource_ = std::move(source); }

// Only records the name; the switch is made at the end of Step. The name is checked now, so a bad
// one leaves an earlier valid request in place.
void World::LoadScene(const std::string& name) {
    if (unloading_) {
        LogWarning("scene", "LoadScene('" + LogText(name) + "') while the scene '" + sceneName_ +
                                "' is being unloaded: ignored");
        return;
    }
    if (!sceneSource_ || !sceneSource_->Exists(name)) {
        LogWarning("scene", "no scene named '" + LogText(name) + "'; the running scene stays");
        return;
    }
    pendingScene_ = name;
    hasPendingScene_ = true;
}

void World::unloadScene(bool everything) {
    unloading_ = true;
    // Subsystems hear of the unloading while the old objects still exist.
    for (auto& s : subsystems_) s->SceneUnloading(*this);
    // OnDestroy may create objects (a coin dropped by a dying enemy): they belong to the old
    // scene too, so destroy again until only the survivors are left.
    constexpr int kMaxRounds = 64;
    // Rounds 0 to 63 destroy with callbacks; if roots are still left in round 64, the forced
    // branch ends the loop.
    for (int round = 0;; ++round) {
        // Collected into a copy because destruction edits roots_. Roots are enough, as their
        // children go with them.
        std::vector<GameObject*> doomed;
        for (GameObject* r : roots_)
            if (everything || !r->dontDestroyOnLoad_) doomed.push_back(r);
        if (doomed.empty()) break;
        if (round == kMaxRounds) {
            // Each round's OnDestroy made new objects: a loop in the game's code. Tear the rest
            // down without callbacks rather than spin or carry them into the next scene.
            LogError("scene", "objects keep creating objects while the scene '" + sceneName_ +
                                  "' is unloaded; the rest are removed without OnDestroy");
            for (GameObject* g : doomed) {
                for (const auto& o : objects_)
                    if (&o->transform().root() == &g->transform())
                        for (auto& c : o->components_) c->awoken_ = c->enabledCalled_ = false;
                destroyNow(*g);
            }
            break;
        }
        for (GameObject* g : doomed) Destroy(g);
        // Delayed destroys and calls of the old scene's objects die with them.
        processDestroyQueue();
    }
    unloading_ = false;
}

bool World::LoadSceneNow(const std::string& name) {
    if (busy()) {
        // Tearing the scene down under the caller's feet (an Update, a callback of the load)
        // would destroy the objects that are running.
        LogWarning("scene", "LoadSceneNow('" + name + "') during a frame or a scene switch: refused; the scene switches at the end of the frame (use LoadScene)");
        LoadScene(name);
        return false;
    }
    // Checked before anything is torn down, so an unknown name leaves the running scene untouched.
    if (!sceneSource_ || !sceneSource_->Exists(name)) {
        LogWarning("scene", "no scene named '" + LogText(name) + "'");
        return false;
    }
    // Covers unloading and loading, so callbacks from either find the World busy and cannot start
    // a nested switch or frame.
    switching_ = true;
    unloadScene(false);
    // Changed only after the unloading, so OnDestroy callbacks and the log lines there still see
    // the old scene's name.
    sceneName_ = name;
    bool ok = sceneSource_->Load(*this, name);
    // Subsystems are told even if Load failed, because the old scene is gone either way.
    for (auto& s : subsystems_) s->SceneLoaded(*this);
    switching_ = false;
    return ok;
}

// ---- the frame -------------------------------------------------------------------------------

void World::Step(float unscaledSeconds, double realtime) {
    if (busy()) {
        LogError("core", "World::Step called from inside a frame or a scene switch: ignored");
        return;
    }
    stepping_ = true;
    unscaledSeconds = std::max(0.0f, unscaledSeconds);
    time.frameCount++;
    time.unscaledDeltaTime = unscaledSeconds;
    time.unscaledTime += unscaledSeconds;
    time.realtimeSinceStartup = realtime >= 0 ? realtime : time.realtimeSinceStartup + unscaledSeconds;
    // Only game time is capped and scaled. With a maximumDeltaTime of 0.1 and a timeScale of 0.5,
    // a frame of 0.4 s moves game time by 0.05 s and unscaledTime by 0.4 s. A negative scale
    // counts as 0.
    double scaled = static_cast<double>(std::min(unscaledSeconds, time.maximumDeltaTime)) *
                    std::max(0.0f, time.timeScale);

    for (auto& s : subsystems_) s->BeginFrame(*this);

    // 2. fixed steps up to the new game time
    gameTime_ += scaled;
    const double fixed = time.fixedDeltaTime;
    // Leftover time carries over: with steps of 0.02 and game time at 0.05, steps end at 0.02 and
    // 0.04 and 0.01 remains for the next frame. The tolerance absorbs rounding, and a step length
    // of 0 or less runs no steps instead of looping forever.
    while (fixed > 0 && fixedTime_ + fixed <= gameTime_ + 1e-7) {
        fixedTime_ += fixed;
        time.inFixedTimeStep = true;
        // During a fixed step, time and deltaTime show the step's values; they return to the
        // frame's values after the loop.
        time.time = static_cast<float>(fixedTime_);
        time.fixedTime = static_cast<float>(fixedTime_);
        time.deltaTime = time.fixedDeltaTime;
        runStarts();
        runPhase(kFixed, [](Component& c) { c.FixedUpdate(); });
        for (auto& s : subsystems_) s->FixedStep(*this);
        // Counted before the tick, so the routines resumed here see the step that has just been
        // made.
        sched_->clock.fixedSteps++;
        sched_->tickRoutines(true);
        time.inFixedTimeStep = false;
    }

    // 3. Update
    time.time = static_cast<float>(gameTime_);
    time.deltaTime = static_cast<float>(scaled);
    runStarts();
    runPhase(kUpdate, [](Component& c) { c.Update(); });

    // 4. delayed calls, then routines
    {
        auto& inv = sched_->invokes;
        std::vector<size_t> due;
        for (size_t i = 0; i < inv.size(); ++i)
            if (!inv[i].cancelled && inv[i].due <= gameTime_ + 1e-9) due.push_back(i);
        std::stable_sort(due.begin(), due.end(), [&](size_t a, size_t b) {
            return inv[a].due != inv[b].due ? inv[a].due < inv[b].due : inv[a].seq < inv[b].seq;
        });
        // Calls are remembered by sequence number because the operations may ask for new calls,
        // which can reallocate the vector and invalidate indices and iterators. Calls added
        // meanwhile wait for the next frame.
        std::vector<unsigned long long> seqs;
        for (size_t i : due) seqs.push_back(inv[i].seq);
        for (unsigned long long seq : seqs) {
            auto it = std::find_if(inv.begin(), inv.end(), [&](const auto& x) { return x.seq == seq; });
            if (it == inv.end() || it->cancelled) continue;
            Component* target = it->target.get();
            const OpInfo* op = it->op;
            // Rescheduled or retired before the call, so the operation can cancel its own
            // repetition. A repeating call runs at most once a frame: due at 1.0 with a period of
            // 0.1 and game time at 1.25, it runs now, moves to 1.1 and is due again next frame.
            if (it->repeat > 0)
                it->due += it->repeat;
            else
                it->cancelled = true;
            if (target) CallOperation(target, *op, {});
        }
        // Erased only after the loop, which also clears calls whose target is gone.
        std::erase_if(inv, [](const auto& x) { return x.cancelled || !x.target; });
    }
    sched_->tickRoutines(false);

    // 5. LateUpdate
    runStarts();
    // Thanks to the start pass just before, a component created during Update gets Start and
    // LateUpdate in this same frame, but its first Update in the next one.
    runPhase(kLate, [](Component& c) { c.LateUpdate(); });

    // 6. render, audio
    for (auto& s : subsystems_) s->EndFrame(*this);

    // 7. end of frame
    processDestroyQueue();
    // Must be cleared before the switch below, or LoadSceneNow would find the World busy and
    // refuse.
    stepping_ = false;
    if (hasPendingScene_) {
        // Cleared before loading, so a request made by the new scene's own callbacks is kept and
        // served at the end of the next Step.
        hasPendingScene_ = false;
        std::string next = std::move(pendingScene_);
        LoadSceneNow(next);
    }
}

// ---- component services that need the scheduler ---------------------------------------------

void Component::Invoke(Name op, float delaySeconds) { InvokeRepeating(op, delaySeconds, 0); }

// The operation is looked up now, so a wrong name is logged at the request and not when the call
// falls due.
void Component::InvokeRepeating(Name op, float delaySeconds, float repeatSeconds) {
    const OpInfo* info = type().FindOpId(op);
    if (!info) {
        LogWarningf("core", "Invoke: %s has no operation named %s", type().name.c_str(), op.str().c_str());
        return;
    }
    World& w = world();
    World::Scheduler::Invocation i;
    i.target.reset(this);
    i.op = info;
    // A negative delay counts as 0. Asked for at game time 2.0 with a delay of 0.5, the call is
    // due at 2.5; with no delay, one asked for in Update runs later in the same frame.
    i.due = w.gameTime_ + std::max(0.0f, delaySeconds);
    i.repeat = repeatSeconds;
    i.seq = ++w.sched_->nextInvokeSeq;
    w.sched_->invokes.push_back(std::move(i));
}

// Entries are only marked because this may be called from a delayed call, while Step is going
// through the same vector.
void Component::CancelInvoke() {
    for (auto& i : world().sched_->invokes)
        if (i.target.get() == this) i.cancelled = true;
}

void Component::CancelInvoke(Name op) {
    for (auto& i : world().sched_->invokes)
        if (i.target.get() == this && i.op->id == op) i.cancelled = true;
}

// A one-time call no longer counts while its own operation runs, since Step retires it first.
bool Component::IsInvoking() const {
    for (const auto& i : world().sched_->invokes)
        if (i.target.get() == this && !i.cancelled) return true;
    return false;
}

bool Component::IsInvoking(Name op) const {
    for (const auto& i : world().sched_->invokes)
        if (i.target.get() == this && !i.cancelled && i.op->id == op) return true;
    return false;
}

RoutineHandle Component::StartCoroutine(Routine routine, std::string name) {
    if (!routine.valid()) return {};
    // Only an inactive object refuses; a disabled component on an active object may start
    // routines.
    if (!isActiveAndEnabled() && !(gameObject_ && gameObject_->activeInHierarchy())) {
        LogWarningf("core", "StartCoroutine %s: the object %s is inactive", name.c_str(), gameObject_->name.c_str());
        return {};
    }
    World& w = world();
    auto& s = *w.sched_;
    World::Scheduler::RunningRoutine r;
    r.id = ++s.nextRoutineId;
    r.owner.reset(this);
    r.ownerRaw = this;
    r.name = std::move(name);
    // From here the scheduler owns the coroutine frame, and reap is what destroys it.
    r.handle = routine.release();
    // Set before the first resume, because the body may need the clock at its first suspension.
    r.handle.promise().clock = &s.clock;
    // Protects the frame during the first resume: the body may stop its own routines, and the reap
    // in that call must not free it.
    r.running = true;
    unsigned long long id = r.id;
    Routine::Handle h = r.handle;
    s.routines.push_back(std::move(r));
    h.resume();  // runs the body up to its first suspension
    // The body may have started or stopped other routines and moved the entries, so this one is
    // found again by id.
    for (auto& rr : s.routines)
        if (rr.id == id) {
            rr.running = false;
            if (h.done()) rr.stopped = true;
            break;
        }
    s.reap();
    // Ids start at 1 and are not reused, so the handle of a routine that has already finished
    // simply matches nothing.
    return RoutineHandle{id};
}

RoutineHandle Component::StartCoroutine(std::string_view op) {
    const OpInfo* info = type().FindOp(op);
    if (!info || !info->returnsRoutine) {
        LogWarningf("core", "StartCoroutine: %s has no routine named %.*s", type().name.c_str(),
                    static_cast<int>(op.size()), op.data());
        return {};
    }
    // The counter shows whether the operation started a routine; if it has not moved, the handle
    // returned is empty.
    unsigned long long before = world().sched_->nextRoutineId;
    info->call(this, {});
    unsigned long long after = world().sched_->nextRoutineId;
    return after > before ? RoutineHandle{after} : RoutineHandle{};
}

// Stops every routine this component started under that name. One that stops itself still runs on
// to its next suspension before its frame is freed.
void Component::StopCoroutine(std::string_view name) {
    std::string n(name);
    world().sched_->stopRoutinesOf(this, &n);
    world().sched_->reap();
}

void Component::StopCoroutine(RoutineHandle handle) {
    for (auto& r : world().sched_->routines)
        if (r.id == handle.id && r.ownerRaw == this) r.stopped = true;
    world().sched_->reap();
}

void Component::StopAllCoroutines() {
    world().sched_->stopRoutinesOf(this, nullptr);
    world().sched_->reap();
}

namespace detail {
// Passing the name along is what lets StopCoroutine find the routine by it later.
void StartRoutineByName(Component* self, Routine routine, const std::string& name) {
    self->StartCoroutine(std::move(routine), name);
}
}  // namespace detail

}  // namespace engine

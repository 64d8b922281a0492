#pragma once
// The World is the engine object: the running scene's game objects, the clocks, the lifecycle
// scheduler, delayed calls, routines, scene switching and the subsystems. Tests create a fresh
// World for each case; nothing of it is global.
//
// Frame order (World::Step), identical every frame:
//   1. subsystems' BeginFrame (input events)
//   2. fixed steps, as many as the game time reached needs (fixedDeltaTime 0.02 s), each:
//        pending Start calls, FixedUpdate, subsystems' FixedStep (physics step, contacts),
//        routines waiting for the fixed step
//   3. pending Start calls, Update
//   4. delayed calls that are due, then routines that are due
//   5. LateUpdate
//   6. subsystems' EndFrame (render, audio)
//   7. end of frame: due delayed destroys, destruction, scene switch
// Within a phase components run by their type's execution order, then creation order.
//
// Include this header to get the whole object model (GameObject, Transform, Component).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Subsystem.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace engine {

class Prefs;

// Where scenes come from (the data module's JSON scenes by default).
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual bool Exists(const std::string& name) const = 0;
    // Creates and wakes the scene's objects; false (and logged) on failure.
    virtual bool Load(World& world, const std::string& name) = 0;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time time;
    Screen screen;

    // ---- objects ----
    // A new, empty, active object; woken at once.
    GameObject* CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
    // Deferred to the end of the frame (or `delaySeconds` of game time later). Destroying a
    // Transform is refused; destroying an object destroys its children.
    void Destroy(Object* target, float delaySeconds = 0);
    void DontDestroyOnLoad(GameObject* object);

    // Root objects in hierarchy order.
    const std::vector<GameObject*>& roots() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }
    // Every object in creation order.
    template <class F>
    void ForEachObject(F&& f) const {
        for (const auto& o : objects_) f(*o);
    }

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // "Root/Child/Name"; active objects only unless includeInactive.
    GameObject* Find(std::string_view path, bool includeInactive = false) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // The path of an object, as Find takes it.
    static std::string PathOf(const GameObject& object);
    // Counts changes of the tree's shape: an object made, parented or destroyed, a transform
    // swapped for another type. What depends on the tree alone (the UI's layout pass) skips
    // its work while this stands still.
    uint64_t hierarchyVersion() const { return hierarchyVersion_; }

    // ---- scenes ----
    // Switches at the end of the frame; an unknown name is logged and the running scene stays.
    // A later request in the same frame replaces an earlier one. Requests made by the old
    // scene's objects while it is being unloaded are dropped (logged).
    void LoadScene(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }
    void SetSceneSource(std::unique_ptr<SceneSource> source);
    SceneSource* sceneSource() const { return sceneSource_.get(); }
    // Loads a scene at once (start-up, tests): destroys the running scene first, repeating
    // until none of its objects is left (OnDestroy may create objects). Only between frames:
    // called while a frame is being stepped or a scene is being switched, it refuses with a
    // log line, asks for the switch at the end of the frame instead (as LoadScene) and
    // returns false.
    bool LoadSceneNow(const std::string& name);
    // True while Step runs or a scene is being switched.
    bool busy() const { return stepping_ || switching_; }

    // ---- frame ----
    // Runs one frame of `unscaledSeconds`; `realtime` is the wall clock (or negative to advance
    // real time by the frame time, as headless runs do).
    void Step(float unscaledSeconds, double realtime = -1);

    // ---- services ----
    template <class T>
    T* GetSubsystem() const;
    void AddSubsystem(std::unique_ptr<Subsystem> s);
    // The preference store; an in-memory one until the runner attaches a persistent one.
    Prefs& prefs();
    void SetPrefs(Prefs* prefs);

    // ---- used by the data loader to build hierarchies before anything wakes ----
    GameObject* CreateAsleep(std::string name, Transform* parent);
    void Wake(GameObject& root);

private:
    friend class Component;
    friend class GameObject;
    friend class ObjectTag;
    friend class Transform;
    struct Scheduler;

    void registerComponent(Component& c);
    void activateComponent(Component& c);
    void deactivateComponent(Component& c, bool stopRoutines);
    void activationChanged(GameObject& go, bool nowActive);
    void queueStart(Component& c);
    void runStarts();
    template <class F>
    void runPhase(int phase, F&& call);
    void destroyNow(GameObject& go);
    void destroyComponentNow(Component& c);
    void processDestroyQueue();
    // Destroys the scene's objects (every object when `everything`) until none is left.
    void unloadScene(bool everything);
    void setParent(Transform& child, Transform* parent);
    void untag(GameObject& go);

    std::vector<std::unique_ptr<GameObject>> objects_;
    // The objects with a tag other than "Untagged", by tag, in creation order.
    std::map<std::string, std::vector<GameObject*>, std::less<>> tagged_;
    std::vector<GameObject*> roots_;
    unsigned long long nextSequence_ = 0;
    uint64_t hierarchyVersion_ = 0;
    std::unique_ptr<Scheduler> sched_;
    std::vector<std::pair<std::type_index, Subsystem*>> subsystemIndex_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    std::unique_ptr<SceneSource> sceneSource_;
    std::string sceneName_;
    std::string pendingScene_;
    bool hasPendingScene_ = false;
    bool stepping_ = false;
    bool switching_ = false;
    bool unloading_ = false;
    std::unique_ptr<Prefs> ownPrefs_;
    Prefs* prefs_ = nullptr;
    double gameTime_ = 0;
    double fixedTime_ = 0;
};

// ---- templates ----------------------------------------------------------------------------

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (const auto& o : objects_) {
        if (o->destroyRequested_ || (!includeInactive && !o->activeInHierarchy())) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& o : objects_) {
        if (o->destroyRequested_ || (!includeInactive && !o->activeInHierarchy())) continue;
        for (T* t : o->GetComponents<T>()) out.push_back(t);
    }
    return out;
}

template <class T>
T* World::GetSubsystem() const {
    for (const auto& [type, s] : subsystemIndex_)
        if (type == typeid(T)) return static_cast<T*>(s);
    for (const auto& s : subsystems_)
        if (T* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
}

template <class T>
T* Component::FindObjectOfType(bool includeInactive) const {
    return world().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::FindObjectsOfType(bool includeInactive) const {
    return world().FindObjectsOfType<T>(includeInactive);
}

}  // namespace engine

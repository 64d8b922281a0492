#pragma once
// Components: the behaviour attached to game objects. The World calls the lifecycle operations
// in the order written down in World.h:
//
//   Awake      once, when the object is first active (at creation when it is created active;
//              objects created inside a callback wake at once, inside that callback)
//   OnEnable   each time the component becomes active and enabled
//   Start      once, before the component's first Update (or FixedUpdate)
//   FixedUpdate / Update / LateUpdate   every fixed step / frame while active and enabled
//   OnCollisionEnter / OnTriggerEnter   when a contact begins (physics)
//   OnDisable  each time it stops being active and enabled, and before destruction
//   OnDestroy  once, when destroyed (end of frame)
//
// Writing a component type (the whole contract is in platform/data/Reflect.h):
//
//   class Mover : public engine::Component {
//       FB_COMPONENT(Mover, engine::Component)     // every class, also one derived from a game
//   public:                                        // component; without it AddComponent does
//       void Update() override;                    // not compile and creation stops loudly
//       static void describe(engine::TypeBuilder<Mover>& t);
//   };
//   FB_REGISTER_COMPONENT(Mover)                   // in Mover.cpp
//
// Which of Update, FixedUpdate and LateUpdate a component takes part in is decided once, when
// its type registers: the phases whose operation the type (or one of its bases) overrides. An
// override that also calls the base version, or that returns at once on some frames, is still
// called every frame; a type that overrides none of them is never visited in those phases.
// Operations reached by name (Invoke, SendMessage, UI bindings, animation events) must be
// registered in the type's describe(); the names its own code passes to Invoke are declared
// there too (.invokes(...)), so that a misspelt one is reported when a scene loads. Static
// members of a component class (class-wide events and flags) are defined with FB_CLASS_WIDE
// (ClassWide.h), which registers their reset.
//
// Include "platform/core/World.h" to get the whole object model (the templates below are defined
// there and in GameObject.h).

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "platform/data/Reflect.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;
class Prefab;

struct RoutineHandle {
    unsigned long long id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class Component : public Object {
public:
    static const TypeInfo& StaticType();
    virtual const TypeInfo& type() const { return StaticType(); }
    static void describe(TypeBuilder<Component>& t);

    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    World& world() const;
    Time& time() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // Behaviour switch; a disabled component gets no updates and no OnEnable.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    // -- lifecycle (override what you need) --
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // -- delayed calls by operation name (game time) --
    // The name is resolved against the type's operations when the call is asked for (an
    // unknown name is a logged fault and nothing is scheduled); code that asks every frame
    // keeps the Name: static const engine::Name kReady("Ready").
    void Invoke(Name op, float delaySeconds);
    void InvokeRepeating(Name op, float delaySeconds, float repeatSeconds);
    void CancelInvoke();
    void CancelInvoke(Name op);
    bool IsInvoking() const;
    bool IsInvoking(Name op) const;

    // -- routines --
    RoutineHandle StartCoroutine(Routine routine, std::string name = {});
    // Starts the routine operation registered under `op`.
    RoutineHandle StartCoroutine(std::string_view op);
    void StopCoroutine(std::string_view name);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // -- messages to every component of this object that has the operation --
    void SendMessage(std::string_view op, const OpArg& arg = {}) const;

    // -- scene services, for convenience --
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    void Destroy(Object* target, float delaySeconds = 0) const;
    void Destroy(const Ref<GameObject>& target, float delaySeconds = 0) const;
    // Creates a copy of a template (null when the template is empty).
    GameObject* Instantiate(const std::shared_ptr<const Prefab>& prefab) const;
    GameObject* Instantiate(const std::shared_ptr<const Prefab>& prefab, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr) const;

private:
    friend class World;
    friend class GameObject;

    GameObject* gameObject_ = nullptr;
    unsigned long long sequence_ = 0;  // creation order, for stable phase order
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;
    bool inStartQueue_ = false;
};

}  // namespace engine

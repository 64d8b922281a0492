#pragma once
// A game object: name, tag, layer, an own active flag, a transform and ordered components.
// Active in the hierarchy means the own flag and every parent's are set.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectTag.h"
#include "platform/core/Transform.h"

namespace engine {

class World;

class GameObject : public Object {
public:
    std::string name;
    ObjectTag tag{*this};  // reads and is set as a string
    int layer = 0;

    ~GameObject() override;

    World& world() const { return *world_; }
    Transform& transform() const { return *transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation changes call OnEnable/OnDisable (and a first Awake) over the subtree at once;
    // deactivation stops the routines of the subtree's components.
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    // The layer by name; an unknown name leaves it unchanged and returns false.
    bool SetLayer(std::string_view layerName);
    // True once Destroy has been requested (the object still exists until the end of the frame).
    bool destroyRequested() const { return destroyRequested_; }
    // Rises with every object made: orders objects as the world's creation order does.
    unsigned long long creationSequence() const { return sequence_; }
    // False while a loader is still building the object's hierarchy.
    bool woken() const { return woken_; }

    template <class T, class... A>
    T* AddComponent(A&&... args);
    // Adds a component made from its registered type; null when the type cannot be created.
    Component* AddComponent(const TypeInfo& type);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    Component* GetComponent(const TypeInfo& type) const;
    // Replaces the plain Transform by a subclass (e.g. a UI rect transform), keeping the local
    // values and the hierarchy. Returns the transform when it already is of that type; null
    // when `type` is not a Transform type.
    Transform* UseTransformType(const TypeInfo& type);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls `op` on every component of this object that has it; returns how many had it.
    int SendMessage(std::string_view op, const OpArg& arg = {}) const;

private:
    friend class World;
    friend class Transform;
    friend class ObjectTag;
    GameObject(World& world, std::string name);
    void adopt(std::unique_ptr<Component> c);
    void recomputeActive(bool parentActive);

    World* world_;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    unsigned long long sequence_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    bool dontDestroyOnLoad_ = false;
    bool woken_ = false;  // created fully (hierarchy built) and allowed to run lifecycle calls
};

// ---- templates ----------------------------------------------------------------------------

template <class T, class... A>
T* GameObject::AddComponent(A&&... args) {
    static_assert(detail::RegisteredItself<T>,
                  "this component class has no FB_COMPONENT(Type, Base) line of its own (and no "
                  "FB_REGISTER_COMPONENT(Type) in its .cpp), so it would be reflected as its base");
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    adopt(std::move(c));
    return raw;
}

namespace detail {
// A component of a class registered itself is of T exactly when its reflected type chain
// (which AddComponent guarantees is every class's own) passes through T's: a walk of a few
// pointers, where dynamic_cast compares type names across libraries. Interfaces and other
// unregistered classes still go through dynamic_cast.
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (RegisteredItself<T>)
        return c->type().IsA(T::StaticType()) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}
}  // namespace detail

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (!c->destroyed_)
            if (T* t = detail::ComponentAs<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->destroyed_)
            if (T* t = detail::ComponentAs<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
        if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_->children())
        for (T* t : child->gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (t->gameObject().activeInHierarchy())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

template <class T>
Object* ResolveComponent(GameObject* go) {
    return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace engine


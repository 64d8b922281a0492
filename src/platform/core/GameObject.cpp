/*
 * Holds an object's components, its place in the active hierarchy and its message dispatch.
 * AddComponent builds a component from its type and passes it to adopt, which links it to the
 * object before registering it with the world; UseTransformType instead swaps the transform in its
 * existing slot and registers the new one. SetActive flows down the transform tree through
 * recomputeActive. Components marked destroyed can still be in the list, so lookups and messages
 * skip them.
 */
#include "platform/core/World.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <typeindex>

#include "platform/core/Log.h"

namespace engine {

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(&world) {}

GameObject::~GameObject() = default;

namespace {
std::string Demangled(const std::type_info& t) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : t.name();
}
}  // namespace

void GameObject::adopt(std::unique_ptr<Component> c) {
    Component& ref = *c;
    // A class without its own registration would run, save and dump as its base.
    if (std::type_index(typeid(ref)) != ref.type().cppType) {
        std::string cls = Demangled(typeid(ref));
        std::fprintf(stderr,
                     "fatal: component class %s has no registration of its own (FB_COMPONENT in the class, "
                     "FB_REGISTER_COMPONENT in its .cpp); it would be taken for %s\n",
                     cls.c_str(), ref.type().name.c_str());
        std::abort();
    }
    // The back pointer, the cached transform and ownership are settled before the world is told of
    // the component. Only the first Transform is cached.
    ref.gameObject_ = this;
    if (auto* t = dynamic_cast<Transform*>(&ref); t && !transform_) transform_ = t;
    components_.push_back(std::move(c));
    world_->registerComponent(ref);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.createComponent) return nullptr;
    if (type.IsA(Transform::StaticType())) return nullptr;  // one transform per object, made with it
    std::unique_ptr<Component> c(type.createComponent());
    Component* raw = c.get();
    adopt(std::move(c));
    return raw;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (!c->destroyed_ && c->type().IsA(type)) return c.get();
    return nullptr;
}

Transform* GameObject::UseTransformType(const TypeInfo& type) {
    if (!type.IsA(Transform::StaticType()) || !type.createComponent) return nullptr;
    if (transform_->type().IsA(type)) return transform_;
    // Only a plain Transform, or one the new type derives from, may be replaced. An object already
    // using one derived transform refuses an unrelated sibling type, which would lose what the
    // first one adds.
    if (!Transform::StaticType().IsA(transform_->type()) && !type.IsA(transform_->type())) return nullptr;
    std::unique_ptr<Component> made(type.createComponent());
    auto* fresh = static_cast<Transform*>(made.get());
    Transform* old = transform_;
    fresh->gameObject_ = this;
    ++world_->hierarchyVersion_;
    fresh->localPosition_ = old->localPosition_;
    fresh->localRotation_ = old->localRotation_;
    fresh->localScale_ = old->localScale_;
    fresh->parent_ = old->parent_;
    fresh->children_ = old->children_;
    // The tree links both ways, so the children's parent pointers and the parent's child entry
    // must both move from old to fresh.
    for (Transform* c : fresh->children_) {
        c->parent_ = fresh;
        c->invalidateWorldAlways();
    }
    if (old->parent_)
        for (Transform*& sibling : old->parent_->children_)
            if (sibling == old) sibling = fresh;
    old->children_.clear();
    old->parent_ = nullptr;
    transform_ = fresh;
    for (auto& c : components_)
        if (c.get() == old) {
            // Must precede the assignment below, which destroys the old transform and leaves old
            // dangling. Reusing the slot keeps the order of components.
            old->MarkDead();
            c = std::move(made);
            break;
        }
    world_->registerComponent(*fresh);
    return fresh;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* p = transform_->parent();
    // A root counts as having an active parent. Switching on an object under an inactive parent
    // changes only its own flag: the combined state stays false and no activation change is
    // reported.
    recomputeActive(p ? p->gameObject().activeInHierarchy_ : true);
}

void GameObject::recomputeActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        // An object not yet woken gets the new state without the world being notified.
        if (woken_) world_->activationChanged(*this, now);
    }
    // Children are visited after this object's callbacks, parents first, like a scene load.
    std::vector<Transform*> kids = transform_->children();
    // The copy keeps the loop valid if callbacks change the child list. The state is read again
    // for each child, so a callback that switches this object is respected.
    for (Transform* child : kids) child->gameObject().recomputeActive(activeInHierarchy_);
}

bool GameObject::SetLayer(std::string_view layerName) {
    int l = Layers::NameToLayer(layerName);
    if (l < 0) return false;
    layer = l;
    return true;
}

int GameObject::SendMessage(std::string_view op, const OpArg& arg) const {
    int receivers = 0;
    // Receivers may add components; visit the ones present now.
    std::vector<Component*> targets;
    for (const auto& c : components_) targets.push_back(c.get());
    for (Component* c : targets) {
        // Tested at each visit, since an earlier receiver may have destroyed this one.
        if (c->destroyed_) continue;
        const OpInfo* info = c->type().FindOp(op);
        if (!info) continue;
        // Counted before the call, so a component that has the operation but rejects the argument
        // still counts; 0 means that no live component has it.
        ++receivers;
        if (!CallOperation(c, *info, arg))
            LogWarningf("core", "SendMessage %.*s on %s: argument of the wrong kind (wants %.*s)",
                        static_cast<int>(op.size()), op.data(), name.c_str(),
                        static_cast<int>(ArgKindName(info->arg).size()), ArgKindName(info->arg).data());
    }
    return receivers;
}

Object* ResolveGameObject(GameObject* go) { return go; }

}  // namespace engine

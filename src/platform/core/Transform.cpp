/*
 * Keeps each transform's pose as local values and derives the world matrix, position and rotation
 * from them on demand. World-space setters convert their argument into the parent's space and end
 * in the local setters, which store it and report the change through touch or touchUnchanged. A
 * touch marks the cached world values of the subtree stale, and the next read recomputes them,
 * stale parents first. The caches are mutable, so a const read may write to this transform and to
 * its ancestors.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <cstring>

namespace engine {

FB_REGISTER_COMPONENT(Transform)

void Transform::describe(TypeBuilder<Transform>& t) {
    t.property<Vector3>("localPosition", &Transform::localPosition, &Transform::SetLocalPosition)
        .property<Quaternion>("localRotation", &Transform::localRotation, &Transform::SetLocalRotation)
        .property<Vector3>("localScale", &Transform::localScale, &Transform::SetLocalScale)
        .property<Vector3>("position", &Transform::position, &Transform::SetPosition);
}

// A value set again exactly as it was (an animation's bone between keys, a still pose) leaves
// the cached world values as they are: they were computed from the same numbers. It still
// counts as a change for everyone who watches the version or the change callback.
template <class V>
static bool SameBits(const V& a, const V& b) {
    // Compares bytes, not numbers: 0.0 and -0.0 count as different, while a NaN with the same bits
    // counts as the same.
    return std::memcmp(&a, &b, sizeof(V)) == 0;
}

void Transform::SetLocalPosition(Vector3 p) {
    // Has to be taken before the store; afterwards both sides would match and the caches would
    // never be marked stale.
    const bool same = SameBits(p, localPosition_);
    localPosition_ = p;
    same ? touchUnchanged() : touch();
}

void Transform::SetLocalRotation(Quaternion q) {
    // Normalised before the comparison because the stored value is normalised too; q and 2q
    // therefore count as the same rotation.
    const Quaternion n = q.normalized();
    const bool same = SameBits(n, localRotation_);
    localRotation_ = n;
    same ? touchUnchanged() : touch();
}

void Transform::SetLocalScale(Vector3 s) {
    const bool same = SameBits(s, localScale_);
    localScale_ = s;
    same ? touchUnchanged() : touch();
}

void Transform::refreshWorld() const {
    if (localStale_) {
        local_ = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        localStale_ = false;
    }
    const Matrix4x4& local = local_;
    if (parent_) {
        // The parent comes first, for its matrix and because invalidateWorld stops at a stale
        // transform: a fresh child below a stale parent would miss later changes.
        parent_->refreshIfStale();
        world_ = parent_->world_ * local;
        worldPosition_ = parent_->world_.MultiplyPoint3x4(localPosition_);
    } else {
        world_ = local;
        worldPosition_ = localPosition_;
    }
    worldStale_ = false;
}

// Clears only the rotation flag; the matrix and position keep their own, so either half can be
// fresh while the other is stale.
void Transform::refreshRotation() const {
    if (parent_) {
        if (parent_->rotationStale_) parent_->refreshRotation();
        worldRotation_ = (parent_->worldRotation_ * localRotation_).normalized();
    } else {
        worldRotation_ = localRotation_;
    }
    rotationStale_ = false;
}

Vector3 Transform::position() const {
    refreshIfStale();
    return worldPosition_;
}

Quaternion Transform::rotation() const {
    if (rotationStale_) refreshRotation();
    return worldRotation_;
}

// Multiplies the local scales axis by axis up the chain and ignores rotations, so it is only
// approximate below a rotated parent with uneven scale.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
    return s;
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::SetForward(Vector3 direction) {
    // The limit is on the squared length, so directions shorter than about 1e-6 leave the rotation
    // alone.
    if (direction.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction));
}

Matrix4x4 Transform::localToWorldMatrix() const {
    refreshIfStale();
    return world_;
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
    // For Space::Self the delta is rotated but not scaled, so its length is in world units even
    // under a scaled parent.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    Quaternion r = Quaternion::Euler(eulerDegrees);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * rotation());
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 d = worldTarget - position();
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (Transform* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // The world pose is read before the parent changes, since afterwards the same calls would
    // answer for the new chain.
    Vector3 pos = position();
    Quaternion rot = rotation();
    Vector3 scale = lossyScale();
    world().setParent(*this, newParent);
    if (worldPositionStays) {
        // Writes the fields directly, so the touch at the end reports the whole pose as one
        // change.
        localPosition_ = parent_ ? parent_->InverseTransformPoint(pos) : pos;
        localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * rot).normalized() : rot;
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        // World scale 6 under a parent of scale 2 becomes local 3; on an axis where the parent's
        // scale is 0, the world scale is kept as the local one.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        localScale_ = {div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)};
    }
    touch();
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// An empty path returns this transform, and a trailing slash is ignored. Each step takes the first
// child of that name and never goes back: with two children "Arm", "Arm/Hand" is looked up only in
// the first.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->gameObject().name == part && !c->gameObject().destroyRequested()) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    std::vector<Transform*> rootsAsTransforms;
    if (parent_) {
        list = &parent_->children_;
    } else {
        // Roots have no parent list to search, so one is built from the world's roots on each
        // call.
        for (GameObject* g : world().roots()) rootsAsTransforms.push_back(&g->transform());
        list = &rootsAsTransforms;
    }
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;  // root order follows creation order
    auto& list = parent_->children_;
    // Removed first, so the index means the final place: moving A to 2 in A B C D gives B C D,
    // then B C A D. The clamp uses the shortened list, which lets SetAsLastSibling pass the full
    // child count.
    std::erase(list, this);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    touch();
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->childCount());
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

}  // namespace engine

#pragma once
// Position, rotation and scale of a game object relative to its parent, and the ordered list of
// its children. Every game object has exactly one, always its first component.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace engine {

enum class Space { Self, World };

class Transform : public Component {
    FB_COMPONENT(Transform, Component)
public:
    static void describe(TypeBuilder<Transform>& t);

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    Vector3 lossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    // Turns the object so that its +Z points along `direction` (nothing for a zero direction).
    void SetForward(Vector3 direction);

    // World values are cached: computed on the first read after a change of this transform or
    // of any parent, then read as stored until the next change.
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }

    void Translate(Vector3 delta, Space relativeTo = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }

    // -- hierarchy --
    Transform* parent() const { return parent_; }
    // Keeps the world pose when worldPositionStays, else keeps the local values. Reparenting may
    // activate or deactivate the subtree (activation follows the new parent).
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform& root();
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // "Child/Grandchild" relative to this transform; null when missing.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& other) const;

    // Incremented by every change of this transform's local values; physics uses it to tell
    // that code moved an object.
    uint32_t version() const { return version_; }

protected:
    // RectTransform and friends react to changes.
    virtual void OnTransformChanged() {}
    void touch() {
        ++version_;
        localStale_ = true;
        invalidateWorld();
        OnTransformChanged();
    }
    void touchUnchanged() {
        ++version_;
        OnTransformChanged();
    }

private:
    friend class World;
    friend class GameObject;
    // Marks the cached world values of this transform and its subtree stale. A stale transform
    // has only stale descendants (computing a child computes its parents first), so the walk
    // stops at the first one already stale in both its matrix and its rotation.
    void invalidateWorld() {
        if (worldStale_ && rotationStale_) return;
        worldStale_ = rotationStale_ = true;
        for (Transform* c : children_) c->invalidateWorld();
    }
    void invalidateWorldAlways() {
        worldStale_ = rotationStale_ = false;
        invalidateWorld();
    }
    // The matrix and position, and apart from them the rotation (drawing needs only the
    // first, turning towards something only the second).
    void refreshWorld() const;
    void refreshRotation() const;
    void refreshIfStale() const {
        if (worldStale_) refreshWorld();
    }

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint32_t version_ = 0;
    // The world values, each computed exactly as the uncached chain would (so cached and
    // uncached reads agree to the bit): position through the parent's matrix, rotation as the
    // normalised product up the chain.
    mutable bool worldStale_ = true;
    mutable bool rotationStale_ = true;
    // The local TRS matrix, kept apart: a parent that moves (a bone) leaves it as it is.
    mutable bool localStale_ = true;
    mutable Matrix4x4 local_;
    mutable Matrix4x4 world_;
    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
};

}  // namespace engine

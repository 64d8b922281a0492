#include "platform/render/Camera.h"

#include "platform/render/RenderSubsystem.h"

namespace engine {

FB_REGISTER_COMPONENT(Camera)

void Camera::describe(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("lensShift", &Camera::lensShift);
}

Camera* Camera::main(const World& world) {
    // Every frame, several times: the few cameras the render service knows rather than a scan
    // of every object for the tag. The pick is the scan's: the earliest-made tagged object
    // whose first camera is on.
    const RenderSubsystem* render = world.GetSubsystem<RenderSubsystem>();
    if (!render) {
        for (GameObject* go : world.FindGameObjectsWithTag("MainCamera"))
            if (Camera* c = go->GetComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
        return nullptr;
    }
    Camera* best = nullptr;
    for (Camera* c : render->cameras()) {
        const GameObject& go = c->gameObject();
        if (!go.CompareTag("MainCamera") || go.destroyRequested() || !c->isActiveAndEnabled()) continue;
        if (go.GetComponent<Camera>() != c) continue;
        if (!best || go.creationSequence() < best->gameObject().creationSequence()) best = c;
    }
    return best;
}

void Camera::Awake() {
    render_ = world().GetSubsystem<RenderSubsystem>();
    if (render_) render_->Register(this);
}

void Camera::OnDestroy() {
    if (render_) render_->Unregister(this);
    render_ = nullptr;
}

float Camera::aspect() const {
    const Screen& s = world().screen;
    return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // The inverse of the camera's pose without scale: a scaled parent must not squash the view.
    Quaternion inv = Quaternion::Inverse(transform().rotation().normalized());
    Matrix4x4 view = Matrix4x4::Rotate(inv);
    // Undoing R p + t gives inv p - inv t, so the negated position has to be rotated too.
    Vector3 t = inv * (-transform().position());
    view.m[12] = t.x;
    view.m[13] = t.y;
    view.m[14] = t.z;
    return view;
}

Matrix4x4 Camera::projectionMatrix() const {
    float fov = Mathf::Clamp(fieldOfView, 0.01f, 179.0f);
    float zNear = std::max(nearClipPlane, 1e-4f);
    float zFar = std::max(farClipPlane, zNear * 1.001f);
    Matrix4x4 p = Matrix4x4::Perspective(fov, aspect(), zNear, zFar);
    // Clip x and y move by the shift times w: a constant shift of the image in NDC.
    const float sx = Mathf::IsFinite(lensShift.x) ? 2.0f * lensShift.x : 0.0f;
    const float sy = Mathf::IsFinite(lensShift.y) ? 2.0f * lensShift.y : 0.0f;
    for (int col = 0; col < 4; ++col) {
        p.at(0, col) += sx * p.at(3, col);
        p.at(1, col) += sy * p.at(3, col);
    }
    return p;
}

Vector3 Camera::WorldToScreenPoint(Vector3 p) const {
    Vector3 v = worldToCameraMatrix().MultiplyPoint3x4(p);
    Vector4 clip = projectionMatrix() * Vector4{v, 1.0f};
    const Screen& s = world().screen;
    // A point level with the camera has no projection; the tiny w avoids dividing by zero.
    float w = clip.w != 0.0f ? clip.w : 1e-6f;
    return {(clip.x / w * 0.5f + 0.5f) * static_cast<float>(s.width),
            (clip.y / w * 0.5f + 0.5f) * static_cast<float>(s.height), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Screen& s = world().screen;
    Matrix4x4 proj = projectionMatrix();
    float nx = s.width > 0 ? screen.x / static_cast<float>(s.width) * 2.0f - 1.0f : 0.0f;
    float ny = s.height > 0 ? screen.y / static_cast<float>(s.height) * 2.0f - 1.0f : 0.0f;
    // In view space a point at depth z projects to x_ndc = x * m00 / z.
    // The lens shift is undone first: x_ndc = x * m00 / z + shift.
    nx -= proj.at(0, 2) / proj.at(3, 2);
    ny -= proj.at(1, 2) / proj.at(3, 2);
    Vector3 view{nx * screen.z / proj.at(0, 0), ny * screen.z / proj.at(1, 1), screen.z};
    return transform().position() + transform().rotation() * view;
}

ViewRay Camera::ScreenPointToRay(Vector2 screen) const {
    Vector3 origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    // A second point one unit deeper under the same pixel; the difference gives the ray's
    // direction.
    Vector3 far = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane + 1.0f});
    return {origin, (far - origin).normalized()};
}

}  // namespace engine

#pragma once
// A perspective camera. It looks along its object's +Z with +Y up; the frame is drawn from the
// active camera tagged "MainCamera" (see Camera::main).
//
// Screen points are pixels of the window's drawable with the origin at the bottom-left; their
// z is the distance in front of the camera along its view direction.

#include "platform/core/World.h"

namespace engine {
enum class CameraClearFlags { Skybox, SolidColor };
}  // namespace engine
FB_ENUM_NAMES(engine::CameraClearFlags, {"Skybox", 0}, {"SolidColor", 1})

namespace engine {

struct ViewRay {
    Vector3 origin;
    Vector3 direction;  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
    FB_COMPONENT(Camera, Component)
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Moves the image on the screen without turning the camera, as a shift lens does, by a
    // fraction of the screen's width (x) and height (y): 0.1 lifts everything by a tenth of the
    // screen. Projections, screen points and rays all follow it.
    Vector2 lensShift;

    static void describe(TypeBuilder<Camera>& t);

    // The active, enabled camera tagged "MainCamera"; null when there is none.
    static Camera* main(const World& world);

    float aspect() const;  // of the World's screen
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    ViewRay ScreenPointToRay(Vector2 screen) const;

    void Awake() override;
    void OnDestroy() override;

private:
    class RenderSubsystem* render_ = nullptr;
};

}  // namespace engine

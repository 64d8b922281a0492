#include "platform/render/ShadowFit.h"

#include <cmath>

namespace engine {

ShadowFit FitShadow(const CameraView& camera, const DirectionalLight& light, int mapSize) {
    ShadowFit fit;
    const float distance = std::max(light.shadowDistance, 1.0f);
    // Field of view and aspect from the projection (left-handed perspective: m11 = 1/tan(fov/2)).
    float tanY = camera.projection.at(1, 1) != 0 ? 1.0f / std::fabs(camera.projection.at(1, 1)) : 1.0f;
    float tanX = camera.projection.at(0, 0) != 0 ? 1.0f / std::fabs(camera.projection.at(0, 0)) : 1.0f;
    // Smallest sphere around the frustum slice from the eye to `distance`.
    float cornerR2 = (tanX * tanX + tanY * tanY) * distance * distance;
    float centreDist = (distance * distance + cornerR2) / (2.0f * distance);
    float radius = centreDist;
    if (centreDist > distance) {
        centreDist = distance;
        radius = std::sqrt(cornerR2);
    }
    Vector3 forward = camera.forward.sqrMagnitude() > 0 ? camera.forward.normalized() : Vector3::forward();
    Vector3 centre = camera.position + forward * centreDist;

    Vector3 dir = light.direction.sqrMagnitude() > 0 ? light.direction.normalized() : Vector3::down();
    Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up();
    Matrix4x4 rot = Matrix4x4::LookAt({0, 0, 0}, dir, up);

    // Snap the centre, in light space, to the texel grid.
    float texel = 2.0f * radius / static_cast<float>(std::max(mapSize, 1));
    Vector3 c = rot.MultiplyPoint3x4(centre);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    // Casters up to a generous height behind the covered sphere still throw shadows into it.
    const float behind = radius + 60.0f;
    Matrix4x4 ortho = Matrix4x4::Orthographic(c.x - radius, c.x + radius, c.y - radius, c.y + radius, c.z - behind,
                                              c.z + radius);
    fit.lightViewProj = ortho * rot;
    Matrix4x4 bias;
    bias.at(0, 0) = bias.at(1, 1) = bias.at(2, 2) = 0.5f;
    bias.at(0, 3) = bias.at(1, 3) = bias.at(2, 3) = 0.5f;
    fit.textureMatrix = bias * fit.lightViewProj;
    fit.worldPerTexel = texel;
    fit.radius = radius;
    return fit;
}

}  // namespace engine

#pragma once
// Private to the physics folder: conversions between engine and Bullet values. Both use the
// same component order and the same quaternion product, so values pass through unchanged.

#include <btBulletDynamicsCommon.h>

#include "platform/core/Math.h"

namespace engine::bullet {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

}  // namespace engine::bullet

/*
 * Converts by plane geometry: the line through a screen point is cut with the plane of the
 * rectangle's matrix, and the hit is then expressed along that matrix's X and Y axes. The
 * containment test chains both steps and compares the result with the local rectangle.
 */
#include "platform/ui/RectTransformUtility.h"

#include <cmath>

#include "platform/ui/RectTransform.h"

namespace engine::RectTransformUtility {

namespace {

Vector3 Column(const Matrix4x4& m, int c) { return {m.at(0, c), m.at(1, c), m.at(2, c)}; }

// Where the screen line through `screenPoint` meets the plane of the matrix's X/Y axes.
bool LineMeetsPlane(const Matrix4x4& m, Vector2 screenPoint, Vector3& out) {
    Vector3 normal = Vector3::Cross(Column(m, 0), Column(m, 1));
    Vector3 origin{screenPoint.x, screenPoint.y, 0};
    const Vector3 along = Vector3::forward();
    float denom = Vector3::Dot(normal, along);
    float n2 = normal.sqrMagnitude();
    // Comparing squares relative to the normal's length makes the limit depend on tilt, not on
    // scale. The negated tests also turn NaN away.
    if (!(n2 > 0) || !(denom * denom > 1e-12f * n2)) return false;  // collapsed, or seen edge-on
    float t = Vector3::Dot(normal, Column(m, 3) - origin) / denom;
    if (!std::isfinite(t)) return false;
    out = origin + along * t;
    return true;
}

}  // namespace

bool WorldToPlaneLocal(const Matrix4x4& m, Vector3 world, Vector2& local) {
    Vector3 ax = Column(m, 0), ay = Column(m, 1), d = world - Column(m, 3);
    // Solves the 2x2 normal equations, so skewed axes work too. With axes (2,0,0) and (0,3,0) and
    // d = (4,6,0), det is 36 and the result is (72/36, 72/36) = (2, 2).
    float xx = Vector3::Dot(ax, ax), xy = Vector3::Dot(ax, ay), yy = Vector3::Dot(ay, ay);
    float det = xx * yy - xy * xy;
    // Parallel axes bring det near zero; the limit scales with the axis lengths, so small elements
    // still pass.
    if (!(std::fabs(det) > 1e-12f * xx * yy) || xx == 0 || yy == 0) return false;
    float rx = Vector3::Dot(ax, d), ry = Vector3::Dot(ay, d);
    local = {(rx * yy - ry * xy) / det, (ry * xx - rx * xy) / det};
    return std::isfinite(local.x) && std::isfinite(local.y);
}

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint, Vector3& worldPoint) {
    return LineMeetsPlane(rect.localToWorldMatrix(), screenPoint, worldPoint);
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, Vector2& localPoint) {
    Matrix4x4 m = rect.localToWorldMatrix();
    Vector3 world;
    return LineMeetsPlane(m, screenPoint, world) && WorldToPlaneLocal(m, world, localPoint);
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint) {
    Vector2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, local) && rect.rect().Contains(local);
}

}  // namespace engine::RectTransformUtility

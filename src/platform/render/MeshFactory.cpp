#include "platform/render/MeshFactory.h"

#include <cmath>

namespace engine {
namespace {

// Segments around curved surfaces (multiples of 4: the outline reaches the axes) and rings from
// pole to pole (even: capsules split at the equator).
struct Tessellation {
    int segments, rings;
};
constexpr Tessellation kFull{20, 10};
constexpr Tessellation kCoarse{12, 6};

class Builder {
public:
    Builder(MeshData& m, Tessellation t) : segments(t.segments), rings(t.rings), m_(m) {}
    const int segments, rings;

    uint16_t Vertex(Vector3 p, Vector3 n) {
        m_.vertices.push_back({p, n.normalized()});
        return static_cast<uint16_t>(m_.vertices.size() - 1);
    }
    // Adds a triangle, flipping it if needed so its face normal agrees with the vertex normals:
    // the generators below then only have to get the topology right.
    void Triangle(uint16_t a, uint16_t b, uint16_t c) {
        const MeshVertex &va = m_.vertices[a], &vb = m_.vertices[b], &vc = m_.vertices[c];
        Vector3 face = Vector3::Cross(vb.position - va.position, vc.position - va.position);
        if (Vector3::Dot(face, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
        m_.indices.insert(m_.indices.end(), {a, b, c});
    }
    void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A flat rectangle centred at c spanning u and v (half extents), facing n.
    void Face(Vector3 c, Vector3 u, Vector3 v, Vector3 n) {
        uint16_t a = Vertex(c - u - v, n), b = Vertex(c + u - v, n), d = Vertex(c - u + v, n), e = Vertex(c + u + v, n);
        Quad(a, b, e, d);
    }
    // A flat disc at height y facing up (+1) or down (-1).
    void Disc(float y, float radius, float facing) {
        Vector3 n{0, facing, 0};
        uint16_t centre = Vertex({0, y, 0}, n);
        for (int i = 0; i <= segments; ++i) {
            uint16_t v = Vertex(Ring(i, radius, y), n);
            if (i > 0) Triangle(centre, static_cast<uint16_t>(v - 1), v);
        }
    }
    Vector3 Ring(int i, float radius, float y) const {
        float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        return {std::cos(a) * radius, y, std::sin(a) * radius};
    }

private:
    MeshData& m_;
};

void BuildBox(Builder& b) {
    const Vector3 x{0.5f, 0, 0}, y{0, 0.5f, 0}, z{0, 0, 0.5f};
    b.Face(x, y, z, {1, 0, 0});
    b.Face(-x, y, z, {-1, 0, 0});
    b.Face(y, x, z, {0, 1, 0});
    b.Face(-y, x, z, {0, -1, 0});
    b.Face(z, x, y, {0, 0, 1});
    b.Face(-z, x, y, {0, 0, -1});
}

// Latitude rings from the north pole down; `stretch` separates the two hemispheres for capsules.
void BuildRoundBody(Builder& b, float radius, float stretch) {
    const int half = b.rings / 2;
    std::vector<uint16_t> prev, cur;
    for (int ring = 0; ring <= b.rings + (stretch > 0 ? 1 : 0); ++ring) {
        // With a stretch the equator ring is emitted twice, once per hemisphere.
        int latRing = stretch > 0 && ring > half ? ring - 1 : ring;
        float theta = Mathf::PI * static_cast<float>(latRing) / b.rings;
        float offset = stretch > 0 ? (ring <= half ? stretch : -stretch) : 0.0f;
        float sy = std::cos(theta), sr = std::sin(theta);
        cur.clear();
        for (int i = 0; i <= b.segments; ++i) {
            Vector3 dir = b.Ring(i, sr, sy);
            cur.push_back(b.Vertex(dir * radius + Vector3{0, offset, 0}, dir));
        }
        if (ring > 0) {
            for (int i = 0; i < b.segments; ++i) {
                if (latRing == 1 && ring == 1) b.Triangle(prev[i], cur[i], cur[i + 1]);
                else if (latRing == b.rings) b.Triangle(prev[i], cur[i], prev[i + 1]);
                else b.Quad(prev[i], cur[i], cur[i + 1], prev[i + 1]);
            }
        }
        std::swap(prev, cur);
    }
}

void BuildCylinder(Builder& b) {
    const float r = 0.5f, h = 1.0f;
    uint16_t first = 0;
    for (int i = 0; i <= b.segments; ++i) {
        Vector3 n = b.Ring(i, 1.0f, 0.0f);
        uint16_t top = b.Vertex(b.Ring(i, r, h), n);
        b.Vertex(b.Ring(i, r, -h), n);
        if (i > 0) b.Quad(static_cast<uint16_t>(first), static_cast<uint16_t>(first + 1),
                          static_cast<uint16_t>(top + 1), top);
        first = top;
    }
    b.Disc(h, r, 1.0f);
    b.Disc(-h, r, -1.0f);
}

void BuildCone(Builder& b) {
    const float r = 0.5f, h = 1.0f;
    // Side normals lean up by the slope: for radius r over height h they rise by r / h.
    for (int i = 0; i < b.segments; ++i) {
        Vector3 n0 = b.Ring(i, 1.0f, r / h), n1 = b.Ring(i + 1, 1.0f, r / h);
        Vector3 nm = ((n0 + n1) * 0.5f).normalized();
        uint16_t a = b.Vertex(b.Ring(i, r, -h * 0.5f), n0);
        uint16_t c = b.Vertex(b.Ring(i + 1, r, -h * 0.5f), n1);
        uint16_t apex = b.Vertex({0, h * 0.5f, 0}, nm);
        b.Triangle(a, apex, c);
    }
    b.Disc(-h * 0.5f, r, -1.0f);
}

void BuildPlane(Builder& b) { b.Face({0, 0, 0}, {5, 0, 0}, {0, 0, 5}, {0, 1, 0}); }
void BuildQuad(Builder& b) { b.Face({0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1}); }

}  // namespace

MeshData BuildMesh(MeshKind kind, MeshDetail detail) {
    MeshData m;
    Builder b(m, detail == MeshDetail::Full ? kFull : kCoarse);
    switch (kind) {
        case MeshKind::Box: BuildBox(b); break;
        case MeshKind::Sphere: BuildRoundBody(b, 0.5f, 0.0f); break;
        case MeshKind::Capsule: BuildRoundBody(b, 0.5f, 0.5f); break;
        case MeshKind::Cylinder: BuildCylinder(b); break;
        case MeshKind::Cone: BuildCone(b); break;
        case MeshKind::Plane: BuildPlane(b); break;
        case MeshKind::Quad: BuildQuad(b); break;
    }
    if (!m.vertices.empty()) {
        m.bounds = {m.vertices[0].position, {}};
        for (const MeshVertex& v : m.vertices) m.bounds.Encapsulate(v.position);
    }
    return m;
}

}  // namespace engine

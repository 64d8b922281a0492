/*
 * Checks the geometry that BuildMesh returns for each mesh kind in a table of expected bounds, at
 * full and coarse detail. The table drives the tests for size, for winding and normals, and for
 * closed surfaces, while the last test compares index counts between the two detail levels. It all
 * works on plain vertex and index data, so no window or GL context is needed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "platform/render/MeshFactory.h"

namespace engine {
namespace {

struct Expect {
    MeshKind kind;
    Vector3 min, max;
    // Turns on the checks that need a solid around the origin; Plane and Quad have open borders,
    // whose edges belong to one triangle only.
    bool closed;
};

const Expect kMeshes[] = {
    {MeshKind::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {MeshKind::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {MeshKind::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
    {MeshKind::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
    {MeshKind::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {MeshKind::Plane, {-5, 0, -5}, {5, 0, 5}, false},
    {MeshKind::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false},
};

using Key = std::tuple<long, long, long>;
// Snaps a position to a grid of 0.0001 so that vertices differing by rounding usually share a map
// key: 0.49999 becomes 4999.9 and rounds to 5000, the same as 0.5.
Key Quantize(Vector3 p) { return {std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)}; }

const MeshDetail kDetails[] = {MeshDetail::Full, MeshDetail::Coarse};

TEST(MeshFactory, SizesMatchTheDocumentedOnes) {
    for (MeshDetail detail : kDetails)
    for (const Expect& e : kMeshes) {
        MeshData m = BuildMesh(e.kind, detail);
        SCOPED_TRACE(std::string(ToString(e.kind)));
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(m.bounds.min()[a], e.min[a], 1e-4);
            EXPECT_NEAR(m.bounds.max()[a], e.max[a], 1e-4);
        }
    }
}

TEST(MeshFactory, TrianglesFaceOutwardWithUnitNormals) {
    for (MeshDetail detail : kDetails)
    for (const Expect& e : kMeshes) {
        MeshData m = BuildMesh(e.kind, detail);
        SCOPED_TRACE(std::string(ToString(e.kind)));
        ASSERT_EQ(m.indices.size() % 3, 0u);
        for (const MeshVertex& v : m.vertices) EXPECT_NEAR(v.normal.magnitude(), 1.0f, 1e-4);
        int degenerate = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            ASSERT_LT(m.indices[i + 2], m.vertices.size());
            const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                             &c = m.vertices[m.indices[i + 2]];
            Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
            // The cross product's length is twice the triangle's area. A sliver near zero has no
            // reliable direction, so it skips the facing checks but is counted, and one such
            // triangle fails the test below.
            if (face.magnitude() < 1e-7f) {
                ++degenerate;
                continue;
            }
            EXPECT_GT(Vector3::Dot(face, a.normal + b.normal + c.normal), 0) << "triangle " << i / 3;
            // Outward also means away from the centre for the convex shapes.
            if (e.closed) {
                EXPECT_GE(Vector3::Dot(face, (a.position + b.position + c.position) / 3.0f), -1e-6f);
            }
        }
        EXPECT_EQ(degenerate, 0);
    }
}

TEST(MeshFactory, ClosedShapesAreWatertight) {
    // Every edge (by position, since seams and flat faces duplicate vertices) is used exactly
    // twice, once in each direction: no holes, no flipped neighbours.
    for (MeshDetail detail : kDetails)
    for (const Expect& e : kMeshes) {
        if (!e.closed) continue;
        MeshData m = BuildMesh(e.kind, detail);
        SCOPED_TRACE(std::string(ToString(e.kind)));
        std::map<std::pair<Key, Key>, int> directed;
        for (size_t i = 0; i < m.indices.size(); i += 3)
            for (int k = 0; k < 3; ++k) {
                Key a = Quantize(m.vertices[m.indices[i + k]].position);
                Key b = Quantize(m.vertices[m.indices[i + (k + 1) % 3]].position);
                if (a != b) ++directed[{a, b}];
            }
        // If triangles 0,1,2 and 2,1,3 share an edge, the first walks it 1 to 2 and the second 2
        // to 1, so each direction counts one. A hole leaves a direction without its reverse; a
        // flipped neighbour counts the same direction twice.
        for (const auto& [edge, count] : directed) {
            EXPECT_EQ(count, 1);
            auto back = directed.find({edge.second, edge.first});
            EXPECT_TRUE(back != directed.end() && back->second == 1);
        }
    }
}

TEST(MeshFactory, CoarseMeshesAreLighter) {
    // Coarse must stay under three quarters of the full index count, compared in whole numbers:
    // against 300 full indices, 224 pass (896 < 900) and 225 do not.
    for (MeshKind k : {MeshKind::Sphere, MeshKind::Capsule, MeshKind::Cylinder, MeshKind::Cone})
        EXPECT_LT(BuildMesh(k, MeshDetail::Coarse).indices.size() * 4, BuildMesh(k).indices.size() * 3) << ToString(k);
    EXPECT_EQ(BuildMesh(MeshKind::Box, MeshDetail::Coarse).indices, BuildMesh(MeshKind::Box).indices);
}

}  // namespace
}  // namespace engine

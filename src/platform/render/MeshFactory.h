#pragma once
// Geometry of the built-in meshes (sizes in RenderTypes.h). Low-poly by intent: curved
// surfaces have smooth normals over few segments, flat faces have their own vertices so edges
// stay crisp.
//
// Triangles are wound so that cross(b - a, c - a) points out of the surface. In our left-handed
// view space that is clockwise on screen, which is what the GL backend sets as front-facing.

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/RenderTypes.h"

namespace engine {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;  // triangle list
    Bounds bounds;
};

// Coarse meshes have fewer segments on curved surfaces: what shadow maps need, where the
// soft filter hides the facets and the vertex work is paid a second time.
enum class MeshDetail { Full, Coarse };

MeshData BuildMesh(MeshKind kind, MeshDetail detail = MeshDetail::Full);

}  // namespace engine

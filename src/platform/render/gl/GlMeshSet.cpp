/*
 * Puts the built-in meshes on the GPU and draws them instanced from one buffer of per-instance
 * data shared by all of them. Create builds a vertex array per mesh kind and detail level, with
 * fixed vertex and index buffers. Each frame Upload must run before the Draw calls that read its
 * data, since Draw only points the mesh's instance attributes into that shared buffer. Every call
 * needs the GL context current, except Forget, which makes no GL calls.
 */
#include "platform/render/gl/GlMeshSet.h"

#include <algorithm>
#include <cstddef>

#include "platform/render/MeshFactory.h"
#include "platform/render/gl/ShaderSources.h"

namespace engine::gl {

bool MeshSet::Create(const Api& gl) {
    gl.GenBuffers(1, &instances_);
    // The first kMeshKindCount rounds build the full meshes and the rest the coarse ones, so the
    // coarse twin of a kind sits kMeshKindCount entries further on. Draw relies on this layout.
    for (int k = 0; k < kMeshKindCount * 2; ++k) {
        MeshData data = BuildMesh(static_cast<MeshKind>(k % kMeshKindCount),
                                  k < kMeshKindCount ? MeshDetail::Full : MeshDetail::Coarse);
        Gpu& m = meshes_[static_cast<size_t>(k)];
        // The radius is measured on the full mesh only: the largest distance of a vertex from the
        // origin, so scaling has to be applied by the user of it.
        if (k < kMeshKindCount)
            for (const MeshVertex& v : data.vertices)
                radius_[static_cast<size_t>(k)] = std::max(radius_[static_cast<size_t>(k)], v.position.magnitude());
        gl.GenVertexArrays(1, &m.vao);
        gl.GenBuffers(1, &m.vbo);
        gl.GenBuffers(1, &m.ibo);
        // The vertex array has to be bound first: the attribute settings and the index buffer
        // binding below are recorded in it, which is why Draw need not bind vbo or ibo.
        gl.BindVertexArray(m.vao);
        gl.BindBuffer(GL_ARRAY_BUFFER, m.vbo);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                      data.vertices.data(), GL_STATIC_DRAW);
        gl.EnableVertexAttribArray(shaders::kAttrPosition);
        gl.VertexAttribPointer(shaders::kAttrPosition, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                               reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        gl.EnableVertexAttribArray(shaders::kAttrNormal);
        gl.VertexAttribPointer(shaders::kAttrNormal, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                               reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                      data.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        // Instance attributes live in the shared stream; their offsets are set at each draw.
        gl.BindBuffer(GL_ARRAY_BUFFER, instances_);
        // The loop counts from the first model column to the params, so the attribute locations in
        // between must be consecutive. Divisor 1 moves these attributes on once per instance
        // instead of once per vertex.
        for (int a = shaders::kAttrModel0; a <= shaders::kAttrParams; ++a) {
            gl.EnableVertexAttribArray(static_cast<GLuint>(a));
            gl.VertexAttribDivisor(static_cast<GLuint>(a), 1);
        }
    }
    gl.BindVertexArray(0);
    return gl.GetError() == GL_NO_ERROR;
}

void MeshSet::Destroy(const Api& gl) {
    for (Gpu& m : meshes_) {
        if (m.vao) gl.DeleteVertexArrays(1, &m.vao);
        if (m.vbo) gl.DeleteBuffers(1, &m.vbo);
        if (m.ibo) gl.DeleteBuffers(1, &m.ibo);
    }
    if (instances_) gl.DeleteBuffers(1, &instances_);
    Forget();
}

// Drops the names without deleting them, as is right when the context that owned them is gone.
// Zero capacity makes the next Upload size the buffer afresh.
void MeshSet::Forget() {
    meshes_ = {};
    instances_ = 0;
    instanceCapacity_ = 0;
}

void MeshSet::Upload(const Api& gl, const std::vector<InstanceData>& instances) {
    gl.BindBuffer(GL_ARRAY_BUFFER, instances_);
    size_t bytes = instances.size() * sizeof(InstanceData);
    // Re-specifying the store each frame lets the driver hand out fresh memory instead of
    // waiting for the previous frame's draws.
    size_t capacity = std::max(instanceCapacity_, std::max<size_t>(bytes, 64 * sizeof(InstanceData)));
    // The size never shrinks between frames and starts at 64 instances: uploads of 10, 100 and 10
    // instances allocate room for 64, 100 and 100.
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    if (bytes) gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
    instanceCapacity_ = capacity;
}

void MeshSet::Draw(const Api& gl, MeshKind kind, size_t first, size_t count, bool coarse) {
    if (count == 0) return;
    const Gpu& m = meshes_[static_cast<size_t>(kind) + (coarse ? kMeshKindCount : 0)];
    gl.BindVertexArray(m.vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, instances_);
    // The draw call used here has no parameter for a first instance, so the attribute pointers are
    // shifted instead. An instance is 24 floats, 96 bytes: with first = 10 the base is 960, and
    // model column 2 starts at 960 + 32 = 992.
    const size_t base = first * sizeof(InstanceData);
    const GLsizei stride = sizeof(InstanceData);
    for (int c = 0; c < 4; ++c)
        gl.VertexAttribPointer(static_cast<GLuint>(shaders::kAttrModel0 + c), 4, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<void*>(base + offsetof(InstanceData, model) + c * 4 * sizeof(float)));
    gl.VertexAttribPointer(shaders::kAttrColor, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<void*>(base + offsetof(InstanceData, color)));
    gl.VertexAttribPointer(shaders::kAttrParams, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<void*>(base + offsetof(InstanceData, params)));
    gl.DrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(count));
}

}  // namespace engine::gl

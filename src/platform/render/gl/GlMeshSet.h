#pragma once
// Private to the GL backend: the built-in meshes on the GPU and the per-frame instance stream
// that draws them (one instanced draw per mesh kind and pass).

#include <array>
#include <vector>

#include "platform/render/RenderFrame.h"
#include "platform/render/gl/GlApi.h"

namespace engine::gl {

struct InstanceData {
    float model[16];
    float color[4];
    float params[4];  // smoothness, emission, rim, receives shadows
};

class MeshSet {
public:
    bool Create(const Api& gl);
    void Destroy(const Api& gl);
    void Forget();

    // Replaces the instance stream for this frame.
    void Upload(const Api& gl, const std::vector<InstanceData>& instances);
    // Draws `count` instances of one mesh starting at instance `first` of the stream; the
    // shadow pass asks for the coarse meshes.
    void Draw(const Api& gl, MeshKind kind, size_t first, size_t count, bool coarse = false);
    // Radius of a sphere round the mesh's origin that holds all of it (unscaled).
    float radius(MeshKind kind) const { return radius_[static_cast<size_t>(kind)]; }

private:
    struct Gpu {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    std::array<Gpu, kMeshKindCount * 2> meshes_{};  // full detail, then coarse
    std::array<float, kMeshKindCount> radius_{};
    GLuint instances_ = 0;
    size_t instanceCapacity_ = 0;
};

}  // namespace engine::gl

#pragma once
// Private to the GL backend: the directional light's depth texture and the pass state that
// renders into it. Sampled with hardware depth comparison and linear filtering, so each tap
// of the shader's filter is already a 2x2 percentage-closer test.

#include "platform/render/gl/GlApi.h"

namespace engine::gl {

class ShadowMap {
public:
    bool Create(const Api& gl, int size);
    void Destroy(const Api& gl);
    void Forget() { fbo_ = texture_ = 0; }

    // Binds the map as the render target, clears it and sets depth-only state.
    void Begin(const Api& gl);
    // Restores colour writes and binds `target` again.
    void End(const Api& gl, GLuint target);
    void BindTexture(const Api& gl) const { gl.BindTexture(GL_TEXTURE_2D, texture_); }

private:
    GLuint fbo_ = 0, texture_ = 0;
    int size_ = 0;
};

}  // namespace engine::gl

#pragma once
// Private to the GL backend: a multisampled colour and depth target the 3D passes draw into,
// resolved into the frame's own framebuffer before the UI is drawn. Edges of meshes come out
// smooth wherever the driver offers multisampled renderbuffers (both GL 3.3 and GLES 3.0 do),
// whether or not the window's own framebuffer is multisampled.

#include "platform/render/gl/GlApi.h"

namespace engine::gl {

class MultisampleTarget {
public:
    // Binds the target, (re)made when the size or the frame's framebuffer `target` changes,
    // with up to `samples` samples. False (and nothing bound) when the driver offers no
    // multisampling or no target that resolves into `target`: the frame is then drawn straight
    // into its framebuffer.
    bool Begin(const Api& gl, GLuint target, int width, int height, int samples);
    // Resolves the drawn image into `target` and binds `target` again.
    void Resolve(const Api& gl, GLuint target) const;
    void Destroy(const Api& gl);
    // After a context loss: the names are gone with it.
    void Forget() { fbo_ = color_ = depth_ = target_ = 0, width_ = height_ = samples_ = 0, made_ = false; }

private:
    bool Make(const Api& gl, GLuint target, GLenum colorFormat);

    GLuint fbo_ = 0, color_ = 0, depth_ = 0, target_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0;
    bool made_ = false;
};

}  // namespace engine::gl

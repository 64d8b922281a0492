/*
 * Gives the 3D passes a multisampled framebuffer and copies its colour into the frame's own one.
 * Begin is called per frame, rebuilds the renderbuffers through Make only when its inputs change,
 * and binds them for drawing; Resolve then ends the pass. When Begin returns false there is
 * nothing to resolve.
 */
#include "platform/render/gl/GlMultisampleTarget.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace engine::gl {

// Reads the size and sample count from the fields Begin has just set, which Destroy leaves alone.
// Destroying first also clears away what a failed try with another format left.
bool MultisampleTarget::Make(const Api& gl, GLuint target, GLenum colorFormat) {
    Destroy(gl);
    gl.GenFramebuffers(1, &fbo_);
    gl.GenRenderbuffers(1, &color_);
    gl.GenRenderbuffers(1, &depth_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, color_);
    gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, colorFormat, width_, height_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, depth_);
    gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width_, height_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    bool ok = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // A resolve needs a colour format the target accepts (GLES asks for the very same one):
    // tried once here, on an image the frame then draws over.
    if (ok) Resolve(gl, target);
    // GetError comes first in the condition so that it runs even when ok is already false;
    // otherwise an error from this format would linger and fail the next one tried.
    ok = gl.GetError() == GL_NO_ERROR && ok;
    gl.BindFramebuffer(GL_FRAMEBUFFER, target);
    return ok;
}

bool MultisampleTarget::Begin(const Api& gl, GLuint target, int width, int height, int samples) {
    // The new values are stored before the outcome is known, so a combination that failed is not
    // tried, or logged, again every frame.
    if (width != width_ || height != height_ || target != target_) {
        GLint most = 0;
        gl.GetIntegerv(GL_MAX_SAMPLES, &most);
        width_ = width;
        height_ = height;
        target_ = target;
        // Clamped to the driver's limit: 8 asked for with a limit of 4 gives 4. Below 2 there is
        // nothing to smooth and no target is made.
        samples_ = std::min(samples, static_cast<int>(most));
        made_ = samples_ >= 2 && (Make(gl, target, GL_RGBA8) || Make(gl, target, GL_RGB8));
        if (!made_) {
            // Also frees the target of the previous size when samples_ is below 2 and Make never
            // ran.
            Destroy(gl);
            if (samples_ >= 2) LogWarningf("render", "no %dx multisampled target at %dx%d; edges stay sharp", samples_, width, height);
        }
    }
    if (!made_) return false;
    gl.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return true;
}

void MultisampleTarget::Resolve(const Api& gl, GLuint target) const {
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // Source and destination rectangles are the same because a multisample resolve cannot scale.
    // Depth is not copied.
    gl.BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.BindFramebuffer(GL_FRAMEBUFFER, target);
}

void MultisampleTarget::Destroy(const Api& gl) {
    if (fbo_) gl.DeleteFramebuffers(1, &fbo_);
    if (color_) gl.DeleteRenderbuffers(1, &color_);
    if (depth_) gl.DeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = 0;
}

}  // namespace engine::gl

#pragma once
// Private to the GL backend: a linked shader program built from one GLSL body for both
// desktop GL 3.3 core and GLES 3.0; only the header lines differ.

#include <string>

#include "platform/core/Math.h"
#include "platform/render/gl/GlApi.h"

namespace engine::gl {

class Program {
public:
    // Compiles and links; false (logged with the driver's message) on failure. `defines` (lines
    // of "#define X 1") select a variant of the body: software GL runs both sides of every
    // branch, so costly options are compiled in or out rather than branched over.
    bool Build(const Api& gl, const char* name, const char* vertexBody, const char* fragmentBody,
               const std::string& defines = {});
    void Destroy(const Api& gl);
    void Forget() { id_ = 0; }
    GLuint id() const { return id_; }

    GLint Uniform(const Api& gl, const char* name) const { return gl.GetUniformLocation(id_, name); }

private:
    GLuint id_ = 0;
};

void SetMatrix(const Api& gl, GLint location, const Matrix4x4& m);
void SetColor3(const Api& gl, GLint location, Color c);  // rgb only
void SetVector3(const Api& gl, GLint location, Vector3 v);

}  // namespace engine::gl

#include "platform/render/gl/GlProgram.h"

#include <vector>

#include "platform/core/Log.h"

namespace engine::gl {
namespace {

constexpr const char* kDesktopHeader = "#version 330 core\n";
constexpr const char* kEsHeader =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp sampler2DShadow;\n";

GLuint Compile(const Api& gl, GLenum type, const char* programName, const char* body, const std::string& defines) {
    GLuint shader = gl.CreateShader(type);
    const char* sources[3] = {gl.es ? kEsHeader : kDesktopHeader, defines.c_str(), body};
    gl.ShaderSource(shader, 3, sources, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
        gl.GetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        LogErrorf("render", "%s %s shader does not compile: %s", programName,
                  type == GL_VERTEX_SHADER ? "vertex" : "fragment", log.data());
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

bool Program::Build(const Api& gl, const char* name, const char* vertexBody, const char* fragmentBody,
                    const std::string& defines) {
    Destroy(gl);
    GLuint vs = Compile(gl, GL_VERTEX_SHADER, name, vertexBody, defines);
    GLuint fs = vs ? Compile(gl, GL_FRAGMENT_SHADER, name, fragmentBody, defines) : 0;
    if (!vs || !fs) {
        if (vs) gl.DeleteShader(vs);
        return false;
    }
    GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vs);
    gl.AttachShader(program, fs);
    gl.LinkProgram(program);
    // Detached, the shader objects go at once with their compiled forms; left attached, the
    // driver keeps both for as long as the program lives.
    gl.DetachShader(program, vs);
    gl.DetachShader(program, fs);
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        gl.GetProgramiv(program, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
        gl.GetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        LogErrorf("render", "%s program does not link: %s", name, log.data());
        gl.DeleteProgram(program);
        return false;
    }
    id_ = program;
    return true;
}

void Program::Destroy(const Api& gl) {
    if (id_) gl.DeleteProgram(id_);
    id_ = 0;
}

void SetMatrix(const Api& gl, GLint location, const Matrix4x4& m) { gl.UniformMatrix4fv(location, 1, GL_FALSE, m.m); }
void SetColor3(const Api& gl, GLint location, Color c) { gl.Uniform3f(location, c.r, c.g, c.b); }
void SetVector3(const Api& gl, GLint location, Vector3 v) { gl.Uniform3f(location, v.x, v.y, v.z); }

}  // namespace engine::gl

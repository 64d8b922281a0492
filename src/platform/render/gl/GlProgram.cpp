/*
 * Produces linked GL programs, taking a stored driver binary when one is accepted and otherwise
 * compiling and linking GLSL and storing the result. Build drives the path: it derives a key from
 * the driver's identity and the full source, tries fromCache, and on a miss runs Compile for both
 * stages, links, and hands the program to toCache. Trouble with the cache costs only time, while a
 * compile or link error makes Build return false with the id left at 0. The context the Api was
 * loaded from must be current.
 */
#include "platform/render/gl/GlProgram.h"

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/gl/GlProgramCache.h"

namespace engine::gl {
namespace {

constexpr const char* kDesktopHeader = "#version 330 core\n";
// GLSL ES gives fragment shaders no default precision for float, and sampler2DShadow none in
// either stage, so bodies shared with desktop GL would not compile without these lines.
constexpr const char* kEsHeader =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp sampler2DShadow;\n";

GLuint Compile(const Api& gl, GLenum type, const char* programName, const char* body, const std::string& defines) {
    GLuint shader = gl.CreateShader(type);
    // The driver joins the three strings in order. The header must come first because #version has
    // to precede everything but comments and blank space, and the defines must precede the body
    // that tests them.
    const char* sources[3] = {gl.es ? kEsHeader : kDesktopHeader, defines.c_str(), body};
    gl.ShaderSource(shader, 3, sources, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
        // At least one byte, so the driver has room for the terminator and the log prints as an
        // empty string when it reports length 0.
        std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
        gl.GetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        LogErrorf("render", "%s %s shader does not compile: %s", programName,
                  type == GL_VERTEX_SHADER ? "vertex" : "fragment", log.data());
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

bool linked(const Api& gl, GLuint program) {
    GLint ok = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    return ok != 0;
}

// What, beyond its name and version, makes a driver refuse the programs it made: Mesa's software
// rasteriser builds them for its thread count, which follows the machine's processors.
std::string driverSetup(const Api& gl) {
    std::string setup;
    if (gl.renderer.find("llvmpipe") != std::string::npos || gl.renderer.find("softpipe") != std::string::npos) {
        // With 8 processors and LP_NUM_THREADS=4 this gives "cpus=8 threads=4"; other renderers
        // add an empty string to the key.
        setup = "cpus=" + std::to_string(std::thread::hardware_concurrency());
        if (const char* threads = std::getenv("LP_NUM_THREADS")) setup += " threads=" + std::string(threads);
    }
    return setup;
}

// The driver's finished program from the cache; 0 when there is none it accepts.
GLuint fromCache(const Api& gl, uint64_t key, const char* name) {
    // Api::Load sets the three binary entry points together or clears them all, so testing one is
    // enough.
    if (!gl.ProgramBinary) return 0;
    std::optional<ProgramCache::Binary> b = ProgramCache::Read(key);
    if (!b) return 0;
    GLuint program = gl.CreateProgram();
    gl.GetError();  // only the binary's own error counts below
    gl.ProgramBinary(program, b->format, b->bytes.data(), static_cast<GLsizei>(b->bytes.size()));
    // Both tests are needed: an unknown format raises a GL error, while a binary the driver
    // rejects may show only as a false link status.
    if (gl.GetError() == GL_NO_ERROR && linked(gl, program)) {
        ProgramCache::CountUse();
        return program;
    }
    // Refused (an updated driver, usually): compiled from source and stored anew. Said once a
    // run: a driver that refuses one refuses them all, and each launch would pay for it unseen.
    if (ProgramCache::FirstRefusal())
        LogWarningf("render", "the GL driver refused the cached program %s (made by another driver or set-up); "
                              "programs are compiled again and the cache renewed", name);
    gl.DeleteProgram(program);
    return 0;
}

void toCache(const Api& gl, uint64_t key, GLuint program) {
    // An empty path means no cache folder is set, so the binary is not fetched from the driver for
    // nothing.
    if (!gl.GetProgramBinary || ProgramCache::PathFor(key).empty()) return;
    GLint length = 0;
    gl.GetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    ProgramCache::Binary b;
    b.bytes.resize(static_cast<size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    gl.GetProgramBinary(program, length, &written, &format, b.bytes.data());
    if (gl.GetError() != GL_NO_ERROR || written <= 0) return;
    // Trimmed to what the driver really wrote, since the stored size and checksum are taken from
    // this vector.
    b.bytes.resize(static_cast<size_t>(written));
    b.format = format;
    ProgramCache::Write(key, b);
}

}  // namespace

bool Program::Build(const Api& gl, const char* name, const char* vertexBody, const char* fragmentBody,
                    const std::string& defines) {
    // The old program goes first, so a failed rebuild leaves id 0 and not the previous program.
    Destroy(gl);
    const uint64_t key = ProgramCache::KeyOf({gl.renderer, gl.version, driverSetup(gl), gl.es ? kEsHeader : kDesktopHeader,
                                              defines, vertexBody, fragmentBody});
    if (GLuint cached = fromCache(gl, key, name)) {
        id_ = cached;
        return true;
    }
    GLuint vs = Compile(gl, GL_VERTEX_SHADER, name, vertexBody, defines);
    // The fragment stage is skipped once the vertex stage has failed, so only the first error is
    // logged.
    GLuint fs = vs ? Compile(gl, GL_FRAGMENT_SHADER, name, fragmentBody, defines) : 0;
    if (!vs || !fs) {
        if (vs) gl.DeleteShader(vs);
        return false;
    }
    GLuint program = gl.CreateProgram();
    // The hint takes effect at the next link, so it must be set before LinkProgram for the binary
    // to be retrievable.
    if (gl.ProgramParameteri) gl.ProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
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
    toCache(gl, key, program);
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

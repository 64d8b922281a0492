#include "platform/render/gl/GlApi.h"

#include "platform/core/Log.h"

namespace engine::gl {

bool Api::Load(void* (*getProcAddress)(const char*)) {
    *this = Api{};
#define FB_GL_LOAD(upper, name)                                                        \
    name = reinterpret_cast<PFNGL##upper##PROC>(getProcAddress("gl" #name));           \
    if (!name) {                                                                       \
        LogWarning("render", "OpenGL function gl" #name " is not available");          \
        return false;                                                                  \
    }
    FB_GL_FUNCTIONS(FB_GL_LOAD)
#undef FB_GL_LOAD
    const GLubyte* v = GetString(GL_VERSION);
    if (!v) {
        LogWarning("render", "no current OpenGL context");
        return false;
    }
    version = reinterpret_cast<const char*>(v);
    if (const GLubyte* r = GetString(GL_RENDERER)) renderer = reinterpret_cast<const char*>(r);
    es = version.find("OpenGL ES") != std::string::npos;
    // Both "3.3" desktop and "ES 3.0" contexts report their major version here.
    GLint major = 0;
    GetIntegerv(GL_MAJOR_VERSION, &major);
    if (GetError() != GL_NO_ERROR || major < 3) {
        LogWarningf("render", "OpenGL 3.3 or OpenGL ES 3.0 is needed, the context is '%s'", version.c_str());
        return false;
    }
    // Program binaries only where the driver names at least one format for them (a desktop
    // context without the feature does not know the query and leaves the count at 0).
    GLint formats = 0;
    GetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    GetError();
    if (formats > 0) {
        GetProgramBinary = reinterpret_cast<PFNGLGETPROGRAMBINARYPROC>(getProcAddress("glGetProgramBinary"));
        ProgramBinary = reinterpret_cast<PFNGLPROGRAMBINARYPROC>(getProcAddress("glProgramBinary"));
        ProgramParameteri = reinterpret_cast<PFNGLPROGRAMPARAMETERIPROC>(getProcAddress("glProgramParameteri"));
        if (!GetProgramBinary || !ProgramBinary || !ProgramParameteri)
            GetProgramBinary = nullptr, ProgramBinary = nullptr, ProgramParameteri = nullptr;
    }
    return true;
}

}  // namespace engine::gl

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
    es = version.find("OpenGL ES") != std::string::npos;
    // Both "3.3" desktop and "ES 3.0" contexts report their major version here.
    GLint major = 0;
    GetIntegerv(GL_MAJOR_VERSION, &major);
    if (GetError() != GL_NO_ERROR || major < 3) {
        LogWarningf("render", "OpenGL 3.3 or OpenGL ES 3.0 is needed, the context is '%s'", version.c_str());
        return false;
    }
    return true;
}

}  // namespace engine::gl

#pragma once
// Private to the GL backend: the GL entry points it uses, loaded at run time from the current
// context. The GLES 3 header supplies types and constants; everything used here exists with
// the same meaning in desktop GL 3.3 core, so one table serves both.

#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

#include <string>

namespace engine::gl {

#define FB_GL_FUNCTIONS(X)                                                                      \
    X(ACTIVETEXTURE, ActiveTexture) X(ATTACHSHADER, AttachShader) X(BINDBUFFER, BindBuffer)     \
    X(BINDFRAMEBUFFER, BindFramebuffer) X(BINDTEXTURE, BindTexture)                             \
    X(BINDVERTEXARRAY, BindVertexArray) X(BLENDFUNCSEPARATE, BlendFuncSeparate)                 \
    X(BUFFERDATA, BufferData) X(BUFFERSUBDATA, BufferSubData)                                   \
    X(CHECKFRAMEBUFFERSTATUS, CheckFramebufferStatus) X(CLEAR, Clear) X(CLEARCOLOR, ClearColor) \
    X(COLORMASK, ColorMask) X(COMPILESHADER, CompileShader)         \
    X(CREATEPROGRAM, CreateProgram) X(CREATESHADER, CreateShader) X(CULLFACE, CullFace)         \
    X(DELETEBUFFERS, DeleteBuffers) X(DELETEFRAMEBUFFERS, DeleteFramebuffers)                   \
    X(DELETEPROGRAM, DeleteProgram) X(DELETESHADER, DeleteShader) X(DETACHSHADER, DetachShader) \
    X(DELETETEXTURES, DeleteTextures) X(DELETEVERTEXARRAYS, DeleteVertexArrays)                 \
    X(DEPTHFUNC, DepthFunc) X(DEPTHMASK, DepthMask) X(DISABLE, Disable)                         \
    X(DISABLEVERTEXATTRIBARRAY, DisableVertexAttribArray) X(DRAWARRAYS, DrawArrays)             \
    X(DRAWARRAYSINSTANCED, DrawArraysInstanced) X(DRAWBUFFERS, DrawBuffers)                     \
    X(DRAWELEMENTS, DrawElements) X(DRAWELEMENTSINSTANCED, DrawElementsInstanced)               \
    X(ENABLE, Enable) X(ENABLEVERTEXATTRIBARRAY, EnableVertexAttribArray)                       \
    X(FINISH, Finish) X(FRAMEBUFFERTEXTURE2D, FramebufferTexture2D) X(FRONTFACE, FrontFace)     \
    X(GENBUFFERS, GenBuffers) X(GENFRAMEBUFFERS, GenFramebuffers) X(GENTEXTURES, GenTextures)   \
    X(GENVERTEXARRAYS, GenVertexArrays) X(GETERROR, GetError) X(GETINTEGERV, GetIntegerv)      \
    X(GETPROGRAMINFOLOG, GetProgramInfoLog) X(GETPROGRAMIV, GetProgramiv)                       \
    X(GETSHADERINFOLOG, GetShaderInfoLog) X(GETSHADERIV, GetShaderiv) X(GETSTRING, GetString)   \
    X(GETUNIFORMLOCATION, GetUniformLocation) X(LINKPROGRAM, LinkProgram)                       \
    X(PIXELSTOREI, PixelStorei) X(POLYGONOFFSET, PolygonOffset) X(READBUFFER, ReadBuffer)       \
    X(READPIXELS, ReadPixels) X(SHADERSOURCE, ShaderSource) X(TEXIMAGE2D, TexImage2D)           \
    X(TEXPARAMETERI, TexParameteri) X(UNIFORM1F, Uniform1f) X(UNIFORM1I, Uniform1i)             \
    X(UNIFORM2F, Uniform2f) X(UNIFORM3F, Uniform3f) X(UNIFORM4F, Uniform4f)                     \
    X(UNIFORMMATRIX4FV, UniformMatrix4fv) X(USEPROGRAM, UseProgram)                             \
    X(VERTEXATTRIBDIVISOR, VertexAttribDivisor) X(VERTEXATTRIBPOINTER, VertexAttribPointer)     \
    X(VIEWPORT, Viewport)                                                                       \
    X(BINDRENDERBUFFER, BindRenderbuffer) X(BLITFRAMEBUFFER, BlitFramebuffer)                   \
    X(DELETERENDERBUFFERS, DeleteRenderbuffers) X(FRAMEBUFFERRENDERBUFFER, FramebufferRenderbuffer) \
    X(GENRENDERBUFFERS, GenRenderbuffers) X(RENDERBUFFERSTORAGEMULTISAMPLE, RenderbufferStorageMultisample)

struct Api {
#define FB_GL_MEMBER(upper, name) PFNGL##upper##PROC name = nullptr;
    FB_GL_FUNCTIONS(FB_GL_MEMBER)
#undef FB_GL_MEMBER

    // Program binaries (GL ES 3.0, GL 4.1 or ARB_get_program_binary): optional, null without.
    PFNGLGETPROGRAMBINARYPROC GetProgramBinary = nullptr;
    PFNGLPROGRAMBINARYPROC ProgramBinary = nullptr;
    PFNGLPROGRAMPARAMETERIPROC ProgramParameteri = nullptr;

    bool es = false;      // the context is OpenGL ES (use the ES shader header)
    std::string version;  // GL_VERSION of the context
    std::string renderer; // GL_RENDERER

    // Loads every entry point from the current context. False (logged, naming the first
    // missing function) when the context lacks one.
    bool Load(void* (*getProcAddress)(const char*));
};

}  // namespace engine::gl

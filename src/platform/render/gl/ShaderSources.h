#pragma once
// Private to the GL backend: GLSL bodies shared by GL 3.3 core and GLES 3.0 (the version and
// precision lines are prepended by Program::Build).

namespace engine::gl::shaders {

extern const char* const kMeshVertex;      // lit, instanced meshes
extern const char* const kMeshFragment;
extern const char* const kDepthVertex;     // shadow-map pass
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;       // full-screen procedural sky
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;  // camera-facing billboards
extern const char* const kParticleFragment;
extern const char* const kUiVertex;        // vector sprites and distance-field text
extern const char* const kUiFragment;

// Vertex attribute locations of instanced mesh drawing.
inline constexpr int kAttrPosition = 0;
inline constexpr int kAttrNormal = 1;
inline constexpr int kAttrModel0 = 2;  // four columns: 2..5
inline constexpr int kAttrColor = 6;
inline constexpr int kAttrParams = 7;

}  // namespace engine::gl::shaders

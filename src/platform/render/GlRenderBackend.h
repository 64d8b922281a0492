#pragma once
// The OpenGL renderer: GL 3.3 core on desktops, GLES 3.0 on phones, chosen by the context
// that is current when CreateResources() runs. No GL header is visible from here.
//
// Per frame: a shadow map for the directional light (soft, filtered), lit instanced meshes
// with hemispheric ambient light and fog, the procedural sky, particle billboards, then the UI
// canvases; the 3D passes draw multisampled where the driver offers it. GPU objects are
// rebuilt by CreateResources() after a context loss; the CPU-side font atlas is baked once and
// kept.

#include <filesystem>
#include <memory>

#include "platform/render/FontFace.h"
#include "platform/render/RenderBackend.h"

namespace engine {

class FontAtlas;

struct GlRenderOptions {
    int shadowMapSize = 1024;  // texels per side
    // Samples per pixel of the 3D passes, at most; 0 or 1: none. Negative: automatic, which is
    // 4 on a GPU and none on a software rasteriser (there 4x doubles the cost of every frame).
    int multisamples = -1;
};

// Returns a function pointer for a GL entry point name ("glClear"), or null.
using GlProcLoader = void* (*)(const char* name);

// fonts may be null (no text is drawn) and must outlive the backend; for DefaultFonts() the
// process's shared atlas is used instead of baking another. A null loader uses
// SDL_GL_GetProcAddress.
// `atlas`, when given, is a baked atlas of `fonts` to share instead.
std::unique_ptr<RenderBackend> CreateGlRenderBackend(const FontSet* fonts, GlRenderOptions options = {},
                                                     GlProcLoader loader = nullptr,
                                                     std::shared_ptr<const FontAtlas> atlas = nullptr);

// Where linked programs are kept between runs (the driver's program binaries, a folder of the
// data folder); empty keeps none. Set before the backend's CreateResources().
void SetGlProgramCacheDirectory(const std::filesystem::path& dir);

}  // namespace engine

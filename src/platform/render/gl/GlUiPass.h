#pragma once
// Private to the GL backend: draws the UI canvases (vector sprites and distance-field text)
// over the 3D view, one draw call per canvas.

#include <array>

#include "platform/render/FontAtlas.h"
#include "platform/render/UiGeometry.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlProgram.h"

namespace engine::gl {

class UiPass {
public:
    // atlas may be unbaked: text is then not drawn.
    bool Create(const Api& gl, const FontAtlas& atlas);
    void Destroy(const Api& gl);
    void Forget();

    // Returns the number of draw calls made.
    int Draw(const Api& gl, const std::vector<UiCanvas>& canvases, const FontSet* fonts, const FontAtlas& atlas);
    int lastQuads() const { return geometry_.quadCount(); }

private:
    struct Variant {
        Program program;
        GLint canvas = -1, atlas = -1, atlasSize = -1, distScale = -1;
        bool failed = false;
    };
    // Variants are built the first time a frame needs them: most screens use a few icons.
    Variant* Use(const Api& gl, int program);

    std::array<Variant, kSpriteShapeCount> variants_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0, atlasTexture_ = 0;
    UiGeometry geometry_;
};

}  // namespace engine::gl

#pragma once
// Turns the frame's UI canvases into one vertex stream for the UI shader: a quad per sprite
// and per glyph, each carrying what the shader needs to evaluate the sprite's distance
// function (shape, local position, half size) or to sample the glyph atlas. Built on the CPU,
// with no GL, so the batching is testable headless.

#include <cstdint>
#include <vector>

#include "platform/render/FontAtlas.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/TextLayout.h"

namespace engine {

struct UiVertex {
    float x, y;            // canvas pixels
    float localX, localY;  // pixels from the sprite centre, before rotation
    float halfW, halfH;    // half size of the sprite
    float r, g, b, a;
    float shape, cornerRadius, thickness, pad;
    float u, v;            // glyph atlas coordinates
    float clipX0, clipY0, clipX1, clipY1;
};

// A run of quads drawn with one shader variant: 0 for plain shapes and text, else the icon's
// shape code (each icon has its own variant).
struct UiBatch {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    Vector2 canvasSize;
    int program = 0;
};

class UiGeometry {
public:
    // Shape code the shader reads for glyph quads (sprite shapes use their enum value).
    static constexpr float kTextShape = 100.0f;
    // Quads grow by this many canvas pixels so antialiased edges are not cut off.
    static constexpr float kEdgeMargin = 1.5f;

    // The shader variant a sprite shape is drawn with (0: the plain one).
    static int ProgramFor(SpriteShape shape) { return shape >= SpriteShape::Coin ? static_cast<int>(shape) : 0; }

    // fonts and atlas may be null (or unbaked): text is then skipped. Batches follow the draw
    // order, so painting order is kept across variants.
    void Build(const std::vector<UiCanvas>& canvases, const FontSet* fonts, const FontAtlas* atlas);

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<UiBatch>& batches() const { return batches_; }
    int quadCount() const { return static_cast<int>(vertices_.size() / 4); }

private:
    void AddSprite(const UiDraw& d);
    void AddText(const UiDraw& d, const FontSet& fonts, const FontAtlas& atlas);
    void AddQuad(const UiVertex corners[4]);
    void Split(int program);  // starts a new batch when the variant changes

    Vector2 canvasSize_;
    bool forceSplit_ = true;

    std::vector<UiVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<UiBatch> batches_;
    TextLayout layout_;
};

}  // namespace engine

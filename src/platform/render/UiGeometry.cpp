/*
 * Turns the draws of UI canvases into one vertex list and one index list, cut into batches by
 * canvas and program. Build walks the draws in order, and Split opens a new batch only when
 * needed. AddSprite and AddText then emit quads through AddQuad, which extends the last batch, so
 * Split has to run first. Draw order is kept throughout.
 */
#include "platform/render/UiGeometry.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kNoClip = 1e9f;

// The clip rectangle travels in every vertex, so draws with different clips can share a batch.
void SetClip(UiVertex& v, const UiDraw& d) {
    if (d.clipped) {
        v.clipX0 = d.clip.xMin();
        v.clipY0 = d.clip.yMin();
        v.clipX1 = d.clip.xMax();
        v.clipY1 = d.clip.yMax();
    } else {
        v.clipX0 = v.clipY0 = -kNoClip;
        v.clipX1 = v.clipY1 = kNoClip;
    }
}

}  // namespace

void UiGeometry::Build(const std::vector<UiCanvas>& canvases, const FontSet* fonts, const FontAtlas* atlas) {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    forceSplit_ = true;
    // Without loaded fonts and a baked atlas, text draws are skipped while sprites are still
    // built.
    const bool canText = fonts && fonts->loaded() && atlas && atlas->baked();
    for (const UiCanvas& canvas : canvases) {
        canvasSize_ = canvas.size;
        for (const UiDraw& d : canvas.draws) {
            // Invisible draws are dropped before Split, so they cannot break up a batch.
            if (d.color.a <= 0.0f) continue;
            if (d.clipped && (d.clip.width <= 0 || d.clip.height <= 0)) continue;
            if (d.kind == UiDrawKind::Sprite) {
                if (d.rect.width <= 0 || d.rect.height <= 0) continue;
                Split(ProgramFor(d.shape));
                AddSprite(d);
            } else if (canText) {
                Split(0);
                AddText(d, *fonts, *atlas);
            }
        }
        // A canvas always starts its own batches (its size differs); drop empty ones.
        std::erase_if(batches_, [&](const UiBatch& b) { return b.indexCount == 0; });
        // The batch now at the back carries this canvas's size, so the next canvas must not extend
        // it.
        forceSplit_ = true;
    }
}

void UiGeometry::Split(int program) {
    // Only neighbouring draws merge: programs 1, 1, 0, 1 give three batches, since joining the
    // last to the first would change the order.
    if (!forceSplit_ && !batches_.empty() && batches_.back().program == program) return;
    forceSplit_ = false;
    UiBatch b;
    b.firstIndex = static_cast<uint32_t>(indices_.size());
    b.canvasSize = canvasSize_;
    b.program = program;
    batches_.push_back(b);
}

// Corners must run around the quad, as the triangles are 0-1-2 and 0-2-3. Indices count from the
// start of the shared vertex list: base 8 gives 8, 9, 10, 8, 10, 11.
void UiGeometry::AddQuad(const UiVertex corners[4]) {
    uint32_t base = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), corners, corners + 4);
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    batches_.back().indexCount += 6;
}

void UiGeometry::AddSprite(const UiDraw& d) {
    const float hw = d.rect.width * 0.5f, hh = d.rect.height * 0.5f;
    // The quad is larger than the shape by the edge margin, while halfW and halfH keep the true
    // size.
    const float ex = hw + kEdgeMargin, ey = hh + kEdgeMargin;
    const Vector2 c = d.rect.center();
    const float rad = d.rotationDeg * Mathf::Deg2Rad;
    const float cs = std::cos(rad), sn = std::sin(rad);
    const float lx[4] = {-ex, ex, ex, -ex}, ly[4] = {-ey, -ey, ey, ey};
    // A 100x40 sprite without a thickness gets 20 * 0.2 = 4, and its corner radius is held to
    // 0..20.
    float thickness = d.thickness > 0 ? d.thickness : std::min(hw, hh) * 0.2f;
    float radius = std::min(std::max(d.cornerRadius, 0.0f), std::min(hw, hh));
    UiVertex q[4];
    for (int i = 0; i < 4; ++i) {
        UiVertex& v = q[i];
        // Only the position is rotated, about the centre; the local coordinates stay in the
        // shape's own axes.
        v.x = c.x + lx[i] * cs - ly[i] * sn;
        v.y = c.y + lx[i] * sn + ly[i] * cs;
        v.localX = lx[i];
        v.localY = ly[i];
        v.halfW = hw;
        v.halfH = hh;
        v.r = d.color.r;
        v.g = d.color.g;
        v.b = d.color.b;
        v.a = d.color.a;
        v.shape = static_cast<float>(d.shape);
        v.cornerRadius = radius;
        v.thickness = thickness;
        v.pad = 0;
        v.u = v.v = 0;
        SetClip(v, d);
    }
    AddQuad(q);
}

void UiGeometry::AddText(const UiDraw& d, const FontSet& fonts, const FontAtlas& atlas) {
    const bool bold = d.style.font == FontStyle::Bold;
    const FontFace* face = fonts.Face(bold);
    LayoutText(*face, d.text, d.style, d.rect, layout_);
    // Atlas glyph offsets are scaled from the bake size to the style's size: text at twice the
    // bake size gives k = 2.
    const float k = d.style.size / static_cast<float>(FontAtlas::kBakeSize);
    for (const PlacedGlyph& g : layout_.glyphs) {
        const AtlasGlyph& a = atlas.Glyph(bold, g.slot);
        if (a.empty) continue;
        const float x0 = g.origin.x + a.x0 * k, x1 = g.origin.x + a.x1 * k;
        const float y0 = g.origin.y + a.y0 * k, y1 = g.origin.y + a.y1 * k;
        const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
        // v is flipped against y: corners at y0 take v1 and those at y1 take v0.
        const float us[4] = {a.u0, a.u1, a.u1, a.u0}, vs[4] = {a.v1, a.v1, a.v0, a.v0};
        UiVertex q[4];
        for (int i = 0; i < 4; ++i) {
            UiVertex& v = q[i];
            v.x = xs[i];
            v.y = ys[i];
            v.localX = v.localY = 0;
            v.halfW = v.halfH = 0;
            v.r = d.color.r;
            v.g = d.color.g;
            v.b = d.color.b;
            v.a = d.color.a;
            v.shape = kTextShape;
            v.cornerRadius = v.thickness = v.pad = 0;
            v.u = us[i];
            v.v = vs[i];
            SetClip(v, d);
        }
        AddQuad(q);
    }
}

}  // namespace engine

#pragma once
// Measures and places text: line breaking, wrapping and alignment. Pure arithmetic over a
// FontFace's metrics, so UI layout gets the same answers headless as the GL renderer draws.
//
// Lines break at '\n'. With wrapping, lines break at spaces so no line is wider than the box;
// a single word wider than the box is broken between characters. Spaces where a line was
// wrapped are dropped, so wrapped lines align flush. '\r' is ignored, '\t' is a space.

#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/FontFace.h"
#include "platform/render/RenderFrame.h"

namespace engine {

struct PlacedGlyph {
    int slot = 0;
    Vector2 origin;  // pen position on the baseline, canvas pixels (Y up)
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;  // visible glyphs only (no spaces)
    std::vector<float> lineWidths;
    Vector2 size;                     // widest line x number of lines times line height
    float lineHeight = 0;
    float scale = 0;                  // font units to canvas pixels
};

// Width of the widest line and the height of all lines. wrapWidth <= 0 means no wrapping.
// Empty text measures (0, 0).
Vector2 MeasureText(const FontFace& face, std::string_view text, float size, float wrapWidth = 0,
                    float lineSpacing = 1.0f);

// The same for a style (face, size, line spacing) of a font set; (0, 0) when the set is empty.
Vector2 MeasureText(const FontSet& fonts, std::string_view text, const TextStyle& style, float wrapWidth = 0);

// Places text inside box by the style's alignment. Text that does not fit overflows the box
// (clipping is the caller's choice); wrapping uses the box width.
void LayoutText(const FontFace& face, std::string_view text, const TextStyle& style, Rect box, TextLayout& out);

}  // namespace engine

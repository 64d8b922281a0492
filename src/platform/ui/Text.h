#pragma once
// A text label drawn with the renderer's DejaVu faces inside the element's rectangle.
//
// Text is measured with the renderer's own layout (TextLayout), which needs no GPU, so sizes
// are the same headless as on screen. Lines break at '\n'; with wrap they also break to fit the
// rectangle's width. With bestFit the drawn size is the largest whole size from minSize to
// maxSize at which the text fits the rectangle (minSize when none does); otherwise fontSize.
// Text that does not fit overflows the rectangle. Sizes are canvas units.

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/UiEnumNames.h"

namespace engine {

class FontFace;

class Text : public Graphic {
    FB_COMPONENT(Text, Graphic)
public:
    std::string text;
    FontStyle font = FontStyle::Regular;
    float fontSize = 24;
    TextAlignH alignH = TextAlignH::Left;
    TextAlignV alignV = TextAlignV::Top;
    bool wrap = false;
    float lineSpacing = 1.0f;
    bool bestFit = false;
    float minSize = 10;
    float maxSize = 40;

    static void describe(TypeBuilder<Text>& t);

    // The face the text is measured and drawn with; null when the fonts are missing.
    const FontFace* face() const;
    // The size drawn now (fontSize, or the best fit for the current rectangle).
    float FittedSize() const;
    // Width of the widest line and height of all lines at the drawn size, wrapped to the
    // rectangle's width when wrap is on. (0, 0) for empty text or without fonts.
    Vector2 PreferredSize() const;
    // The same for any text, size and wrap width (<= 0: no wrapping) in this label's face.
    Vector2 Measure(std::string_view s, float size, float wrapWidth) const;

    void Draw(const RectTransform& rt, const UiDrawState& state, std::vector<UiDraw>& out) const override;

private:
    float BestFit(Vector2 box) const;
    // The last best-fit answer; text and boxes rarely change from frame to frame.
    struct FitKey {
        std::string text;
        Vector2 box;
        FontStyle font;
        bool wrap;
        float lineSpacing, minSize, maxSize;
        bool operator==(const FitKey&) const = default;
    };
    mutable FitKey fitKey_{};
    mutable float fitSize_ = -1;
};

}  // namespace engine

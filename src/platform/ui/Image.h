#pragma once
// A coloured shape: one of the renderer's built-in vector sprites (rectangles, rounded
// rectangles, circles, rings, coin, lock, hand, arrows, icons) filling the element's rectangle.
//
// fillAmount (0..1) shows only part of the shape, as progress and health bars need: the
// rectangle is cut along fillMethod from fillOrigin (0 = left/bottom, 1 = right/top).
// preserveAspect draws the shape as the largest centred square inside the rectangle, so icons
// keep their proportions in a stretched element.

#include "platform/ui/Graphic.h"
#include "platform/ui/UiEnumNames.h"

namespace engine {

enum class ImageFillMethod { Horizontal, Vertical };

}  // namespace engine

FB_ENUM_NAMES(engine::ImageFillMethod, {"Horizontal", 0}, {"Vertical", 1})

namespace engine {

class Image : public Graphic {
    FB_COMPONENT(Image, Graphic)
public:
    SpriteShape shape = SpriteShape::Rect;
    float cornerRadius = 0;  // RoundedRect, canvas units
    float thickness = 0;     // Ring, canvas units (0: a tenth of the size)
    bool preserveAspect = false;
    float fillAmount = 1.0f;
    ImageFillMethod fillMethod = ImageFillMethod::Horizontal;
    int fillOrigin = 0;

    static void describe(TypeBuilder<Image>& t);

    // The part of the element's local rectangle that is drawn (after aspect and fill).
    Rect DrawnRect(Rect local) const;
    void Draw(const RectTransform& rt, const UiDrawState& state, std::vector<UiDraw>& out) const override;
};

}  // namespace engine

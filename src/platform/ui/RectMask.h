#pragma once
// Clips what lies below it to its own rectangle, for drawing and for touches: the viewport of a
// scrolling list. Masks nest (the clip is the intersection). Its own graphics are not clipped
// by it. Clipping is by the axis-aligned bounds of the rectangle on the canvas.

#include "platform/core/World.h"

namespace engine {

class RectMask : public Component {
    FB_COMPONENT(RectMask, Component)
public:
    static void describe(TypeBuilder<RectMask>&) {}
};

}  // namespace engine

#pragma once
// The benchmark's frame: 500 lit, shadow-casting meshes on a ground under a cloudy sky, and a
// full game UI (panels, buttons with icons, coin counters, a text block) at 1280x720.

#include "platform/render/RenderFrame.h"

namespace engine::bench {

RenderFrame MakeBenchFrame(int width, int height, int meshes = 500);

}  // namespace engine::bench

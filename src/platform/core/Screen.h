#pragma once
// Size of the screen (window drawable) in pixels. Headless runs keep the default 1280x720.

namespace engine {

struct Screen {
    int width = 1280;
    int height = 720;
    float dpi = 96;
    bool fullScreen = false;
};

}  // namespace engine

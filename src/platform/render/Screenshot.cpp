/*
 * Saves a rendered frame as a PNG: SaveScreenshot has the backend fill a PixelImage, which
 * WritePng checks and passes to stb_image_write.
 */
#include "platform/render/Screenshot.h"

#include <stb_image_write.h>

#include "platform/core/Log.h"

namespace engine {

Color PixelImage::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::black();
    // Four bytes per pixel, row by row: with width 10, pixel (3, 2) starts at byte (2 * 10 + 3) *
    // 4 = 92.
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool WritePng(const PixelImage& image, const std::string& path) {
    // stb reads height rows of width * 4 bytes, so the buffer must hold exactly that many.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        LogWarningf("render", "screenshot '%s': no image to write", path.c_str());
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        LogWarningf("render", "screenshot '%s': cannot write the file", path.c_str());
        return false;
    }
    return true;
}

bool SaveScreenshot(RenderBackend& backend, const std::string& path) {
    PixelImage image;
    if (!backend.ReadPixels(image)) return false;
    return WritePng(image, path);
}

}  // namespace engine

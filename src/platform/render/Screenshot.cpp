/*
 * Turns a backend's rendered pixels into a PNG file. SaveScreenshot reads the pixels into a
 * PixelImage and passes it to WritePng, which checks it, encodes it in memory and then writes the
 * file.
 */
#include "platform/render/Screenshot.h"

#include <stb_image_write.h>

#include <vector>

#include "platform/core/CacheFile.h"
#include "platform/core/Log.h"

namespace engine {

Color PixelImage::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::black();
    // Four bytes per pixel, rows without padding: in an image 4 wide, pixel (1, 2) starts at byte
    // (2 * 4 + 1) * 4 = 36.
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool WritePng(const PixelImage& image, const std::string& path) {
    // The encoder trusts the dimensions it is given, so a buffer of another size would be read out
    // of bounds.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        LogWarningf("render", "screenshot '%s': no image to write", path.c_str());
        return false;
    }
    // Encoded in memory and written whole: the library's own file writer does not check its
    // writes, so a full disk would leave a cut file and report success.
    std::vector<unsigned char> png;
    // The encoder hands `png` back as `context`; having no capture lets the lambda convert to the
    // plain function pointer it expects.
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
    };
    // If encoding fails, the || stops before WriteFileWhole, so no file is touched.
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(), image.width * 4) ||
        !WriteFileWhole(path, {std::as_bytes(std::span<const unsigned char>(png))}, "render", "the screenshot")) {
        LogWarningf("render", "screenshot '%s': cannot write the file", LogText(path).c_str());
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

#pragma once
// Writing rendered frames to PNG files.

#include <string>

#include "platform/render/RenderBackend.h"

namespace engine {

// Writes an image as an 8-bit RGBA PNG. False (logged) when the image is empty or the file
// cannot be written.
bool WritePng(const PixelImage& image, const std::string& path);

// Reads the backend's last frame and writes it. Call after Render and before the buffers are
// swapped.
bool SaveScreenshot(RenderBackend& backend, const std::string& path);

}  // namespace engine

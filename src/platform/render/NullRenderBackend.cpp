/*
 * Stands in for a GPU renderer by keeping a copy of the last frame and its counts, which the
 * accessors and Texts() then report.
 */
#include "platform/render/NullRenderBackend.h"

#include "platform/core/Log.h"

namespace engine {

bool NullRenderBackend::CreateResources() {
    hasResources_ = true;
    ++builds_;
    return true;
}

void NullRenderBackend::ReleaseResources(bool) { hasResources_ = false; }

void NullRenderBackend::Render(const RenderFrame& frame, int width, int height) {
    // A deep copy, because the caller clears and refills its own frame for the next one.
    last_ = frame;
    width_ = width;
    height_ = height;
    ++stats_.frames;
    stats_.meshes = static_cast<int>(frame.meshes.size());
    stats_.uiQuads = 0;
    for (const UiCanvas& c : frame.canvases) stats_.uiQuads += static_cast<int>(c.draws.size());
    stats_.drawCalls = 0;
}

bool NullRenderBackend::ReadPixels(PixelImage& out) {
    // Emptied first, so a failed read leaves no old image behind.
    out = PixelImage{};
    if (!warnedPixels_) LogWarning("render", "the null renderer has no pixels to read");
    warnedPixels_ = true;
    return false;
}

std::vector<std::string> NullRenderBackend::Texts() const {
    std::vector<std::string> texts;
    for (const UiCanvas& c : last_.canvases)
        for (const UiDraw& d : c.draws)
            if (d.kind == UiDrawKind::Text) texts.push_back(d.text);
    return texts;
}

}  // namespace engine

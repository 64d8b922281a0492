#pragma once
// The renderer of headless runs: draws nothing and records what it was asked to draw, so tests
// can check what a scene would show (which meshes, their colours, UI texts) without a GPU.

#include "platform/render/RenderBackend.h"

namespace engine {

class NullRenderBackend final : public RenderBackend {
public:
    const char* Name() const override { return "null"; }
    bool CreateResources() override;
    void ReleaseResources(bool contextAlive) override;
    bool HasResources() const override { return hasResources_; }
    void Render(const RenderFrame& frame, int width, int height) override;
    // There are no pixels headless: always false, logged once.
    bool ReadPixels(PixelImage& out) override;
    bool CanReadPixels() const override { return false; }
    RenderStats Stats() const override { return stats_; }

    // The last frame as it was submitted, and the size it was drawn at.
    const RenderFrame& lastFrame() const { return last_; }
    int lastWidth() const { return width_; }
    int lastHeight() const { return height_; }
    int resourceBuilds() const { return builds_; }
    // Texts of the last frame's UI, in draw order.
    std::vector<std::string> Texts() const;

private:
    RenderFrame last_;
    RenderStats stats_;
    int width_ = 0, height_ = 0;
    int builds_ = 0;
    bool hasResources_ = false;
    bool warnedPixels_ = false;
};

}  // namespace engine

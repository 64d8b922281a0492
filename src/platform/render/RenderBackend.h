#pragma once
// The contract every renderer implements. Two exist: the OpenGL one (GL 3.3 core or GLES 3.0,
// on whatever context is current) and the null one (records frames; headless runs and tests).
//
// Life cycle, in the order the runner calls it:
//   CreateResources()    once a context is current; again after the context was lost and a
//                        new one made. Returns false (and logs) when the GPU side cannot be
//                        built; Render() then draws nothing until a later call succeeds.
//   Render(frame, w, h)  once per frame, into the current framebuffer of w x h pixels.
//   ReadPixels(image)    optionally after Render and before the buffers are swapped.
//   ReleaseResources(alive)  before the context goes away (alive: GL may still be called to
//                        delete objects) or after it is already gone (alive false: handles are
//                        only forgotten).
// Everything is called from the thread that owns the context.

#include <cstdint>
#include <vector>

#include "platform/render/RenderFrame.h"

namespace engine {

// 8-bit RGBA pixels, top row first.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Color PixelAt(int x, int y) const;  // x from the left, y from the top; black outside
};

struct RenderStats {
    int frames = 0;
    int drawCalls = 0;      // of the last frame
    int meshes = 0;         // mesh draws of the last frame
    int uiQuads = 0;        // sprite and glyph quads of the last frame
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual const char* Name() const = 0;
    virtual bool CreateResources() = 0;
    virtual void ReleaseResources(bool contextAlive) = 0;
    virtual bool HasResources() const = 0;
    virtual void Render(const RenderFrame& frame, int width, int height) = 0;
    // The framebuffer as last rendered. False (logged) when there is nothing to read.
    virtual bool ReadPixels(PixelImage& out) = 0;
    // Whether ReadPixels can give pixels at all (false for the null renderer).
    virtual bool CanReadPixels() const = 0;
    virtual RenderStats Stats() const = 0;
};

}  // namespace engine

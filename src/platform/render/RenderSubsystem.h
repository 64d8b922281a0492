#pragma once
// The rendering service of a World. After LateUpdate (EndFrame) it gathers what the scene shows
// - the main camera, the first directional light, the scene's render settings and sky, every
// visible MeshRenderer and ParticleSystem, and the UI canvases submitted this frame - into one
// RenderFrame and hands it to the backend. Headless runs use the null backend, which records
// the frame; the windowed runner swaps in the GL backend once its context exists.
//
// Components reach it with world().GetSubsystem<RenderSubsystem>().

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Subsystem.h"
#include "platform/render/FontFace.h"
#include "platform/render/Material.h"
#include "platform/render/RenderBackend.h"

namespace engine {

class Camera;
class FontAtlas;
class Light;
class MeshRenderer;
class ParticleSystem;
class RenderSettings;
class World;

class RenderSubsystem : public Subsystem {
public:
    // UI draws its canvases in EndFrame before this service (lower order).
    static constexpr int kOrder = 200;

    explicit RenderSubsystem(World& world);
    ~RenderSubsystem() override;

    RenderBackend& backend() { return *backend_; }
    // Replaces the backend and builds its resources (the old one releases its own). Used by
    // the windowed runner with the GL backend once the context is current.
    void UseBackend(std::unique_ptr<RenderBackend> backend);

    // The faces text is drawn and measured with (loaded once per process).
    const FontSet& fonts() const { return *fonts_; }

    // A canvas for this frame's UI, drawn in the order added. Valid until this frame renders.
    UiCanvas& AddCanvas(Vector2 size);

    // The scene's sky material: the RenderSettings component's when the scene has one.
    MaterialPtr skybox() const;
    void SetSkybox(MaterialPtr material);

    // The camera the frame is drawn from: the active camera tagged "MainCamera", else the first
    // active camera; null when there is none.
    Camera* ViewCamera() const;
    // Writes a PNG of the next rendered frame. False when the backend has no pixels (headless).
    bool RequestScreenshot(std::string path);
    // Draws the last frame again, if screenshots are waiting (a quit right after asking).
    void RenderPendingScreenshots(World& world);
    // Screenshots asked for that could not be written whole (logged each); the run's exit code
    // says so.
    int failedScreenshots() const { return failedShots_; }

    // What was drawn last (for tests and dumps).
    const RenderFrame& lastFrame() const { return frame_; }

    // Off in headless runs, which have no renderer to feed: nothing is gathered or handed to
    // the backend, and the UI builds no draws. On by default, so tests see the frame.
    void SetGathering(bool on) { gathering_ = on; }
    bool gathering() const { return gathering_; }

    void EndFrame(World& world) override;

    void SceneUnloading(World& world) override;

    // Cameras that have woken and not been destroyed, in the order they woke.
    const std::vector<Camera*>& cameras() const { return cameras_; }

    // -- for the components --
    void Register(Camera* c);
    void Unregister(Camera* c);
    void Register(Light* l);
    void Unregister(Light* l);
    void Register(MeshRenderer* r);
    void Unregister(MeshRenderer* r);
    void Register(ParticleSystem* p);
    void Unregister(ParticleSystem* p);
    void Register(RenderSettings* s);
    void Unregister(RenderSettings* s);

private:
    void Gather();
    RenderSettings* ActiveSettings() const;

    std::unique_ptr<RenderBackend> backend_;
    std::shared_ptr<const FontSet> fonts_;
    RenderFrame frame_;
    std::vector<UiCanvas> pendingCanvases_;
    std::vector<std::string> pendingShots_;
    int failedShots_ = 0;
    MaterialPtr fallbackSky_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<ParticleSystem*> particles_;
    std::vector<RenderSettings*> settings_;
    bool gathering_ = true;
};

// The process's DejaVu faces, loaded on first use; an empty set (logged) when the fonts are
// missing, so text measures as nothing rather than failing.
std::shared_ptr<const FontSet> DefaultFonts();
// The glyph atlas of DefaultFonts(), baked once per process on first use. Thread-safe: the
// windowed runner starts it on a worker while the window opens.
std::shared_ptr<const FontAtlas> DefaultAtlas();
// Where DefaultAtlas() keeps its bake between runs (a folder of the data folder); empty bakes
// every run. Set before the first DefaultAtlas().
void SetFontAtlasDirectory(const std::filesystem::path& dir);
// Where the build leaves the atlas it bakes (tools/atlas), read when the run has none saved
// of its own; empty for none. Set before the first DefaultAtlas().
std::filesystem::path& ShippedFontAtlasDirectory();

}  // namespace engine

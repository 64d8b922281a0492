/*
 * Keeps lists of the scene's cameras, lights, mesh renderers, particle systems and settings, and
 * turns them into one RenderFrame per EndFrame. Components add and remove themselves through
 * Register and Unregister; canvases and screenshot paths queue up during the frame. EndFrame then
 * runs Gather, renders, and writes the waiting screenshots, in that order. The gathered frame is
 * kept until the next Gather, so it can be rendered again for late screenshots. Fonts and glyph
 * atlas are built once and shared by the whole process.
 */
#include "platform/render/RenderSubsystem.h"

#include <algorithm>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screenshot.h"

namespace engine {

FB_REGISTER_SUBSYSTEM(RenderSubsystem, RenderSubsystem::kOrder)

std::shared_ptr<const FontSet> DefaultFonts() {
    static std::once_flag once;
    static std::shared_ptr<const FontSet> fonts;
    std::call_once(once, [] {
        auto set = std::make_shared<FontSet>();
        // The set is published even when loading fails, and call_once has then completed, so later
        // calls return the same set without trying again.
        if (!set->Load()) LogWarning("render", "UI text needs the DejaVu fonts (fonts-dejavu-core)");
        fonts = std::move(set);
    });
    return fonts;
}

namespace {
// A function-local static is constructed on first use, so the setter works even during the static
// initialisation of another source file.
std::filesystem::path& atlasDir() {
    static std::filesystem::path dir;
    return dir;
}
}  // namespace

void SetFontAtlasDirectory(const std::filesystem::path& dir) { atlasDir() = dir; }

std::filesystem::path& ShippedFontAtlasDirectory() {
#ifdef FB_SHIPPED_ATLAS_DIR
    static std::filesystem::path dir = FB_SHIPPED_ATLAS_DIR;
#else
    static std::filesystem::path dir;
#endif
    return dir;
}

std::shared_ptr<const FontAtlas> DefaultAtlas() {
    static std::once_flag once;
    static std::shared_ptr<const FontAtlas> atlas;
    // Threads that arrive during the bake block here until it is done, so each gets the finished
    // atlas. DefaultFonts() has its own once flag and can run inside this one without deadlock.
    std::call_once(once, [] {
        auto baked = std::make_shared<FontAtlas>();
        // The run's own saved bake, else the one the build made, else a bake (saved for the
        // next launch): a first launch of a built game bakes nothing either.
        const FontSet& fonts = *DefaultFonts();
        if (!baked->LoadSaved(fonts, atlasDir()) && !baked->LoadSaved(fonts, ShippedFontAtlasDirectory()))
            baked->BakeOrLoad(fonts, atlasDir());
        atlas = std::move(baked);
    });
    return atlas;
}

// Starting with the null backend means backend_ is never null, so the other methods use it
// unchecked.
RenderSubsystem::RenderSubsystem(World&)
    : backend_(std::make_unique<NullRenderBackend>()), fonts_(DefaultFonts()) {
    backend_->CreateResources();
}

RenderSubsystem::~RenderSubsystem() = default;

void RenderSubsystem::UseBackend(std::unique_ptr<RenderBackend> backend) {
    // A null argument keeps the current backend, which preserves that rule.
    if (!backend) return;
    backend_ = std::move(backend);
    if (!backend_->HasResources()) backend_->CreateResources();
}

UiCanvas& RenderSubsystem::AddCanvas(Vector2 size) {
    pendingCanvases_.emplace_back();
    pendingCanvases_.back().size = size;
    return pendingCanvases_.back();
}

// Settings are tried in the order they registered; the first active one wins and any others are
// ignored.
RenderSettings* RenderSubsystem::ActiveSettings() const {
    for (RenderSettings* s : settings_)
        if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

MaterialPtr RenderSubsystem::skybox() const {
    // An active component with a null skybox gives null here, not fallbackSky_; Gather then keeps
    // the default SkySettings.
    if (RenderSettings* s = ActiveSettings()) return s->skybox;
    return fallbackSky_;
}

void RenderSubsystem::SetSkybox(MaterialPtr material) {
    if (RenderSettings* s = ActiveSettings()) s->skybox = std::move(material);
    else fallbackSky_ = std::move(material);
}

// With an untagged camera first and a tagged one second, both active, the second is returned;
// `first` is used only once the whole list holds no active tagged camera.
Camera* RenderSubsystem::ViewCamera() const {
    Camera* first = nullptr;
    for (Camera* c : cameras_) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

// A sky set without a settings component belongs to the scene that set it, so it must not carry
// over into the next one.
void RenderSubsystem::SceneUnloading(World&) { fallbackSky_.reset(); }

void RenderSubsystem::EndFrame(World& world) {
    if (!gathering_) {
        // The queues are emptied here too, or they would grow with each frame that is not
        // gathered.
        pendingCanvases_.clear();
        pendingShots_.clear();
        return;
    }
    Gather();
    backend_->Render(frame_, world.screen.width, world.screen.height);
    pendingCanvases_.clear();
    // One render serves all waiting paths. This must follow Render, because SaveScreenshot reads
    // back what was just drawn; a failed path is counted and not retried.
    for (const std::string& path : pendingShots_)
        if (!SaveScreenshot(*backend_, path)) ++failedShots_;
    pendingShots_.clear();
}

void RenderSubsystem::RenderPendingScreenshots(World& world) {
    if (pendingShots_.empty()) return;
    // The last frame as it was gathered, UI included: other services added their canvases
    // during that frame's EndFrame, which does not run again here.
    backend_->Render(frame_, world.screen.width, world.screen.height);
    for (const std::string& path : pendingShots_)
        if (!SaveScreenshot(*backend_, path)) ++failedShots_;
    pendingShots_.clear();
}

// True means only that the path is queued. A later failure to read or write shows up in
// failedShots_.
bool RenderSubsystem::RequestScreenshot(std::string path) {
    if (!backend_->CanReadPixels()) return false;
    pendingShots_.push_back(std::move(path));
    return true;
}

void RenderSubsystem::Gather() {
    frame_.Clear();
    // The swap hands over the canvases without copying their draws. Clear() has just emptied
    // frame_.canvases, so the pending list ends up empty.
    frame_.canvases.swap(pendingCanvases_);

    Camera* cam = ViewCamera();
    frame_.hasCamera = cam != nullptr;
    if (cam) {
        CameraView& v = frame_.camera;
        v.view = cam->worldToCameraMatrix();
        v.projection = cam->projectionMatrix();
        v.position = cam->transform().position();
        v.forward = cam->transform().forward();
        v.farClip = cam->farClipPlane;
        v.drawSky = cam->clearFlags == CameraClearFlags::Skybox;
        v.clearColor = cam->backgroundColor;
    }

    frame_.light = DirectionalLight{};
    // DirectionalLight defaults to enabled, so it is switched off first; otherwise a scene without
    // an active light would be lit by the defaults.
    frame_.light.enabled = false;
    for (Light* l : lights_) {
        if (!l->isActiveAndEnabled()) continue;
        DirectionalLight& d = frame_.light;
        d.enabled = true;
        d.direction = l->transform().forward();
        d.color = l->color;
        // Out-of-range scene values are limited here: an intensity of -0.5 becomes 0, a shadow
        // strength of 1.4 becomes 1 and a shadow distance of 0.2 becomes 1.
        d.intensity = std::max(l->intensity, 0.0f);
        d.shadows = l->shadows != LightShadows::None;
        d.shadowStrength = Mathf::Clamp01(l->shadowStrength);
        d.shadowDistance = std::max(l->shadowDistance, 1.0f);
        break;
    }

    // Resetting to defaults each frame keeps values from settings that have since been disabled or
    // destroyed out of this frame.
    frame_.sky = SkySettings{};
    frame_.ambient = AmbientLight{};
    frame_.fog = FogSettings{};
    if (RenderSettings* s = ActiveSettings()) {
        frame_.ambient.sky = s->ambientSkyColor;
        frame_.ambient.ground = s->ambientGroundColor;
        frame_.ambient.intensity = std::max(s->ambientIntensity, 0.0f);
        frame_.fog.enabled = s->fog;
        frame_.fog.colorFromSky = s->fogFromSky;
        frame_.fog.color = s->fogColor;
        frame_.fog.density = std::max(s->fogDensity, 0.0f);
        frame_.fog.start = std::max(s->fogStart, 0.0f);
    }
    if (MaterialPtr sky = skybox()) frame_.sky = sky->Sky();

    // Without a camera the mesh and particle lists stay empty, while canvases, light and sky are
    // already filled in.
    if (!cam) return;
    for (MeshRenderer* r : renderers_) {
        if (!r->isActiveAndEnabled()) continue;
        MeshDraw d;
        d.mesh = r->mesh;
        d.model = r->transform().localToWorldMatrix();
        // Only the first material counts. With none, the draw keeps MeshDraw's white colour and
        // default surface.
        if (!r->materials.empty()) {
            d.color = r->materials.front().color;
            d.surface = r->materials.front().Surface();
        }
        d.castShadows = r->castShadows;
        d.receiveShadows = r->receiveShadows;
        frame_.meshes.push_back(d);
    }
    for (ParticleSystem* p : particles_)
        if (p->isActiveAndEnabled()) p->Collect(frame_.particles);
}

// The lists hold plain pointers and own nothing, so a component must unregister before it is
// destroyed. Registration order decides which light, settings and untagged camera win, and
// std::erase preserves it.
void RenderSubsystem::Register(Camera* c) { cameras_.push_back(c); }
void RenderSubsystem::Unregister(Camera* c) { std::erase(cameras_, c); }
void RenderSubsystem::Register(Light* l) { lights_.push_back(l); }
void RenderSubsystem::Unregister(Light* l) { std::erase(lights_, l); }
void RenderSubsystem::Register(MeshRenderer* r) { renderers_.push_back(r); }
void RenderSubsystem::Unregister(MeshRenderer* r) { std::erase(renderers_, r); }
void RenderSubsystem::Register(ParticleSystem* p) { particles_.push_back(p); }
void RenderSubsystem::Unregister(ParticleSystem* p) { std::erase(particles_, p); }
void RenderSubsystem::Register(RenderSettings* s) { settings_.push_back(s); }
void RenderSubsystem::Unregister(RenderSettings* s) { std::erase(settings_, s); }

}  // namespace engine

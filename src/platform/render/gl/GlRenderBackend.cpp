/*
 * Draws a RenderFrame through OpenGL. CreateResources has to succeed before Render draws anything,
 * and ReleaseResources undoes it with or without a live context. For a frame with a camera,
 * BuildInstances turns the meshes into one instance stream and lists of groups that point into it;
 * the stream is uploaded once, then the shadow, opaque, sky, transparent and particle passes run
 * in that order, and the UI goes on top. The passes hand results on through members (palette_,
 * shadowsOn_, shadowFit_, fogColor_) and through GL state left bound, so moving a pass means
 * checking what it leaves behind.
 */
#include "platform/render/GlRenderBackend.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <string>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/RenderSubsystem.h"
#include "platform/render/ShadowFit.h"
#include "platform/render/SkyPalette.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlMeshSet.h"
#include "platform/render/gl/GlMultisampleTarget.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlProgramCache.h"
#include "platform/render/gl/GlShadowMap.h"
#include "platform/render/gl/GlUiPass.h"
#include "platform/render/gl/ShaderSources.h"

namespace engine {
namespace {

using namespace gl;

// Approximates the display curve with a power of 2.2. The scale is applied after the curve, so a
// light intensity acts linearly: 0.5 becomes about 0.218, and with scale 2 about 0.435. Alpha is
// passed through unchanged.
Color ToLinear(Color c, float scale = 1.0f) {
    return {std::pow(c.r, 2.2f) * scale, std::pow(c.g, 2.2f) * scale, std::pow(c.b, 2.2f) * scale, c.a};
}

// Stands in when the caller gives no loader of its own.
void* SdlLoader(const char* name) { return SDL_GL_GetProcAddress(name); }

// Uniform locations of one mesh variant. FindUniforms fills the fields by position, so a change of
// order here must be made there too.
struct MeshUniforms {
    GLint viewProj, lightDir, lightColor, ambientSky, ambientGround, cameraPos, shadowMatrix, shadowMap, shadow,
        shadowRange, fog, fogColor;
};

// Locations of the sky variant in use. UseSky fills them by position, so the field order must
// match its list.
struct SkyUniforms {
    GLint invViewProjRot, zenith, horizon, ground, sunColor, cloudColor, sunDir, sky, rotation;
};

struct ParticleUniforms {
    GLint viewProj, cameraRight, cameraUp, cameraPos, fog, fogColor;
};

// A run of instances of one mesh kind in the frame's instance stream, drawn with one of the
// mesh program's variants (0 without shadow lookups, 1 with).
struct Group {
    MeshKind kind;
    // Both count instances from the start of instances_, not bytes.
    size_t first, count;
    int variant = 0;
};

// Where an opaque mesh goes in the stream: by variant and kind, then nearest first.
struct OpaqueKey {
    int variant;
    int kind;
    // Distance of the mesh's centre along the camera's forward axis, not the straight-line
    // distance; negative behind the camera.
    float depth;
    // Position in frame.meshes. It also breaks ties, so equal meshes keep one order from frame to
    // frame.
    size_t index;
};

class GlRenderBackend final : public RenderBackend {
public:
    // Makes no GL call, so a backend can be constructed before a context exists; GL work starts in
    // CreateResources.
    GlRenderBackend(const FontSet* fonts, GlRenderOptions options, GlProcLoader loader,
                    std::shared_ptr<const FontAtlas> atlas)
        : fonts_(fonts), options_(options), loader_(loader ? loader : &SdlLoader), atlas_(std::move(atlas)) {
        // A size of 0 becomes 64, which also keeps the texel size 1 / shadowMapSize finite in
        // SetMeshUniforms.
        options_.shadowMapSize = std::clamp(options_.shadowMapSize, 64, 8192);
    }
    // With ready_ set the GL objects are deleted, so the context must still be current. After
    // ReleaseResources(false) ready_ is false and no GL call is made.
    ~GlRenderBackend() override { ReleaseResources(ready_); }

    const char* Name() const override { return "opengl"; }
    bool HasResources() const override { return ready_; }
    RenderStats Stats() const override { return stats_; }

    // May be called again to rebuild everything. After a lost context, call
    // ReleaseResources(false) first: while ready_ is set, the old names are deleted as if their
    // context were still alive.
    bool CreateResources() override {
        if (ready_) ReleaseResources(true);
        if (!gl_.Load(loader_)) return false;
        // Runs only while there is no atlas: one passed to the constructor or baked earlier is
        // reused, so a new context does not cost another bake.
        if (!atlas_ && fonts_ && fonts_->loaded()) {
            // The default font set shares the process's default atlas; another set gets an atlas
            // of its own.
            if (fonts_ == DefaultFonts().get()) {
                atlas_ = DefaultAtlas();
            } else {
                auto own = std::make_shared<FontAtlas>();
                own->Bake(*fonts_);
                atlas_ = std::move(own);
            }
        }
        // Without fonts the UI pass still needs an atlas object; this empty one makes it create a
        // 1x1 texture.
        static const FontAtlas kNoAtlas;
        const FontAtlas& atlas = atlas_ ? *atlas_ : kNoAtlas;
        // The chain stops at the first failure, and the branch below then frees whatever was
        // already made. The array index equals the FB_SHADOWS value, which the rest of the class
        // relies on when it picks a variant.
        bool ok = meshPrograms_[0].Build(gl_, "mesh", shaders::kMeshVertex, shaders::kMeshFragment,
                                         "#define FB_SHADOWS 0\n") &&
                  meshPrograms_[1].Build(gl_, "mesh", shaders::kMeshVertex, shaders::kMeshFragment,
                                         "#define FB_SHADOWS 1\n") &&
                  depthProgram_.Build(gl_, "shadow", shaders::kDepthVertex, shaders::kDepthFragment) &&
                  particleProgram_.Build(gl_, "particle", shaders::kParticleVertex, shaders::kParticleFragment) &&
                  meshes_.Create(gl_) && shadowMap_.Create(gl_, options_.shadowMapSize) && ui_.Create(gl_, atlas) &&
                  CreateParticleBuffers();
        if (!ok) {
            LogError("render", "cannot build the OpenGL resources; nothing will be drawn");
            ReleaseResources(true);
            return false;
        }
        FindUniforms();
        // A negative option means automatic: 0 samples on a CPU renderer, 4 otherwise. Zero or
        // more is taken as given.
        samples_ = options_.multisamples >= 0 ? options_.multisamples : SoftwareRasteriser() ? 0 : 4;
        // A core profile refuses to draw without a vertex array bound, even when no attribute is
        // read; DrawSky binds this one.
        gl_.GenVertexArrays(1, &emptyVao_);
        // GL keeps an error flag until it is read, so this one check also covers the uniform
        // lookups above.
        ready_ = gl_.GetError() == GL_NO_ERROR;
        if (!ready_) {
            LogError("render", "OpenGL reported an error while building resources");
            ReleaseResources(true);
        }
        return ready_;
    }

    // Mesa's llvmpipe and softpipe, and similar CPU renderers, name themselves in GL_RENDERER.
    bool SoftwareRasteriser() const {
        const auto* name = reinterpret_cast<const char*>(gl_.GetString(GL_RENDERER));
        // No renderer string counts as hardware, so the automatic setting then asks for 4 samples.
        if (!name) return false;
        const std::string renderer = name;
        // Matched as substrings, since drivers add details such as version numbers around the
        // name. The match is case-sensitive.
        for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
            if (renderer.find(soft) != std::string::npos) return true;
        return false;
    }

    // Works in two steps: delete the objects if their context lives, then forget the names in
    // either case. Names of a dead context must not be deleted later, because a new context may
    // have given the same numbers to other objects. The atlas in atlas_ stays.
    void ReleaseResources(bool contextAlive) override {
        // DeleteProgram is null when the GL functions were never loaded; there is nothing to
        // delete then.
        if (contextAlive && gl_.DeleteProgram) {
            for (Program& p : meshPrograms_) p.Destroy(gl_);
            for (Program& p : skyPrograms_) p.Destroy(gl_);
            depthProgram_.Destroy(gl_);
            particleProgram_.Destroy(gl_);
            meshes_.Destroy(gl_);
            shadowMap_.Destroy(gl_);
            multisample_.Destroy(gl_);
            ui_.Destroy(gl_);
            if (particleVao_) gl_.DeleteVertexArrays(1, &particleVao_);
            if (particleCorners_) gl_.DeleteBuffers(1, &particleCorners_);
            if (particleInstances_) gl_.DeleteBuffers(1, &particleInstances_);
            if (emptyVao_) gl_.DeleteVertexArrays(1, &emptyVao_);
        }
        for (Program& p : meshPrograms_) p.Forget();
        for (Program& p : skyPrograms_) p.Forget();
        // Sky variants that failed to build get another try after the next CreateResources.
        skyFailed_ = {};
        depthProgram_.Forget();
        particleProgram_.Forget();
        meshes_.Forget();
        shadowMap_.Forget();
        multisample_.Forget();
        ui_.Forget();
        particleVao_ = particleCorners_ = particleInstances_ = emptyVao_ = 0;
        ready_ = false;
    }

    void Render(const RenderFrame& frame, int width, int height) override {
        // Kept at 1 or more, and stored even when nothing can be drawn; ReadPixels sizes its image
        // by these.
        width_ = std::max(width, 1);
        height_ = std::max(height, 1);
        if (!ready_) return;
        // frames counts up over the backend's life, while the draw calls and meshes start again
        // with each drawn frame.
        stats_.frames++;
        stats_.drawCalls = 0;
        stats_.meshes = 0;

        GLint target = 0;
        // Whatever framebuffer the caller has bound is the destination. The shadow and multisample
        // passes bind their own, so its name is kept to come back to.
        gl_.GetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
        palette_ = PaletteFor(frame.sky);

        if (frame.hasCamera) {
            // Must come first: it decides shadowsOn_ and fills casters_. The upload precedes the
            // shadow pass because the casters lie in the same stream as the visible meshes.
            BuildInstances(frame);
            meshes_.Upload(gl_, instances_);
            if (shadowsOn_) {
                shadowFit_ = FitShadow(frame.camera, frame.light, options_.shadowMapSize);
                shadowMap_.Begin(gl_);
                gl_.UseProgram(depthProgram_.id());
                SetMatrix(gl_, depthProgram_.Uniform(gl_, "uLightViewProj"), shadowFit_.lightViewProj);
                for (const Group& g : casters_) Draw(g, true);
                shadowMap_.End(gl_, static_cast<GLuint>(target));
            }
        }

        // The 3D passes draw multisampled where the driver can; the UI goes on top afterwards.
        const bool multisampled = frame.hasCamera && multisample_.Begin(gl_, static_cast<GLuint>(target), width_, height_, samples_);
        // Binds the target again so that it is certain, whatever ran before.
        if (!multisampled) gl_.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        gl_.Viewport(0, 0, width_, height_);
        // glClear obeys the colour and depth masks, so both must be open before the clear below.
        gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl_.DepthMask(GL_TRUE);
        gl_.Disable(GL_BLEND);
        Color clear = frame.hasCamera ? frame.camera.clearColor : Color::black();
        // The sky covers this colour later. If its program cannot be built, DrawSky returns early
        // and the horizon colour remains as the background.
        if (frame.hasCamera && frame.camera.drawSky) clear = palette_.horizon;
        gl_.ClearColor(clear.r, clear.g, clear.b, 1.0f);
        gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        if (frame.hasCamera) {
            // Worked out once for meshes and particles, which read it through SetFog. When the fog
            // should follow the sky but no sky is drawn, the clear colour takes its place, so
            // distant things still fade into the background.
            fogColor_ = frame.fog.colorFromSky ? (frame.camera.drawSky ? palette_.horizon : frame.camera.clearColor)
                                               : frame.fog.color;
            // Opaque meshes go first and fill the depth buffer; the sky then shades just the
            // pixels they left open; the blended passes need both behind them.
            DrawOpaque(frame);
            if (frame.camera.drawSky) DrawSky(frame);
            DrawTransparent();
            DrawParticles(frame);
        }
        // Has to happen before the UI, which draws straight into the target.
        if (multisampled) multisample_.Resolve(gl_, static_cast<GLuint>(target));
        static const FontAtlas kNoAtlas;
        stats_.drawCalls += ui_.Draw(gl_, frame.canvases, fonts_, atlas_ ? *atlas_ : kNoAtlas);
        stats_.uiQuads = ui_.lastQuads();
        // Leaves no vertex array or program of this backend bound for GL code that runs
        // afterwards.
        gl_.BindVertexArray(0);
        gl_.UseProgram(0);
    }

    bool CanReadPixels() const override { return ready_; }

    // Reads the framebuffer bound at the time of the call, at the size of the last Render. Without
    // resources `out` is left as it was; after a GL error it is reset to an empty image.
    bool ReadPixels(PixelImage& out) override {
        if (!ready_) {
            LogWarning("render", "cannot read pixels: no OpenGL resources");
            return false;
        }
        out.width = width_;
        out.height = height_;
        out.rgba.assign(static_cast<size_t>(width_) * height_ * 4, 0);
        std::vector<uint8_t> rows(out.rgba.size());
        gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
        gl_.ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        if (gl_.GetError() != GL_NO_ERROR) {
            LogWarning("render", "reading the framebuffer failed");
            out = PixelImage{};
            return false;
        }
        // GL's first row is the bottom one; images are top row first. Screenshots are opaque.
        const size_t stride = static_cast<size_t>(width_) * 4;
        // With a height of 3, image row 0 comes from GL row 2, row 1 from row 1 and row 2 from row
        // 0. The inner loop starts at byte 3, the first pixel's alpha, and steps a pixel at a
        // time.
        for (int y = 0; y < height_; ++y) {
            uint8_t* dst = &out.rgba[static_cast<size_t>(y) * stride];
            std::copy_n(&rows[static_cast<size_t>(height_ - 1 - y) * stride], stride, dst);
            for (size_t x = 3; x < stride; x += 4) dst[x] = 255;
        }
        return true;
    }

private:
    bool CreateParticleBuffers() {
        // In triangle strip order: bottom left, bottom right, top left, top right.
        const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
        gl_.GenVertexArrays(1, &particleVao_);
        gl_.GenBuffers(1, &particleCorners_);
        gl_.GenBuffers(1, &particleInstances_);
        gl_.BindVertexArray(particleVao_);
        // glVertexAttribPointer records the buffer bound at the moment of the call, so the corners
        // must be bound for attribute 0 and the instances for attributes 1 and 2.
        gl_.BindBuffer(GL_ARRAY_BUFFER, particleCorners_);
        gl_.BufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        gl_.EnableVertexAttribArray(0);
        gl_.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        gl_.BindBuffer(GL_ARRAY_BUFFER, particleInstances_);
        gl_.EnableVertexAttribArray(1);
        // An instance is 8 floats (32 bytes): position and size at byte 0, colour at byte 16.
        // DrawParticles must write them in this layout. The divisor of 1 moves on once per
        // particle instead of once per corner.
        gl_.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
        gl_.VertexAttribDivisor(1, 1);
        gl_.EnableVertexAttribArray(2);
        gl_.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(4 * sizeof(float)));
        gl_.VertexAttribDivisor(2, 1);
        gl_.BindVertexArray(0);
        return gl_.GetError() == GL_NO_ERROR;
    }

    // Looks the locations up once per build. GL gives -1 for a uniform the linked program does not
    // use and ignores writes to -1, which lets SetMeshUniforms treat both variants alike.
    void FindUniforms() {
        auto u = [&](const Program& p, const char* name) { return p.Uniform(gl_, name); };
        for (int i = 0; i < 2; ++i) {
            const Program& m = meshPrograms_[i];
            mesh_[i] = {u(m, "uViewProj"),      u(m, "uLightDir"),  u(m, "uLightColor"),   u(m, "uAmbientSky"),
                        u(m, "uAmbientGround"), u(m, "uCameraPos"), u(m, "uShadowMatrix"), u(m, "uShadowMap"),
                        u(m, "uShadow"),        u(m, "uShadowRange"), u(m, "uFog"),        u(m, "uFogColor")};
        }
        const Program& p = particleProgram_;
        particle_ = {u(p, "uViewProj"), u(p, "uCameraRight"), u(p, "uCameraUp"),
                     u(p, "uCameraPos"), u(p, "uFog"),        u(p, "uFogColor")};
    }

    // Clamps happen here, after the sorting by raw alpha: a mesh with alpha 1.5 counts as opaque
    // and is sent as 1. Rim has a lower bound only, and the shadow flag travels as 0 or 1 in a
    // float.
    static InstanceData ToInstance(const MeshDraw& d) {
        InstanceData inst;
        std::copy_n(d.model.m, 16, inst.model);
        inst.color[0] = Mathf::Clamp01(d.color.r);
        inst.color[1] = Mathf::Clamp01(d.color.g);
        inst.color[2] = Mathf::Clamp01(d.color.b);
        inst.color[3] = Mathf::Clamp01(d.color.a);
        inst.params[0] = Mathf::Clamp01(d.surface.smoothness);
        inst.params[1] = Mathf::Clamp01(d.surface.emission);
        inst.params[2] = std::max(d.surface.rim, 0.0f);
        inst.params[3] = d.receiveShadows ? 1.0f : 0.0f;
        return inst;
    }

    // Lays out the instance stream: opaque meshes grouped by shader variant and kind, nearest
    // first (so that depth testing spares the shading of what lies behind), the groups in the
    // order of their nearest mesh; then transparent ones far to near; then shadow casters
    // grouped by kind. An opaque mesh that receives no shadow - it asks for none, or all of it
    // lies beyond the shadow distance, where shadows have faded out - takes the variant
    // without shadow lookups: the same colours for less work.
    void BuildInstances(const RenderFrame& frame) {
        // clear() keeps the capacity, so a steady scene soon stops allocating.
        instances_.clear();
        opaque_.clear();
        transparent_.clear();
        casters_.clear();
        const Vector3 eye = frame.camera.position, fwd = frame.camera.forward;
        bool anyCaster = false;
        // A mesh with zero alpha casts nothing. With no caster at all the shadow pass is skipped
        // and the meshes take the cheaper variant.
        for (const MeshDraw& d : frame.meshes) anyCaster = anyCaster || (d.castShadows && d.color.a > 0.0f);
        shadowsOn_ = frame.light.enabled && frame.light.shadows && frame.light.shadowStrength > 0 && anyCaster;
        // The same floor of 1 is used for the distance sent to the shader in SetMeshUniforms. Keep
        // the two equal, or meshes would switch variant where shadows have not yet faded out.
        const float shadowReach = std::max(frame.light.shadowDistance, 1.0f);

        opaqueKeys_.clear();
        for (size_t i = 0; i < frame.meshes.size(); ++i) {
            const MeshDraw& d = frame.meshes[i];
            // Alpha of 1 or more is opaque. Alpha of 0 or less passes neither this test nor the
            // transparent one, so such a mesh is not drawn.
            if (d.color.a < 1.0f) continue;
            const float* m = d.model.m;
            Vector3 center{m[12], m[13], m[14]};
            int variant = 0;
            if (shadowsOn_ && d.receiveShadows) {
                // The longest of the three axis columns gives the largest scale, so the scaled
                // radius still encloses an unevenly stretched mesh. For a reach of 50, radius 1
                // and scale 3, a centre 52 away has its nearest point at 49 and takes variant 1;
                // at 54 it is 51 and takes variant 0.
                float scale = std::sqrt(std::max({m[0] * m[0] + m[1] * m[1] + m[2] * m[2],
                                                  m[4] * m[4] + m[5] * m[5] + m[6] * m[6],
                                                  m[8] * m[8] + m[9] * m[9] + m[10] * m[10]}));
                float nearest = (center - eye).magnitude() - meshes_.radius(d.mesh) * scale;
                variant = nearest < shadowReach ? 1 : 0;
            }
            opaqueKeys_.push_back({variant, static_cast<int>(d.mesh), Vector3::Dot(center - eye, fwd), i});
        }
        // Puts equal variant and kind side by side, which the grouping below depends on. The index
        // as last key makes the order complete, so the unstable std::sort gives repeatable
        // results.
        std::sort(opaqueKeys_.begin(), opaqueKeys_.end(), [](const OpaqueKey& a, const OpaqueKey& b) {
            if (a.variant != b.variant) return a.variant > b.variant;
            if (a.kind != b.kind) return a.kind < b.kind;
            if (a.depth != b.depth) return a.depth < b.depth;
            return a.index < b.index;
        });
        groupDepth_.clear();
        for (size_t k = 0; k < opaqueKeys_.size(); ++k) {
            const OpaqueKey& key = opaqueKeys_[k];
            // A change of variant or kind starts a group. As depth ascends inside a group, its
            // first key is its nearest mesh. Keys with (variant, kind) of (1,0), (1,0), (1,2),
            // (0,0) give groups with first 0, 2, 3 and counts 2, 1, 1.
            if (k == 0 || key.variant != opaqueKeys_[k - 1].variant || key.kind != opaqueKeys_[k - 1].kind) {
                opaque_.push_back({static_cast<MeshKind>(key.kind), instances_.size(), 0, key.variant});
                groupDepth_.push_back(key.depth);
            }
            opaque_.back().count++;
            instances_.push_back(ToInstance(frame.meshes[key.index]));
        }
        // Only the group records are reordered; the instances stay put, so each `first` remains
        // valid. Variants may now alternate, which is why DrawOpaque watches for program changes.
        groupOrder_.resize(opaque_.size());
        for (size_t g = 0; g < groupOrder_.size(); ++g) groupOrder_[g] = g;
        std::stable_sort(groupOrder_.begin(), groupOrder_.end(),
                         [this](size_t a, size_t b) { return groupDepth_[a] < groupDepth_[b]; });
        sortedGroups_.clear();
        for (size_t g : groupOrder_) sortedGroups_.push_back(opaque_[g]);
        // Swapping instead of copying lets both vectors keep their storage for the next frame.
        opaque_.swap(sortedGroups_);

        sortKeys_.clear();
        for (size_t i = 0; i < frame.meshes.size(); ++i) {
            const MeshDraw& d = frame.meshes[i];
            if (d.color.a > 0.0f && d.color.a < 1.0f) {
                Vector3 p{d.model.m[12], d.model.m[13], d.model.m[14]};
                sortKeys_.push_back({Vector3::Dot(p - eye, fwd), i});
            }
        }
        // Far to near, as blending needs. Meshes at equal depth keep their order in the frame,
        // which stops them flickering between frames.
        std::stable_sort(sortKeys_.begin(), sortKeys_.end(), [](auto& a, auto& b) { return a.first > b.first; });
        for (auto& [depth, index] : sortKeys_) {
            const MeshDraw& d = frame.meshes[index];
            // One group per mesh, even for neighbours of one kind. The variant stays 0 here and is
            // not consulted: DrawTransparent picks the program for the whole list.
            transparent_.push_back({d.mesh, instances_.size(), 1});
            instances_.push_back(ToInstance(d));
        }
        // Taken before the casters are appended, so a mesh that is both seen and casting counts
        // once.
        stats_.meshes = static_cast<int>(instances_.size());
        for (int k = 0; k < kMeshKindCount; ++k) {
            size_t first = instances_.size();
            // Casters get a second copy in the stream because a draw needs its instances in one
            // unbroken run per kind. Partly transparent meshes cast too.
            for (const MeshDraw& d : frame.meshes)
                if (static_cast<int>(d.mesh) == k && d.castShadows && d.color.a > 0.0f) instances_.push_back(ToInstance(d));
            if (instances_.size() > first) casters_.push_back({static_cast<MeshKind>(k), first, instances_.size() - first});
        }
    }

    // Expects the right program to be bound and the stream of this frame to be uploaded.
    void Draw(const Group& g, bool coarse = false) {
        meshes_.Draw(gl_, g.kind, g.first, g.count, coarse);
        ++stats_.drawCalls;
    }

    // Uniforms belong to a program object, so each variant in use must be given its own set every
    // frame. Leaves the variant's program bound.
    void SetMeshUniforms(const RenderFrame& frame, int variant) {
        const CameraView& cam = frame.camera;
        const MeshUniforms& mu = mesh_[variant];
        gl_.UseProgram(meshPrograms_[variant].id());
        SetMatrix(gl_, mu.viewProj, cam.projection * cam.view);
        // The light's direction is the way it travels; the shader gets the opposite, towards the
        // light. A zero direction counts as straight down, so the light then comes from above.
        Vector3 toLight = -(frame.light.direction.sqrMagnitude() > 0 ? frame.light.direction.normalized() : Vector3::down());
        SetVector3(gl_, mu.lightDir, toLight);
        // A disabled light contributes black, and the ambient colours remain.
        float intensity = frame.light.enabled ? frame.light.intensity : 0.0f;
        SetColor3(gl_, mu.lightColor, ToLinear(frame.light.color, intensity));
        SetColor3(gl_, mu.ambientSky, ToLinear(frame.ambient.sky, frame.ambient.intensity));
        SetColor3(gl_, mu.ambientGround, ToLinear(frame.ambient.ground, frame.ambient.intensity));
        SetVector3(gl_, mu.cameraPos, cam.position);
        // shadowFit_ is renewed only in frames with shadows on, and only those frames draw with
        // variant 1.
        SetMatrix(gl_, mu.shadowMatrix, shadowFit_.textureMatrix);
        // Unit 1 holds the shadow map and unit 0 the UI atlas. Unit 1 stays active afterwards; the
        // UI pass selects its own.
        gl_.ActiveTexture(GL_TEXTURE1);
        shadowMap_.BindTexture(gl_);
        gl_.Uniform1i(mu.shadowMap, 1);
        // The second value is the size of a texel in texture coordinates: 1/2048, about 0.00049,
        // for a 2048 map.
        gl_.Uniform4f(mu.shadow, Mathf::Clamp01(frame.light.shadowStrength), 1.0f / options_.shadowMapSize, 0.0f,
                      0.0f);
        // First 1.5 shadow texels in world units (0.05 per texel gives 0.075), then the shadow
        // distance.
        gl_.Uniform2f(mu.shadowRange, shadowFit_.worldPerTexel * 1.5f, std::max(frame.light.shadowDistance, 1.0f));
        SetFog(mu.fog, mu.fogColor, frame.fog);
    }

    // The program that owns the locations must be bound. Disabled fog is told to the shader by the
    // third value, 0 instead of 1.
    void SetFog(GLint fog, GLint color, const FogSettings& f) {
        gl_.Uniform3f(fog, std::max(f.density, 0.0f), std::max(f.start, 0.0f), f.enabled ? 1.0f : 0.0f);
        SetColor3(gl_, color, fogColor_);
    }

    void DrawOpaque(const RenderFrame& frame) {
        // Transparent meshes alone are enough to go on, because DrawTransparent relies on the
        // uniforms and the face winding set here.
        if (opaque_.empty() && transparent_.empty()) return;
        SetMeshUniforms(frame, 0);
        if (shadowsOn_) SetMeshUniforms(frame, 1);  // leaves variant 1 bound, as transparent meshes want
        gl_.Enable(GL_DEPTH_TEST);
        gl_.DepthFunc(GL_LESS);
        gl_.Enable(GL_CULL_FACE);
        gl_.CullFace(GL_BACK);
        gl_.FrontFace(GL_CW);  // see MeshFactory.h: outward faces are clockwise on screen
        // Follows the program SetMeshUniforms left bound, so the loop switches only when a group
        // needs the other variant.
        int bound = shadowsOn_ ? 1 : 0;
        for (const Group& g : opaque_) {
            if (g.variant != bound) {
                bound = g.variant;
                gl_.UseProgram(meshPrograms_[static_cast<size_t>(bound)].id());
            }
            Draw(g);
        }
    }

    void DrawTransparent() {
        if (transparent_.empty()) return;
        // The sky may have changed the program. One variant serves the whole list, so the
        // back-to-front order is never broken up; the per-instance flag from ToInstance still
        // tells which meshes receive shadows.
        gl_.UseProgram(meshPrograms_[shadowsOn_ ? 1 : 0].id());
        gl_.Enable(GL_DEPTH_TEST);
        // Tested against opaque depth but not written, so a transparent surface does not hide one
        // drawn after it.
        gl_.DepthMask(GL_FALSE);
        gl_.Enable(GL_CULL_FACE);
        gl_.Enable(GL_BLEND);
        // Colour blends as usual, while alpha builds up as coverage: 0.5 drawn over 1 gives 0.5 +
        // 1 * 0.5 = 1, so an opaque target stays opaque.
        gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        for (const Group& g : transparent_) Draw(g);
        gl_.Disable(GL_BLEND);
        gl_.DepthMask(GL_TRUE);
    }

    void DrawSky(const RenderFrame& frame) {
        const CameraView& cam = frame.camera;
        Matrix4x4 rot = cam.view;
        // Without the translation the inverse matrix yields pure view directions, so the sky does
        // not shift as the camera moves.
        rot.m[12] = rot.m[13] = rot.m[14] = 0.0f;
        // Bit 0 is clouds, bit 1 is night, set by stars or a moon. Clouds with a moon but no stars
        // give 1 | 2 = 3.
        const int variant = (palette_.clouds > 0 ? 1 : 0) | (palette_.stars > 0 || palette_.moon > 0 ? 2 : 0);
        if (!UseSky(variant)) return;
        SetMatrix(gl_, sky_.invViewProjRot, (cam.projection * rot).inverse());
        SetColor3(gl_, sky_.zenith, palette_.zenith);
        SetColor3(gl_, sky_.horizon, palette_.horizon);
        SetColor3(gl_, sky_.ground, palette_.ground);
        SetColor3(gl_, sky_.sunColor, palette_.sun);
        SetColor3(gl_, sky_.cloudColor, palette_.cloud);
        // The sun stands opposite to the light's direction; a zero direction puts it at a fixed
        // place in the sky.
        Vector3 sun = frame.light.direction.sqrMagnitude() > 0 ? -frame.light.direction.normalized()
                                                                : Vector3{0.3f, 0.6f, 0.7f}.normalized();
        SetVector3(gl_, sky_.sunDir, sun);
        gl_.Uniform4f(sky_.sky, palette_.sunSize, palette_.sunGlow, palette_.clouds, palette_.stars);
        // The angle keeps growing in scenes that turn the sky forever; wrapping it here (in
        // double) keeps the shader's float precision.
        double wrapped = std::fmod(static_cast<double>(frame.sky.rotationDeg), 360.0);
        // fmod keeps the sign: 725 degrees become 5, about 0.087 radians, and -450 become -90.
        gl_.Uniform1f(sky_.rotation, static_cast<float>(wrapped * Mathf::Deg2Rad));
        gl_.Enable(GL_DEPTH_TEST);
        // The depth buffer was cleared to 1, and GL_LESS would reject a sky lying exactly on the
        // far plane.
        gl_.DepthFunc(GL_LEQUAL);
        gl_.DepthMask(GL_FALSE);
        gl_.Disable(GL_CULL_FACE);
        gl_.BindVertexArray(emptyVao_);
        gl_.DrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.drawCalls;
        gl_.DepthMask(GL_TRUE);
        // The blended passes that follow do not set the depth function themselves and count on
        // GL_LESS.
        gl_.DepthFunc(GL_LESS);
    }

    // Sky variants (clouds, night) are built the first time a sky needs them.
    bool UseSky(int variant) {
        Program& p = skyPrograms_[static_cast<size_t>(variant)];
        if (!p.id()) {
            // A failed variant is remembered, so a broken shader is not compiled again in each
            // frame.
            if (skyFailed_[static_cast<size_t>(variant)]) return false;
            // Variant 2, for example, is built with FB_CLOUDS 0 and FB_NIGHT 1.
            std::string defines = std::string("#define FB_CLOUDS ") + ((variant & 1) ? "1" : "0") +
                                  "\n#define FB_NIGHT " + ((variant & 2) ? "1" : "0") + "\n";
            if (!p.Build(gl_, "sky", shaders::kSkyVertex, shaders::kSkyFragment, defines)) {
                skyFailed_[static_cast<size_t>(variant)] = true;
                return false;
            }
        }
        // Locations differ between programs and sky_ holds one set, so they are looked up again on
        // each call.
        auto u = [&](const char* name) { return p.Uniform(gl_, name); };
        sky_ = {u("uInvViewProjRot"), u("uZenith"),     u("uHorizon"), u("uGround"), u("uSunColor"),
                u("uCloudColor"),     u("uSunDir"),     u("uSky"),     u("uRotation")};
        gl_.UseProgram(p.id());
        return true;
    }

    void DrawParticles(const RenderFrame& frame) {
        if (frame.particles.empty()) return;
        const CameraView& cam = frame.camera;
        particleSort_.clear();
        for (size_t i = 0; i < frame.particles.size(); ++i) {
            const ParticleDraw& p = frame.particles[i];
            // Drops particles that would not show before they cost sorting and upload. The pair
            // keeps the index, so the particle data itself is not moved by the sort.
            if (p.color.a > 0 && p.size > 0) particleSort_.push_back({Vector3::Dot(p.position - cam.position, cam.forward), i});
        }
        std::sort(particleSort_.begin(), particleSort_.end(), [](auto& a, auto& b) { return a.first > b.first; });
        particleData_.clear();
        for (auto& [depth, i] : particleSort_) {
            const ParticleDraw& p = frame.particles[i];
            particleData_.insert(particleData_.end(),
                                 {p.position.x, p.position.y, p.position.z, p.size, p.color.r, p.color.g, p.color.b, p.color.a});
        }
        // The list may have held nothing but invisible particles.
        if (particleSort_.empty()) return;
        gl_.UseProgram(particleProgram_.id());
        SetMatrix(gl_, particle_.viewProj, cam.projection * cam.view);
        // The first two rows of the view's rotation are the camera's right and up axes in world
        // space; with them the quads can be turned to face the camera.
        SetVector3(gl_, particle_.cameraRight, {cam.view.at(0, 0), cam.view.at(0, 1), cam.view.at(0, 2)});
        SetVector3(gl_, particle_.cameraUp, {cam.view.at(1, 0), cam.view.at(1, 1), cam.view.at(1, 2)});
        SetVector3(gl_, particle_.cameraPos, cam.position);
        SetFog(particle_.fog, particle_.fogColor, frame.fog);
        gl_.BindVertexArray(particleVao_);
        gl_.BindBuffer(GL_ARRAY_BUFFER, particleInstances_);
        // Replaces the whole store each frame, which lets the driver hand out fresh memory instead
        // of waiting for draws that still read the old one.
        gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData_.size() * sizeof(float)),
                       particleData_.data(), GL_STREAM_DRAW);
        gl_.Enable(GL_DEPTH_TEST);
        gl_.DepthMask(GL_FALSE);
        gl_.Disable(GL_CULL_FACE);
        gl_.Enable(GL_BLEND);
        gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Four corners per instance make one quad, and a single call covers all particles in
        // sorted order.
        gl_.DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particleSort_.size()));
        ++stats_.drawCalls;
        gl_.Disable(GL_BLEND);
        gl_.DepthMask(GL_TRUE);
    }

    // Not owned: the font set must outlive the backend, since CreateResources and the UI pass both
    // read it.
    const FontSet* fonts_;
    GlRenderOptions options_;
    GlProcLoader loader_;
    std::shared_ptr<const FontAtlas> atlas_;  // kept across context losses
    Api gl_;
    // True from a successful CreateResources until ReleaseResources; Render and ReadPixels do no
    // GL work without it.
    bool ready_ = false;
    int width_ = 1, height_ = 1;
    RenderStats stats_;

    std::array<Program, 2> meshPrograms_;  // without and with shadow sampling
    std::array<Program, 4> skyPrograms_;   // by clouds (1) and night (2)
    std::array<bool, 4> skyFailed_{};
    Program depthProgram_, particleProgram_;
    // Indexed like meshPrograms_.
    MeshUniforms mesh_[2]{};
    SkyUniforms sky_{};
    ParticleUniforms particle_{};
    MeshSet meshes_;
    ShadowMap shadowMap_;
    MultisampleTarget multisample_;
    int samples_ = 0;  // what the options ask for, with "automatic" decided for this driver
    UiPass ui_;
    GLuint emptyVao_ = 0, particleVao_ = 0, particleCorners_ = 0, particleInstances_ = 0;

    SkyPalette palette_;
    Color fogColor_;
    ShadowFit shadowFit_;
    bool shadowsOn_ = false;
    // From here on, scratch storage for one frame, held as members so that its capacity is reused.
    std::vector<InstanceData> instances_;
    std::vector<Group> opaque_, transparent_, casters_, sortedGroups_;
    std::vector<OpaqueKey> opaqueKeys_;
    std::vector<float> groupDepth_;
    std::vector<size_t> groupOrder_;
    std::vector<std::pair<float, size_t>> sortKeys_, particleSort_;
    std::vector<float> particleData_;
};

}  // namespace

// The returned backend draws nothing until CreateResources has succeeded with a current context.
std::unique_ptr<RenderBackend> CreateGlRenderBackend(const FontSet* fonts, GlRenderOptions options, GlProcLoader loader,
                                                     std::shared_ptr<const FontAtlas> atlas) {
    return std::make_unique<GlRenderBackend>(fonts, options, loader, std::move(atlas));
}

// The folder is shared by the whole process. Set it before CreateResources, which builds most of
// the programs.
void SetGlProgramCacheDirectory(const std::filesystem::path& dir) { gl::ProgramCache::SetDirectory(dir); }

}  // namespace engine

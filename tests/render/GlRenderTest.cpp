#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "GlTestContext.h"
#include "platform/core/Log.h"
#include "platform/render/GlRenderBackend.h"
#include "platform/render/RenderSubsystem.h"
#include "platform/render/Screenshot.h"
#include "platform/render/SkyPalette.h"
#include "platform/render/gl/GlProgramCache.h"

namespace engine {
namespace {

float Luma(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// A ground plane with a red box on it, lit from the upper left-front, under a day sky.
RenderFrame LitScene(int w, int h) {
    RenderFrame f;
    f.hasCamera = true;
    Vector3 eye{0, 6, -9}, target{0, 0, 1};
    f.camera.view = Matrix4x4::LookAt(eye, target, Vector3::up());
    f.camera.projection = Matrix4x4::Perspective(60, static_cast<float>(w) / h, 0.3f, 200);
    f.camera.position = eye;
    f.camera.forward = (target - eye).normalized();
    f.light.direction = Vector3{0.6f, -0.6f, 0.5f}.normalized();
    f.fog.enabled = false;
    MeshDraw ground;
    ground.mesh = MeshKind::Plane;
    ground.color = {0.6f, 0.6f, 0.6f};
    ground.model = Matrix4x4::Scale({3, 1, 3});
    f.meshes.push_back(ground);
    MeshDraw box;
    box.mesh = MeshKind::Box;
    box.color = {0.85f, 0.15f, 0.1f};
    box.model = Matrix4x4::TRS({0, 1, 0}, Quaternion::identity(), {2, 2, 2});
    f.meshes.push_back(box);
    return f;
}

// Where a world point lands in the image (x from the left, y from the top).
std::pair<int, int> Project(const RenderFrame& f, const PixelImage& img, Vector3 p) {
    Vector3 ndc = (f.camera.projection * f.camera.view).MultiplyPoint(p);
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * img.width), static_cast<int>((0.5f - ndc.y * 0.5f) * img.height)};
}

Color At(const RenderFrame& f, const PixelImage& img, Vector3 p) {
    auto [x, y] = Project(f, img, p);
    return img.PixelAt(x, y);
}

class GlRender : public ::testing::TestWithParam<GlFlavor> {
protected:
    void SetUp() override {
        window = test::SharedWindow(GetParam());
        if (!window) GTEST_SKIP() << "no GL context of this flavour here";
        // Multisampled even on the software rasteriser the tests run on, as on a phone's GPU.
        GlRenderOptions options;
        options.multisamples = 4;
        backend = CreateGlRenderBackend(DefaultFonts().get(), options);
        ASSERT_TRUE(backend->CreateResources());
        w = window->drawableWidth();
        h = window->drawableHeight();
    }
    PixelImage Draw(const RenderFrame& f) {
        backend->Render(f, w, h);
        PixelImage img;
        EXPECT_TRUE(backend->ReadPixels(img));
        return img;
    }
    Window* window = nullptr;
    std::unique_ptr<RenderBackend> backend;
    int w = 0, h = 0;
};

TEST_P(GlRender, LitShadowedSceneShowsSkyLightAndShadow) {
    RenderFrame f = LitScene(w, h);
    PixelImage img = Draw(f);
    ASSERT_EQ(img.width, w);
    WritePng(img, std::string(FB_TEST_BINARY_DIR) + "/lit_scene.png");

    // The top row is sky, of the colour the palette gives for that direction.
    Matrix4x4 invRot = f.camera.view;
    invRot.m[12] = invRot.m[13] = invRot.m[14] = 0;
    Matrix4x4 inv = (f.camera.projection * invRot).inverse();
    Vector3 dir = inv.MultiplyPoint({0, 0.98f, 1}).normalized();
    Color expected = SkyGradient(PaletteFor(f.sky), dir);
    Color top = img.PixelAt(w / 2, static_cast<int>(h * 0.01f));
    EXPECT_NEAR(top.r, expected.r, 0.05f);
    EXPECT_NEAR(top.g, expected.g, 0.05f);
    EXPECT_NEAR(top.b, expected.b, 0.05f);
    EXPECT_GT(top.b, top.r);

    // The box's lit top face is clearly its red, brighter than its colour in shade would be.
    Color boxTop = At(f, img, {0, 2, 0});
    EXPECT_GT(boxTop.r, 0.7f);
    EXPECT_LT(boxTop.g, 0.35f);
    EXPECT_LT(boxTop.b, 0.35f);

    // Ground behind the box along the light lies in its shadow; ground off to the side is lit.
    Vector3 lightDir = f.light.direction;
    Vector3 shadowed = Vector3{0, 1.0f, 0} + lightDir * (1.0f / -lightDir.y) * 1.6f;
    shadowed.y = 0;
    Color inShadow = At(f, img, shadowed);
    Color lit = At(f, img, {-4, 0, 2});
    EXPECT_LT(Luma(inShadow), Luma(lit) * 0.8f) << "shadow " << Luma(inShadow) << " lit " << Luma(lit);
    // Grey stays grey: the ground has no colour cast.
    EXPECT_NEAR(lit.r, lit.b, 0.08f);

    // Without shadows the same ground point is as bright as lit ground.
    f.light.shadows = false;
    PixelImage flat = Draw(f);
    EXPECT_NEAR(Luma(At(f, flat, shadowed)), Luma(At(f, flat, {-4, 0, 2})), 0.05f);
}

TEST_P(GlRender, SpritesAndTextAreDrawnOverTheView) {
    RenderFrame f;  // no camera: cleared to black
    UiCanvas c;
    c.size = {static_cast<float>(w), static_cast<float>(h)};
    UiDraw box;
    box.shape = SpriteShape::RoundedRect;
    box.rect = {20, 20, 100, 60};
    box.cornerRadius = 20;
    box.color = {1, 0, 0, 1};
    c.draws.push_back(box);
    UiDraw half = box;  // a white square clipped to its left half
    half.shape = SpriteShape::Rect;
    half.rect = {200, 20, 60, 60};
    half.color = Color::white();
    half.clipped = true;
    half.clip = {200, 0, 30, 200};
    c.draws.push_back(half);
    UiDraw glass = box;  // half-transparent blue over the red box
    glass.shape = SpriteShape::Rect;
    glass.rect = {60, 30, 20, 20};
    glass.color = {0, 0, 1, 0.5f};
    c.draws.push_back(glass);
    UiDraw text;
    text.kind = UiDrawKind::Text;
    text.text = "HELLO";
    text.rect = {20, 150, 300, 60};
    text.style.size = 48;
    text.style.font = FontStyle::Bold;
    c.draws.push_back(text);
    f.canvases.push_back(c);
    PixelImage img = Draw(f);
    WritePng(img, std::string(FB_TEST_BINARY_DIR) + "/ui.png");

    auto canvas = [&](float x, float y) { return img.PixelAt(static_cast<int>(x), h - 1 - static_cast<int>(y)); };
    EXPECT_EQ(canvas(40, 50), (Color{1, 0, 0, 1}));               // inside the rounded box
    EXPECT_LT(canvas(22, 22).r, 0.1f);                            // its rounded-off corner
    EXPECT_EQ(canvas(210, 50), Color::white());                   // left of the clip edge
    EXPECT_EQ(canvas(250, 50), Color::black());                   // clipped away
    Color mixed = canvas(70, 40);
    EXPECT_NEAR(mixed.r, 0.5f, 0.02f);
    EXPECT_NEAR(mixed.b, 0.5f, 0.02f);
    int inked = 0;
    for (int x = 20; x < 320; ++x)
        for (int y = 150; y < 210; ++y) inked += canvas(static_cast<float>(x), static_cast<float>(y)).r > 0.9f;
    EXPECT_GT(inked, 300);  // the letters are there
    EXPECT_GT(backend->Stats().uiQuads, 5);
}

TEST_P(GlRender, EverySkyLookAndIconDraws) {
    // Each look and each icon is its own shader variant, built on first use: all must build and
    // put their colour where expected.
    RenderFrame f = LitScene(w, h);
    f.meshes.clear();
    for (SkyLook look : {SkyLook::Day, SkyLook::Clouds, SkyLook::Sunset, SkyLook::Night}) {
        f.sky.look = look;
        PixelImage img = Draw(f);
        Matrix4x4 rot = f.camera.view;
        rot.m[12] = rot.m[13] = rot.m[14] = 0;
        Vector3 dir = (f.camera.projection * rot).inverse().MultiplyPoint({0, -0.95f, 1}).normalized();
        Color want = SkyGradient(PaletteFor(f.sky), dir);  // low in the view: below any clouds
        Color got = img.PixelAt(w / 2, static_cast<int>(h * 0.97f));
        EXPECT_NEAR(got.r, want.r, 0.05f) << ToString(look);
        EXPECT_NEAR(got.b, want.b, 0.05f) << ToString(look);
    }
    RenderFrame ui;
    UiCanvas c;
    c.size = {static_cast<float>(w), static_cast<float>(h)};
    const float size = 40;
    for (int s = 0; s < kSpriteShapeCount; ++s) {
        UiDraw d;
        d.shape = static_cast<SpriteShape>(s);
        d.rect = {10 + (s % 8) * (size + 10), 10 + (s / 8) * (size + 10), size, size};
        d.cornerRadius = 6;
        d.color = {0, 1, 0, 1};
        c.draws.push_back(d);
    }
    ui.canvases.push_back(c);
    PixelImage img = Draw(ui);
    for (const UiDraw& d : c.draws) {
        int inked = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                inked += img.PixelAt(static_cast<int>(d.rect.x) + x, h - 1 - static_cast<int>(d.rect.y) - y).g > 0.5f;
        // Every shape covers a fair part of its box, and none spills over all of it.
        EXPECT_GT(inked, size * size * 0.12f) << ToString(d.shape);
        if (d.shape != SpriteShape::Rect && d.shape != SpriteShape::RoundedRect) {
            EXPECT_LT(inked, size * size * 0.9f) << ToString(d.shape);
        }
    }
}

TEST_P(GlRender, TheSkyTurnsWithItsRotationHoweverLargeItGrows) {
    RenderFrame f = LitScene(w, h);
    f.meshes.clear();
    Vector3 eye{0, 1, 0}, target{0, 6, 10};  // looking up into the clouds
    f.camera.view = Matrix4x4::LookAt(eye, target, Vector3::up());
    f.camera.position = eye;
    f.camera.forward = (target - eye).normalized();
    f.sky.look = SkyLook::Clouds;
    f.sky.rotationDeg = 90;
    PixelImage quarter = Draw(f);
    f.sky.rotationDeg = 0;
    EXPECT_TRUE(Draw(f).rgba != quarter.rgba);  // the clouds moved
    // A scene that turns its sky for hours reaches huge angles; they must not lose precision.
    f.sky.rotationDeg = 360.0f * 1000.0f + 90.0f;
    EXPECT_TRUE(Draw(f).rgba == quarter.rgba);
}

TEST_P(GlRender, ParticlesAndSeeThroughMeshesBlendOverTheScene) {
    RenderFrame f = LitScene(w, h);
    f.meshes.resize(1);  // just the ground
    MeshDraw glass;
    glass.mesh = MeshKind::Quad;
    glass.color = {0, 0, 1, 0.5f};
    glass.surface.emission = 1;  // shows its colour as is
    glass.castShadows = false;
    glass.model = Matrix4x4::TRS({-2, 1, 0}, Quaternion::identity(), {2, 2, 2});
    f.meshes.push_back(glass);
    f.particles.push_back({{2, 1, 0}, 1.5f, {1, 0, 0, 1}});
    PixelImage without = Draw(RenderFrame(LitScene(w, h)));
    PixelImage img = Draw(f);
    Color behindGlass = At(f, without, {-2, 1, 0});
    Color throughGlass = At(f, img, {-2, 1, 0});
    EXPECT_GT(throughGlass.b, behindGlass.b + 0.1f);          // tinted blue...
    EXPECT_GT(throughGlass.r, 0.15f);                         // ...with the scene still showing
    Color spark = At(f, img, {2, 1, 0});
    EXPECT_GT(spark.r, 0.8f);
    EXPECT_LT(spark.b, 0.3f);
}

TEST_P(GlRender, ResourcesAreRebuiltAfterTheContextIsLost) {
    RenderFrame f = LitScene(w, h);
    PixelImage before = Draw(f);
    backend->ReleaseResources(false);  // the context is gone: no GL calls allowed
    EXPECT_FALSE(backend->HasResources());
    ASSERT_TRUE(window->RecreateContext());
    backend->Render(f, w, h);  // draws nothing and does not crash
    ASSERT_TRUE(backend->CreateResources());
    PixelImage after = Draw(f);
    ASSERT_EQ(before.rgba.size(), after.rgba.size());
    EXPECT_EQ(before.rgba, after.rgba);
}

// A white box turned on a black background, unlit and without sky, shadow or fog: along its
// slanted edges a multisampled pass leaves pixels part covered, between black and white.
RenderFrame TurnedBox(int w, int h) {
    RenderFrame f;
    f.hasCamera = true;
    f.camera.drawSky = false;
    f.camera.clearColor = Color::black();
    Vector3 eye{0, 0, -6};
    f.camera.view = Matrix4x4::LookAt(eye, Vector3::zero(), Vector3::up());
    f.camera.projection = Matrix4x4::Perspective(60, static_cast<float>(w) / h, 0.3f, 50);
    f.camera.position = eye;
    f.camera.forward = Vector3::forward();
    f.light.enabled = false;
    f.fog.enabled = false;
    MeshDraw box;
    box.mesh = MeshKind::Box;
    box.color = Color::white();
    box.surface.emission = 1;
    box.surface.rim = 0;
    box.model = Matrix4x4::TRS({}, Quaternion::Euler(0, 0, 20), {2, 2, 2});
    f.meshes.push_back(box);
    return f;
}

// Pixels between black and white, and white ones.
std::pair<int, int> BlendedAndWhite(const PixelImage& img) {
    int between = 0, white = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const float l = Luma(img.PixelAt(x, y));
            between += l > 0.1f && l < 0.6f ? 1 : 0;
            white += l >= 0.6f ? 1 : 0;
        }
    return {between, white};
}

TEST_P(GlRender, MeshEdgesAreSmoothed) {
    PixelImage img = Draw(TurnedBox(w, h));
    ASSERT_EQ(img.width, w);
    auto [between, white] = BlendedAndWhite(img);
    ASSERT_GT(white, 1000);
    // Four edges of some hundred pixels each: most of them blended.
    EXPECT_GT(between, img.height / 2) << between << " blended pixels";
}

TEST_P(GlRender, AutomaticMultisamplingIsOffOnTheSoftwareRasteriser) {
    // The tests' contexts come from Mesa's CPU renderer, where the automatic choice draws
    // single-sampled: hard edges, and the frame costs half as much.
    backend = CreateGlRenderBackend(DefaultFonts().get());
    ASSERT_TRUE(backend->CreateResources());
    PixelImage img = Draw(TurnedBox(w, h));
    auto [between, white] = BlendedAndWhite(img);
    ASSERT_GT(white, 1000);
    EXPECT_LT(between, img.height / 8) << between << " blended pixels";
}

// Programs come back from the data folder as the driver's binaries and draw the same; a file
// that is damaged, or that the driver refuses (an updated driver), is compiled again.
TEST_P(GlRender, CachedProgramsDrawTheSameAndBadOnesAreCompiledAgain) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(FB_TEST_BINARY_DIR) / "program_cache" / (GetParam() == GlFlavor::Desktop ? "gl" : "es");
    fs::remove_all(dir);
    SetGlProgramCacheDirectory(dir);
    struct Reset {
        ~Reset() { SetGlProgramCacheDirectory({}); }
    } reset;
    auto fresh = [&] {
        backend.reset();
        backend = CreateGlRenderBackend(DefaultFonts().get());
        return backend->CreateResources();
    };
    auto files = [&] {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path());
        return out;
    };
    ASSERT_TRUE(fresh());
    const RenderFrame scene = LitScene(w, h);
    const PixelImage compiled = Draw(scene);
    if (!fs::exists(dir)) GTEST_SKIP() << "the driver offers no program binaries";
    const size_t stored = files().size();
    ASSERT_GE(stored, 4u);  // lit (with and without shadows), shadow depth, particles

    struct Case {
        const char* what;
        std::function<void(const fs::path&)> apply;
    };
    const Case cases[] = {
        {"as stored", [](const fs::path&) {}},
        {"a byte changed", [](const fs::path& p) {
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(-5, std::ios::end);
             f.put('\x5a');
         }},
        {"cut short", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 2); }},
        {"refused by the driver", [](const fs::path& p) {
             // Whole and checksummed, but not a program the driver knows.
             const uint64_t key = std::stoull(p.stem().string(), nullptr, 16);
             auto b = gl::ProgramCache::Read(key);
             ASSERT_TRUE(b);
             std::fill(b->bytes.begin(), b->bytes.end(), uint8_t{0x11});
             ASSERT_TRUE(gl::ProgramCache::Write(key, *b));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const fs::path& f : files()) c.apply(f);
        const uint64_t used = gl::ProgramCache::Used();
        LogCapture refusals;
        ASSERT_TRUE(fresh());
        const PixelImage again = Draw(scene);  // the sky's program is made for the first frame
        // A refusal is said, so that a launch that compiles everything again is not a mystery.
        EXPECT_EQ(refusals.Contains("the GL driver refused the cached program"),
                  std::string(c.what) == "refused by the driver");
        EXPECT_EQ(gl::ProgramCache::Used() - used, std::string(c.what) == "as stored" ? stored : 0u);
        EXPECT_EQ(again.rgba, compiled.rgba);
        EXPECT_EQ(files().size(), stored);
    }
    // Everything was written back whole: the next start reads every program as it is.
    LogCapture log;
    const uint64_t used = gl::ProgramCache::Used();
    ASSERT_TRUE(fresh());
    EXPECT_EQ(Draw(scene).rgba, compiled.rgba);
    EXPECT_EQ(gl::ProgramCache::Used() - used, stored);
    EXPECT_FALSE(log.Contains("compiling it again"));
}

INSTANTIATE_TEST_SUITE_P(Flavours, GlRender, ::testing::Values(GlFlavor::Desktop, GlFlavor::Es),
                         [](const auto& info) { return info.param == GlFlavor::Desktop ? "GL33" : "GLES30"; });

TEST(GlRenderFailure, AContextWithoutGlFailsCleanly) {
    LogCapture log;
    auto backend = CreateGlRenderBackend(nullptr, {}, [](const char*) -> void* { return nullptr; });
    EXPECT_FALSE(backend->CreateResources());
    EXPECT_FALSE(backend->HasResources());
    EXPECT_TRUE(log.Contains("not available"));
    backend->Render(RenderFrame{}, 64, 64);
    PixelImage img;
    EXPECT_FALSE(backend->ReadPixels(img));
    EXPECT_FALSE(backend->CanReadPixels());
}

}  // namespace
}  // namespace engine

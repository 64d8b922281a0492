/*
 * Builds small worlds out of cameras, lights, mesh renderers and sky settings, and checks what
 * they turn into in the RenderFrame handed to the backend. Scene tests set components up first and
 * then call Frame(), which steps the world and reads what NullRenderBackend recorded, so a change
 * to a component shows up in a frame only after the next step. The later tests leave the frame
 * aside: one exercises Material's named floats alone, and the MaterialAssets ones write JSON files
 * under a temporary root, load them through Resources and check that a renderer keeps its own
 * copy.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSubsystem.h"

namespace engine {
namespace {

// GoogleTest builds a new fixture object for each test, so no game object carries over from one
// test to another. Members initialise in declaration order: world must stay above render, which is
// fetched from it.
struct Scene : ::testing::Test {
    World world;
    RenderSubsystem* render = world.GetSubsystem<RenderSubsystem>();

    // The step produces the frame and the backend keeps it. This hands out a reference, not a
    // copy, so finish reading one frame before calling Frame() again. The cast ties these tests to
    // a world that runs on the null backend.
    const RenderFrame& Frame() {
        world.Step(1.0f / 60.0f);
        auto* null = dynamic_cast<NullRenderBackend*>(&render->backend());
        EXPECT_NE(null, nullptr);
        return null->lastFrame();
    }
    // The tag decides whether Camera::main can find the camera: the tests use "MainCamera" for one
    // it should return and "Untagged" for one it should pass over.
    Camera* AddCamera(const char* name, const char* tag, Vector3 at) {
        GameObject* go = world.CreateGameObject(name);
        go->tag = tag;
        go->transform().SetPosition(at);
        return go->AddComponent<Camera>();
    }
    // Calling material() on a fresh renderer gives it a first material to colour. A renderer whose
    // material() is not called stays without one, which the "Bare" object below relies on.
    MeshRenderer* AddMesh(const char* name, MeshKind kind, Color c) {
        auto* r = world.CreateGameObject(name)->AddComponent<MeshRenderer>();
        r->mesh = kind;
        r->material().color = c;
        return r;
    }
};

TEST_F(Scene, TheFrameIsDrawnFromTheMainCamera) {
    ASSERT_NE(render, nullptr);
    // A frame is still produced when the world has no camera; it just says so through hasCamera.
    EXPECT_FALSE(Frame().hasCamera);
    Camera* side = AddCamera("Side", "Untagged", {5, 0, 0});
    EXPECT_EQ(render->ViewCamera(), side);  // no main camera: the first active one
    EXPECT_EQ(Camera::main(world), nullptr);
    Camera* main = AddCamera("Main", "MainCamera", {0, 2, -10});
    main->fieldOfView = 40;
    main->clearFlags = CameraClearFlags::SolidColor;
    main->backgroundColor = {0.1f, 0.2f, 0.3f, 1};
    EXPECT_EQ(Camera::main(world), main);
    const RenderFrame& f = Frame();
    ASSERT_TRUE(f.hasCamera);
    EXPECT_EQ(f.camera.position, (Vector3{0, 2, -10}));
    EXPECT_FALSE(f.camera.drawSky);
    EXPECT_EQ(f.camera.clearColor, (Color{0.1f, 0.2f, 0.3f, 1}));
    // Element (1, 1) of a perspective matrix is 1 / tan(half the vertical angle). With fieldOfView
    // 40 the half angle is 20 degrees, giving about 2.747, so the field is a vertical angle in
    // degrees.
    EXPECT_NEAR(f.camera.projection.at(1, 1), 1.0f / std::tan(20.0f * Mathf::Deg2Rad), 1e-4);
    // Disabling the component is enough to drop the camera from both lookups: Camera::main finds
    // nothing and ViewCamera falls back to the side camera.
    main->SetEnabled(false);
    EXPECT_EQ(Camera::main(world), nullptr);
    EXPECT_EQ(render->ViewCamera(), side);
}

TEST_F(Scene, VisibleRenderersAreDrawnWithTheirFirstMaterial) {
    AddCamera("Cam", "MainCamera", {0, 0, -5});
    MeshRenderer* a = AddMesh("A", MeshKind::Sphere, Color::red());
    // The float named "_Glossiness" is what comes out as surface.smoothness in the frame.
    a->material().SetFloat("_Glossiness", 0.9f);
    a->materials.push_back(Material{});  // a second material does not colour the mesh
    a->materials.back().color = Color::blue();
    a->transform().SetPosition({1, 2, 3});
    a->transform().SetLocalScale({2, 2, 2});
    // Two separate ways to hide a mesh are covered: switching off the component here, and
    // switching off its whole game object below.
    MeshRenderer* hidden = AddMesh("Hidden", MeshKind::Box, Color::green());
    hidden->SetEnabled(false);
    MeshRenderer* inactive = AddMesh("Inactive", MeshKind::Box, Color::green());
    inactive->gameObject().SetActive(false);
    MeshRenderer* bare = world.CreateGameObject("Bare")->AddComponent<MeshRenderer>();
    bare->castShadows = false;

    const RenderFrame& f = Frame();
    // Only A and Bare are left, in the order they were created, which the indices below depend on.
    ASSERT_EQ(f.meshes.size(), 2u);
    EXPECT_EQ(f.meshes[0].mesh, MeshKind::Sphere);
    EXPECT_EQ(f.meshes[0].color, Color::red());
    EXPECT_FLOAT_EQ(f.meshes[0].surface.smoothness, 0.9f);
    // The matrix is stored by columns: element 12 is the x translation (1), and element 0 is the x
    // scale (2) because the object is not rotated.
    EXPECT_FLOAT_EQ(f.meshes[0].model.m[12], 1);
    EXPECT_FLOAT_EQ(f.meshes[0].model.m[0], 2);
    EXPECT_EQ(f.meshes[1].color, Color::white());  // no material: white
    EXPECT_FALSE(f.meshes[1].castShadows);

    world.Destroy(&a->gameObject());
    hidden->SetEnabled(true);
    const RenderFrame& g = Frame();  // the destroy lands at the end of this frame
    // A is still drawn, Hidden has come back and Bare was there all along, which makes three. The
    // next frame has lost A and holds two.
    EXPECT_EQ(g.meshes.size(), 3u);
    EXPECT_EQ(Frame().meshes.size(), 2u);
}

TEST_F(Scene, WithoutACameraOnlyTheUiIsDrawn) {
    AddMesh("A", MeshKind::Box, Color::red());
    // The canvas is returned by reference, so the draws have to be added before Frame() steps the
    // world and collects them.
    UiCanvas& c = render->AddCanvas({800, 600});
    UiDraw d;
    d.kind = UiDrawKind::Text;
    d.text = "Paused";
    c.draws.push_back(d);
    const RenderFrame& f = Frame();
    EXPECT_FALSE(f.hasCamera);
    EXPECT_TRUE(f.meshes.empty());
    ASSERT_EQ(f.canvases.size(), 1u);
    EXPECT_EQ(f.canvases[0].size, (Vector2{800, 600}));
    auto* null = dynamic_cast<NullRenderBackend*>(&render->backend());
    EXPECT_EQ(null->Texts(), (std::vector<std::string>{"Paused"}));
    EXPECT_TRUE(Frame().canvases.empty());  // canvases last one frame
}

TEST_F(Scene, TheFirstActiveLightShinesAlongItsForward) {
    AddCamera("Cam", "MainCamera", {0, 0, -5});
    EXPECT_FALSE(Frame().light.enabled);
    GameObject* off = world.CreateGameObject("Off");
    // The disabled light is created first, so picking lights by creation order alone would choose
    // the wrong one and leave the frame unlit.
    off->AddComponent<Light>()->SetEnabled(false);
    GameObject* sun = world.CreateGameObject("Sun");
    sun->transform().SetEulerAngles({90, 0, 0});  // pointing straight down
    Light* l = sun->AddComponent<Light>();
    l->intensity = 1.5f;
    l->shadows = LightShadows::None;
    const RenderFrame& f = Frame();
    ASSERT_TRUE(f.light.enabled);
    // A pitch of 90 degrees turns the forward axis to (0, -1, 0). The direction in the frame is
    // therefore the way the light travels, not the way back to its source.
    EXPECT_NEAR(f.light.direction.y, -1, 1e-5);
    EXPECT_FLOAT_EQ(f.light.intensity, 1.5f);
    EXPECT_FALSE(f.light.shadows);
}

TEST_F(Scene, TheSkyComesFromTheSceneSettingsAndItsMaterialTurnsIt) {
    AddCamera("Cam", "MainCamera", {0, 0, -5});
    EXPECT_EQ(Frame().sky.look, SkyLook::Day);  // no settings, no sky material: a day sky

    auto sunset = std::make_shared<Material>();
    sunset->sky = SkyLook::Sunset;
    // More than two full turns (720 + 5.5): the angle must reach the frame as it was set, without
    // being wrapped to 360.
    sunset->SetFloat("_Rotation", 725.5f);
    render->SetSkybox(sunset);  // no RenderSettings: kept by the service
    EXPECT_EQ(Frame().sky.look, SkyLook::Sunset);
    EXPECT_FLOAT_EQ(Frame().sky.rotationDeg, 725.5f);

    auto* settings = world.CreateGameObject("Settings")->AddComponent<RenderSettings>();
    settings->ambientIntensity = 0.5f;
    settings->fog = false;
    // The sunset held by the service no longer counts once a RenderSettings exists, even though
    // that component has no skybox yet. From here SetSkybox writes into the component instead.
    EXPECT_EQ(render->skybox(), nullptr);  // the scene's settings now rule
    auto night = std::make_shared<Material>();
    night->sky = SkyLook::Night;
    render->SetSkybox(night);
    EXPECT_EQ(settings->skybox, night);
    // Changed after SetSkybox on purpose: the pointer is shared, so the next frame must pick up
    // the new angle without another call.
    night->SetFloat("_Rotation", 10);  // game code turns the shared material
    const RenderFrame& f = Frame();
    EXPECT_EQ(f.sky.look, SkyLook::Night);
    EXPECT_FLOAT_EQ(f.sky.rotationDeg, 10);
    EXPECT_FLOAT_EQ(f.ambient.intensity, 0.5f);
    EXPECT_FALSE(f.fog.enabled);
}

TEST_F(Scene, ScreenshotsNeedPixels) {
    // The null backend draws nothing that could be saved, so the request is refused through the
    // return value.
    EXPECT_FALSE(render->RequestScreenshot("/tmp/never.png"));
}

TEST_F(Scene, ScreenPointsRoundTripThroughTheCamera) {
    world.screen.width = 1280;
    world.screen.height = 720;
    Camera* cam = AddCamera("Cam", "MainCamera", {1, 2, -10});
    cam->transform().SetEulerAngles({10, 20, 0});
    Vector3 ahead = cam->transform().position() + cam->transform().forward() * 7.0f;
    Vector3 s = cam->WorldToScreenPoint(ahead);
    // A point on the view axis lands in the middle of the screen, 1280 / 2 and 720 / 2, and z
    // carries its distance along that axis, here 7.
    EXPECT_NEAR(s.x, 640, 1e-2);
    EXPECT_NEAR(s.y, 360, 1e-2);
    EXPECT_NEAR(s.z, 7, 1e-4);
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{3, -1, 4}, Vector3{-2, 5, 1}}) {
        Vector3 sp = cam->WorldToScreenPoint(p);
        // The z from WorldToScreenPoint is what lets ScreenToWorldPoint recover the point. The ray
        // below gets only x and y, so just its direction can be compared: a dot product of 1 means
        // it passes through p.
        Vector3 back = cam->ScreenToWorldPoint(sp);
        EXPECT_NEAR(Vector3::Distance(back, p), 0, 1e-3);
        ViewRay ray = cam->ScreenPointToRay(sp.xy());
        Vector3 toP = (p - ray.origin).normalized();
        EXPECT_NEAR(Vector3::Dot(toP, ray.direction), 1, 1e-5);
    }
    // Screen right is world right for an unrotated camera; up is up.
    cam->transform().SetRotation(Quaternion::identity());
    // The camera stands at x 1, y 2, so these points lie 2 units to its right and 2 units above
    // it. Screen y grows upwards.
    EXPECT_GT(cam->WorldToScreenPoint({3, 2, 0}).x, 640);
    EXPECT_GT(cam->WorldToScreenPoint({1, 4, 0}).y, 360);
}

TEST(Material, FloatPropertiesByName) {
    Material m;
    EXPECT_FALSE(m.HasFloat("_Rotation"));
    // The second argument is returned when the name has not been set.
    EXPECT_FLOAT_EQ(m.GetFloat("_Rotation", -1), -1);
    m.SetFloat("_Rotation", 30);
    m.SetFloat("_Rotation", 45);
    m.SetFloat("_Custom", 2);
    // Three calls but two entries: setting a name again replaces its value.
    EXPECT_EQ(m.floats.size(), 2u);
    EXPECT_FLOAT_EQ(m.GetFloat("_Rotation"), 45);
    m.SetFloat("_Emission", 0.4f);
    m.color = {1, 0.5f, 0, 1};
    EXPECT_FLOAT_EQ(m.Surface().emission, 0.4f);
    // A property that was never set keeps the default from SurfaceParams.
    EXPECT_FLOAT_EQ(m.Surface().smoothness, SurfaceParams{}.smoothness);
    EXPECT_EQ(m.Sky().tint, m.color);
    EXPECT_FLOAT_EQ(m.Sky().rotationDeg, 45);
    EXPECT_FLOAT_EQ(m.Sky().exposure, 1);
}

struct MaterialAssets : ::testing::Test {
    // The process id in the name keeps test processes running side by side from deleting each
    // other's files.
    std::filesystem::path root = std::filesystem::path(FB_TEST_BINARY_DIR) / ("materials-" + std::to_string(::getpid()));
    void SetUp() override {
        std::filesystem::create_directories(root / "materials");
        Resources::SetRoot(root.string());
    }
    // The root is set through a static call and outlives the fixture, so it is replaced before the
    // directory goes. Otherwise later loads in this process would look in a removed folder.
    void TearDown() override {
        Resources::SetRoot("");
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before a test loads it.
        std::ofstream(root / "materials" / (name + ".json")) << text;
    }
};

TEST_F(MaterialAssets, SharedMaterialsLoadByNameAndRenderersCopyThem) {
    Write("Dusk", R"({"color": "#FF8000", "sky": "Sunset", "floats": [{"name": "_Rotation", "value": 12}]})");
    // The colour is valid but the sky name is not, and that alone must make the whole load fail.
    Write("Broken", R"({"color": "#FF8000", "sky": "Purple"})");
    Write("NotJson", "{");
    MaterialPtr dusk = Resources::Load<Material>("Dusk");
    ASSERT_NE(dusk, nullptr);
    EXPECT_EQ(dusk->sky, SkyLook::Sunset);
    EXPECT_FLOAT_EQ(dusk->GetFloat("_Rotation"), 12);
    // The green byte of #FF8000 is 0x80, or 128, so the channel is 128 / 255, about 0.502.
    EXPECT_NEAR(dusk->color.g, 128.0f / 255.0f, 1e-4);
    LogCapture log;
    EXPECT_EQ(Resources::Load<Material>("Broken"), nullptr);
    EXPECT_EQ(Resources::Load<Material>("NotJson"), nullptr);
    EXPECT_TRUE(log.Contains("Broken"));
    EXPECT_TRUE(log.Contains("NotJson"));

    World world;
    // The object is created asleep so that sharedMaterial is in place before Wake, after which the
    // renderer must hold its one copy.
    GameObject* go = world.CreateAsleep("Lamp", nullptr);
    auto* r = go->AddComponent<MeshRenderer>();
    r->sharedMaterial = dusk;
    world.Wake(*go);
    ASSERT_EQ(r->materials.size(), 1u);
    r->material().color = Color::green();  // the renderer's own instance
    EXPECT_NE(dusk->color, Color::green());
}

}  // namespace
}  // namespace engine

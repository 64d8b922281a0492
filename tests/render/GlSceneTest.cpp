/*
 * Renders one frame that combines a clouded sky, meshes, a UI canvas with shapes and text, and a
 * swarm of particles, then reads it back and stores it as a PNG. No pixel colour is checked, so
 * the test passes once the window opens, the resources are created and the readback succeeds.
 * Resources have to exist before Render, and ReadPixels has to follow it.
 */
#include <gtest/gtest.h>

#include "GlTestContext.h"
#include "platform/render/GlRenderBackend.h"
#include "platform/render/Screenshot.h"

namespace engine {
namespace {

TEST(GlScene, Smoke) {
    Window* w = test::SharedWindow();
    ASSERT_NE(w, nullptr);
    // Declared before the backend, which receives a plain pointer to it: locals are destroyed in
    // reverse order, so the fonts outlive their user.
    FontSet fonts;
    fonts.Load();
    auto gl = CreateGlRenderBackend(&fonts);
    ASSERT_TRUE(gl->CreateResources());
    RenderFrame f;
    f.hasCamera = true;
    Vector3 eye{0, 4, -9};
    f.camera.view = Matrix4x4::LookAt(eye, {0, 0.5f, 0}, Vector3::up());
    f.camera.projection = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 500);
    f.camera.position = eye;
    f.camera.forward = (Vector3{0, 0.5f, 0} - eye).normalized();
    f.sky.look = SkyLook::Clouds;
    f.light.direction = {0.6f, -0.7f, 0.35f};
    MeshDraw ground;
    ground.mesh = MeshKind::Plane;
    ground.color = {0.45f, 0.75f, 0.35f};
    ground.model = Matrix4x4::Scale({4, 1, 4});
    f.meshes.push_back(ground);
    MeshDraw box;
    box.mesh = MeshKind::Box;
    box.color = {0.9f, 0.3f, 0.25f};
    // The box mesh reaches 0.5 below its centre, so at scale 1.5 a centre height of 0.75 rests it
    // on the ground at y = 0.
    box.model = Matrix4x4::TRS({-1.5f, 0.75f, 0}, Quaternion::Euler(0, 30, 0), {1.5f, 1.5f, 1.5f});
    f.meshes.push_back(box);
    MeshDraw ball;
    ball.mesh = MeshKind::Sphere;
    ball.color = {0.25f, 0.5f, 0.95f};
    ball.model = Matrix4x4::TRS({1.5f, 1.0f, 0}, Quaternion::identity(), {2, 2, 2});
    f.meshes.push_back(ball);
    MeshDraw cap;
    cap.mesh = MeshKind::Capsule;
    cap.color = {0.95f, 0.8f, 0.2f};
    cap.model = Matrix4x4::TRS({0, 1.0f, 2}, Quaternion::identity(), {1, 1, 1});
    f.meshes.push_back(cap);
    UiCanvas c;
    c.size = {1280, 720};
    UiDraw panel;
    panel.shape = SpriteShape::RoundedRect;
    panel.rect = {40, 560, 400, 120};
    panel.cornerRadius = 24;
    panel.color = {0, 0, 0, 0.45f};
    c.draws.push_back(panel);
    UiDraw coin;
    coin.shape = SpriteShape::Coin;
    coin.rect = {60, 580, 80, 80};
    coin.color = {1, 0.8f, 0.2f, 1};
    c.draws.push_back(coin);
    UiDraw text;
    text.kind = UiDrawKind::Text;
    text.text = "1,250 coins";
    text.rect = {160, 580, 260, 80};
    text.style.size = 44;
    text.style.font = FontStyle::Bold;
    text.style.alignV = TextAlignV::Middle;
    c.draws.push_back(text);
    const SpriteShape icons[] = {SpriteShape::Lock, SpriteShape::Hand, SpriteShape::ArrowLeft, SpriteShape::ArrowRight,
                                 SpriteShape::SoundOn, SpriteShape::SoundOff, SpriteShape::Pause, SpriteShape::Shop,
                                 SpriteShape::Settings, SpriteShape::Ring, SpriteShape::Play, SpriteShape::ArrowUp};
    // Icons start 100 units apart: the twelfth begins at 1140 and ends at 1220, still inside the
    // 1280-wide canvas.
    float x = 40;
    for (SpriteShape s : icons) {
        UiDraw d;
        d.shape = s;
        d.rect = {x, 40, 80, 80};
        d.color = Color::white();
        c.draws.push_back(d);
        x += 100;
    }
    f.canvases.push_back(c);
    // Sines and cosines of the index scatter the particles the same way on every run, with x and z
    // within 2 of the origin and y from 1.5 to 3.5.
    for (int i = 0; i < 100; ++i) f.particles.push_back({{std::sin(i * 1.3f) * 2, 2.5f + std::cos(i * 0.7f), std::cos(i * 2.1f) * 2}, 0.2f, {1, 0.8f, 0.3f, 0.9f}});
    gl->Render(f, w->drawableWidth(), w->drawableHeight());
    Image img;
    ASSERT_TRUE(gl->ReadPixels(img));
    WritePng(img, "/tmp/smoke.png");
}

}  // namespace
}  // namespace engine

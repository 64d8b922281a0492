/*
 * Fills a RenderFrame by hand, with no World behind it: camera, light and sky, then a ground plane
 * and a grid of meshes, and last one UI canvas. Two lambdas append sprites and text to that
 * canvas's single draw list, so the order of the calls is the order of the list, with panels
 * before the icons and text they carry. Nothing is random, so equal arguments give equal frames.
 */
#include "BenchScene.h"

#include <cmath>
#include <string>

namespace engine::bench {

// The count includes the ground, so 1 gives the plane alone. Width and height shape only the
// camera's aspect ratio, and height must not be zero.
RenderFrame MakeBenchFrame(int width, int height, int count) {
    RenderFrame f;
    f.hasCamera = true;
    Vector3 eye{0, 9, -22}, target{0, 0, 4};
    f.camera.view = Matrix4x4::LookAt(eye, target, Vector3::up());
    f.camera.projection = Matrix4x4::Perspective(60, static_cast<float>(width) / height, 0.3f, 300);
    f.camera.position = eye;
    f.camera.forward = (target - eye).normalized();
    f.light.direction = Vector3{0.5f, -0.7f, 0.4f}.normalized();
    f.sky.look = SkyLook::Clouds;

    MeshDraw ground;
    ground.mesh = MeshKind::Plane;
    ground.color = {0.45f, 0.72f, 0.4f};
    ground.model = Matrix4x4::Scale({10, 1, 10});
    f.meshes.push_back(ground);
    const MeshKind kinds[] = {MeshKind::Box, MeshKind::Sphere, MeshKind::Capsule, MeshKind::Cylinder, MeshKind::Cone};
    const Color colors[] = {{0.9f, 0.3f, 0.25f}, {0.25f, 0.5f, 0.95f}, {0.95f, 0.8f, 0.2f}, {0.3f, 0.8f, 0.6f},
                            {0.8f, 0.4f, 0.9f}};
    // Side of the smallest square grid that holds count: the root of 500 is about 22.4, so side is
    // 23. Columns then run from x = -18.4 to 16.8, and the 499 meshes take 22 rows, from z = -8 to
    // 25.6.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    for (int i = 0; i < count - 1; ++i) {
        MeshDraw d;
        d.mesh = kinds[i % 5];
        // The colour moves on after five shapes, so 25 meshes pass before a pairing repeats.
        d.color = colors[(i / 5) % 5];
        float x = (static_cast<float>(i % side) - side * 0.5f) * 1.6f;
        float z = static_cast<float>(i / side) * 1.6f - 8.0f;
        d.model = Matrix4x4::TRS({x, 0.5f, z}, Quaternion::Euler(0, static_cast<float>(i * 37 % 360), 0),
                                 {0.8f, 0.8f, 0.8f});
        f.meshes.push_back(d);
    }

    // Here y grows upwards: the top bar starts at 640 and ends at 704 of 720. The canvas keeps
    // this size whatever the frame's width and height.
    UiCanvas ui;
    ui.size = {1280, 720};
    auto sprite = [&](SpriteShape s, Rect r, Color c, float radius = 0) {
        UiDraw d;
        d.shape = s;
        d.rect = r;
        d.color = c;
        d.cornerRadius = radius;
        ui.draws.push_back(d);
    };
    auto text = [&](std::string t, Rect r, float size, TextAlignH h = TextAlignH::Left, bool wrap = false) {
        UiDraw d;
        d.kind = UiDrawKind::Text;
        d.text = std::move(t);
        d.rect = r;
        d.style.size = size;
        d.style.alignH = h;
        d.style.alignV = TextAlignV::Middle;
        d.style.wrap = wrap;
        d.style.font = FontStyle::Bold;
        ui.draws.push_back(d);
    };
    // Top bar: coins, best score, health bars.
    sprite(SpriteShape::RoundedRect, {20, 640, 300, 64}, {0, 0, 0, 0.45f}, 20);
    sprite(SpriteShape::Coin, {32, 648, 48, 48}, {1, 0.8f, 0.2f, 1});
    text("12,450", {90, 640, 220, 64}, 40);
    sprite(SpriteShape::RoundedRect, {960, 640, 300, 64}, {0, 0, 0, 0.45f}, 20);
    text("BEST 3.3K", {960, 640, 300, 64}, 34, TextAlignH::Center);
    for (int i = 0; i < 2; ++i) {
        sprite(SpriteShape::RoundedRect, {340.0f + i * 320, 660, 280, 28}, {0.1f, 0.1f, 0.1f, 0.7f}, 14);
        // The fill sits 4 units inside its bar, so a full one would be 272 wide; 200 shows about
        // 74% health.
        sprite(SpriteShape::RoundedRect, {344.0f + i * 320, 664, 200, 20}, {0.9f, 0.2f, 0.2f, 1}, 10);
    }
    // Bottom: joystick, action buttons with icons.
    sprite(SpriteShape::Circle, {60, 40, 220, 220}, {1, 1, 1, 0.18f});
    sprite(SpriteShape::Ring, {60, 40, 220, 220}, {1, 1, 1, 0.5f});
    sprite(SpriteShape::Circle, {125, 105, 90, 90}, {1, 1, 1, 0.6f});
    const SpriteShape icons[] = {SpriteShape::Hand, SpriteShape::ArrowUp, SpriteShape::Lock, SpriteShape::Shop};
    for (int i = 0; i < 4; ++i) {
        // Two by two, with i / 2 as a whole-number row: i = 3 lands at x = 1060, y = 190.
        Rect r{880.0f + (i % 2) * 180, 40.0f + (i / 2) * 150, 140, 130};
        sprite(SpriteShape::RoundedRect, r, {0.15f, 0.5f, 0.95f, 0.9f}, 30);
        sprite(icons[i], {r.x + 40, r.y + 45, 60, 60}, Color::white());
        text("ACTION", {r.x, r.y + 5, r.width, 36}, 22, TextAlignH::Center);
    }
    // Menu buttons and a text panel.
    const SpriteShape menu[] = {SpriteShape::Pause, SpriteShape::SoundOn, SpriteShape::Settings};
    for (int i = 0; i < 3; ++i) {
        sprite(SpriteShape::Circle, {600.0f + i * 70, 560, 56, 56}, {0, 0, 0, 0.5f});
        sprite(menu[i], {612.0f + i * 70, 572, 32, 32}, Color::white());
    }
    sprite(SpriteShape::RoundedRect, {400, 200, 480, 300}, {1, 1, 1, 0.9f}, 24);
    UiDraw body;
    body.kind = UiDrawKind::Text;
    body.text = "Defeat every wave of enemies to clear the level. Coins you win buy new fighters and "
                "features in the shop. Tap to punch, swipe to dodge, and hold to block.";
    body.rect = {430, 220, 420, 260};
    body.color = {0.15f, 0.15f, 0.2f, 1};
    body.style.size = 26;
    body.style.wrap = true;
    ui.draws.push_back(body);
    // The lambdas hold ui by reference, so every draw must be added before this move.
    f.canvases.push_back(std::move(ui));
    return f;
}

}  // namespace engine::bench

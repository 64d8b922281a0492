#pragma once
// Everything a backend needs to draw one frame, gathered by the engine after LateUpdate.
//
// The frame is plain data: backends never reach back into the scene. The vectors are reused
// from frame to frame (clear(), not reallocation) by whoever fills them. Colours are sRGB as
// designers write them; backends light in linear space.

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/RenderTypes.h"

namespace engine {

struct CameraView {
    Matrix4x4 view;        // world to view (left-handed, looking along +Z)
    Matrix4x4 projection;  // view to clip
    Vector3 position;      // world position, for fog, specular and shadow fitting
    Vector3 forward{0, 0, 1};
    float farClip = 1000.0f;
    bool drawSky = true;   // false: clear to clearColor only
    Color clearColor{0.19f, 0.30f, 0.47f, 1.0f};
};

struct DirectionalLight {
    bool enabled = true;
    Vector3 direction{-0.4f, -0.8f, 0.45f};  // the way the light travels (towards the ground)
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    bool shadows = true;
    float shadowStrength = 0.75f;   // 0 no darkening, 1 ambient only in shadow
    float shadowDistance = 40.0f;   // shadowed range in front of the camera (world units)
};

// Hemispheric ambient: surfaces facing up receive sky, facing down receive ground.
struct AmbientLight {
    Color sky{0.55f, 0.62f, 0.75f, 1.0f};
    Color ground{0.35f, 0.31f, 0.28f, 1.0f};
    float intensity = 1.0f;
};

struct SkySettings {
    SkyLook look = SkyLook::Day;
    Color tint = Color::white();  // multiplies the look's colours
    float rotationDeg = 0.0f;     // turns clouds, stars and sun glow about the vertical axis
    float exposure = 1.0f;
};

struct FogSettings {
    bool enabled = true;
    bool colorFromSky = true;     // use the sky's horizon colour so far objects melt into it
    Color color{0.75f, 0.82f, 0.9f, 1.0f};
    float density = 0.012f;       // exponential-squared fog
    float start = 8.0f;           // no fog closer than this
};

// Material values a mesh draw understands; other named floats stay on the Material.
struct SurfaceParams {
    float smoothness = 0.25f;  // 0 matte .. 1 glossy highlight
    float emission = 0.0f;     // 0 lit .. 1 shows its colour unlit
    float rim = 0.25f;         // silhouette lightening towards grazing angles
};

struct MeshDraw {
    MeshKind mesh = MeshKind::Box;
    Matrix4x4 model;
    Color color = Color::white();  // alpha < 1 draws blended after opaque meshes
    SurfaceParams surface;
    bool castShadows = true;
    bool receiveShadows = true;
};

struct ParticleDraw {
    Vector3 position;
    float size = 0.1f;  // world-space diameter
    Color color = Color::white();
};

enum class UiDrawKind { Sprite, Text };

struct TextStyle {
    FontStyle font = FontStyle::Regular;
    float size = 24.0f;            // em size in canvas pixels
    TextAlignH alignH = TextAlignH::Left;
    TextAlignV alignV = TextAlignV::Top;
    bool wrap = false;             // break lines to fit rect width
    float lineSpacing = 1.0f;      // multiplies the font's line height
};

// A canvas-space draw. Canvas pixels have the origin at the bottom-left, Y up; the canvas is
// stretched over the whole viewport.
struct UiDraw {
    UiDrawKind kind = UiDrawKind::Sprite;
    Rect rect;                    // sprite bounds or text box
    Color color = Color::white(); // tint and alpha
    bool clipped = false;         // draw only inside clip (scroll views)
    Rect clip;
    // Sprite
    SpriteShape shape = SpriteShape::Rect;
    float cornerRadius = 0.0f;    // RoundedRect
    float thickness = 0.0f;       // Ring (0: a tenth of the size)
    float rotationDeg = 0.0f;     // counter-clockwise about the rect centre
    // Text
    std::string text;
    TextStyle style;
};

struct UiCanvas {
    Vector2 size{1280, 720};      // canvas pixels spanning the viewport
    std::vector<UiDraw> draws;    // painter's order
};

struct RenderFrame {
    bool hasCamera = false;       // without a camera only the clear colour and UI are drawn
    CameraView camera;
    DirectionalLight light;
    AmbientLight ambient;
    SkySettings sky;
    FogSettings fog;
    std::vector<MeshDraw> meshes;
    std::vector<ParticleDraw> particles;
    std::vector<UiCanvas> canvases;  // drawn in order, over the 3D view

    void Clear() {
        meshes.clear();
        particles.clear();
        canvases.clear();
    }
};

}  // namespace engine

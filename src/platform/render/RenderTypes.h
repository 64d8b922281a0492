#pragma once
// Small enumerations shared by the render frame, the components and the backends, with the
// names scene files use for them.

#include <optional>
#include <string_view>

namespace engine {

// Built-in procedural meshes. Sizes (object space, centred on the origin unless noted):
// Box 1x1x1; Sphere diameter 1; Capsule height 2, diameter 1, along Y; Cylinder height 2,
// diameter 1, along Y; Cone height 1, base diameter 1, apex up; Plane 10x10 in XZ facing +Y;
// Quad 1x1 in XY facing -Z (towards a camera that looks along +Z).
enum class MeshKind { Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad };
inline constexpr int kMeshKindCount = 7;

// Vector sprites drawn from signed distance functions, crisp at any size.
enum class SpriteShape {
    Rect,
    RoundedRect,  // corner radius in canvas pixels
    Circle,       // ellipse filling the rectangle
    Ring,         // thickness in canvas pixels
    Coin,
    Lock,
    Hand,
    ArrowLeft,
    ArrowRight,
    ArrowUp,
    ArrowDown,
    SoundOn,
    SoundOff,
    Pause,
    Play,
    Shop,
    Settings,
    Star,
    Trophy,
};
inline constexpr int kSpriteShapeCount = 19;

enum class SkyLook { Day, Clouds, Sunset, Night };
inline constexpr int kSkyLookCount = 4;

enum class FontStyle { Regular, Bold };

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

// Scene-file names ("Box", "RoundedRect", "Sunset", ...). Parsing is exact and case-sensitive;
// an unknown name gives nullopt so the loader can report the field.
std::string_view ToString(MeshKind kind);
std::string_view ToString(SpriteShape shape);
std::string_view ToString(SkyLook look);
std::optional<MeshKind> ParseMeshKind(std::string_view name);
std::optional<SpriteShape> ParseSpriteShape(std::string_view name);
std::optional<SkyLook> ParseSkyLook(std::string_view name);

}  // namespace engine

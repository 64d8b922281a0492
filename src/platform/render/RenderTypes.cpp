/*
 * Converts mesh, sprite and sky enumerators to their scene-file names and back. Each enumeration
 * has one table indexed by enumerator value, which ToString reads directly and the Parse functions
 * search through Find.
 */
#include "platform/render/RenderTypes.h"

#include <array>

namespace engine {
namespace {

// Order must match the enum: "Sphere" at index 1 is MeshKind::Sphere. A missing entry still
// compiles and leaves an empty name at the end. RenderEnumNames.h repeats the mesh and sky names
// and must change with them.
constexpr std::array<std::string_view, kMeshKindCount> kMeshNames = {
    "Box", "Sphere", "Capsule", "Cylinder", "Cone", "Plane", "Quad"};
constexpr std::array<std::string_view, kSpriteShapeCount> kSpriteNames = {
    "Rect",       "RoundedRect", "Circle",  "Ring",     "Coin",  "Lock",
    "Hand",       "ArrowLeft",   "ArrowRight", "ArrowUp", "ArrowDown", "SoundOn",
    "SoundOff",   "Pause",       "Play",    "Shop",     "Settings", "Star",  "Trophy"};
constexpr std::array<std::string_view, kSkyLookCount> kSkyNames = {"Day", "Clouds", "Sunset", "Night"};

template <class E, size_t N>
std::optional<E> Find(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

}  // namespace

// at() throws std::out_of_range for a value outside the enum.
std::string_view ToString(MeshKind kind) { return kMeshNames.at(static_cast<size_t>(kind)); }
std::string_view ToString(SpriteShape shape) { return kSpriteNames.at(static_cast<size_t>(shape)); }
std::string_view ToString(SkyLook look) { return kSkyNames.at(static_cast<size_t>(look)); }
std::optional<MeshKind> ParseMeshKind(std::string_view n) { return Find<MeshKind>(kMeshNames, n); }
std::optional<SpriteShape> ParseSpriteShape(std::string_view n) { return Find<SpriteShape>(kSpriteNames, n); }
std::optional<SkyLook> ParseSkyLook(std::string_view n) { return Find<SkyLook>(kSkyNames, n); }

}  // namespace engine

#pragma once
// The bone naming scheme shared by every humanoid rig, clip and controller.
//
// A rig is a model object whose descendants include objects named after these bones; the
// animator finds them by name, so a rig may add other objects (meshes, markers, a weapon socket)
// anywhere in the tree. Hierarchy:
//
//   Hips ─┬─ Spine ── Chest ─┬─ Head
//         │                  ├─ LeftUpperArm ── LeftLowerArm ── LeftHand
//         │                  └─ RightUpperArm ── RightLowerArm ── RightHand
//         ├─ LeftUpperLeg ── LeftLowerLeg ── LeftFoot
//         └─ RightUpperLeg ── RightLowerLeg ── RightFoot
//
// Bind pose: standing upright, arms hanging at the sides, every bone's local rotation identity,
// each bone placed at its joint (a limb's mesh hangs below its joint, along local -Y).
// The model faces its local +Z; the character's right side is +X.
//
// Clip keys are relative to the bind pose (position offset added, rotation applied after the
// bind rotation), so one clip plays on every proportion. With the engine's rotation rule:
//   arm or leg forward (hanging limb swings to +Z) ........ negative X
//   elbow bend (lower arm comes forward and up) ............ negative X on the lower arm
//   knee bend (lower leg swings back) ...................... positive X on the lower leg
//   bend forward (spine, chest, head nod) .................. positive X
//   turn towards the character's right ..................... positive Y
//   right arm out to the side .............................. positive Z (left arm: negative Z)
//   lean towards the character's right ..................... negative Z on the spine
//
// Root motion is read from the Hips position keys (horizontal part only).

#include <array>
#include <string_view>

namespace engine::HumanoidBones {

inline constexpr std::string_view Hips = "Hips";
inline constexpr std::string_view Spine = "Spine";
inline constexpr std::string_view Chest = "Chest";
inline constexpr std::string_view Head = "Head";
inline constexpr std::string_view LeftUpperArm = "LeftUpperArm";
inline constexpr std::string_view LeftLowerArm = "LeftLowerArm";
inline constexpr std::string_view LeftHand = "LeftHand";
inline constexpr std::string_view RightUpperArm = "RightUpperArm";
inline constexpr std::string_view RightLowerArm = "RightLowerArm";
inline constexpr std::string_view RightHand = "RightHand";
inline constexpr std::string_view LeftUpperLeg = "LeftUpperLeg";
inline constexpr std::string_view LeftLowerLeg = "LeftLowerLeg";
inline constexpr std::string_view LeftFoot = "LeftFoot";
inline constexpr std::string_view RightUpperLeg = "RightUpperLeg";
inline constexpr std::string_view RightLowerLeg = "RightLowerLeg";
inline constexpr std::string_view RightFoot = "RightFoot";

// The bone the root motion comes from.
inline constexpr std::string_view Root = Hips;

struct BoneInfo {
    std::string_view name;
    std::string_view parent;  // empty for Hips, whose parent is the model object
};

// Parents before children.
inline constexpr std::array<BoneInfo, 16> All = {{
    {Hips, ""},
    {Spine, Hips},
    {Chest, Spine},
    {Head, Chest},
    {LeftUpperArm, Chest},
    {LeftLowerArm, LeftUpperArm},
    {LeftHand, LeftLowerArm},
    {RightUpperArm, Chest},
    {RightLowerArm, RightUpperArm},
    {RightHand, RightLowerArm},
    {LeftUpperLeg, Hips},
    {LeftLowerLeg, LeftUpperLeg},
    {LeftFoot, LeftLowerLeg},
    {RightUpperLeg, Hips},
    {RightLowerLeg, RightUpperLeg},
    {RightFoot, RightLowerLeg},
}};

inline constexpr bool IsBone(std::string_view name) {
    for (const BoneInfo& b : All)
        if (b.name == name) return true;
    return false;
}

}  // namespace engine::HumanoidBones

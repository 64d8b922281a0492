/*
 * Builds a humanoid figure out of primitive meshes hung on a named skeleton, so that whatever
 * moves the bones carries the body along. Awake first creates the bones that are absent, then puts
 * the joints in the bind pose, then attaches coloured parts according to the component's fields.
 * Lengths and widths come from separate multipliers, and the joint offsets and the meshes use the
 * same ones so that they stay matched. Parts are placed in the space of their bone, and a bone
 * that can't be found just goes without its parts. Dressing only adds objects, so a second pass
 * over the same figure would double them.
 */
#include "platform/anim/HumanoidLook.h"

#include <cmath>

#include "platform/anim/HumanoidBones.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderEnumNames.h"

namespace engine {

FB_REGISTER_COMPONENT(HumanoidLook)

void HumanoidLook::describe(TypeBuilder<HumanoidLook>& t) {
    t.field("skin", &HumanoidLook::skin)
        .field("hair", &HumanoidLook::hair)
        .field("top", &HumanoidLook::top)
        .field("sleeves", &HumanoidLook::sleeves)
        .field("bottom", &HumanoidLook::bottom)
        .field("shoes", &HumanoidLook::shoes)
        .field("gloves", &HumanoidLook::gloves)
        .field("belt", &HumanoidLook::belt)
        .field("accent", &HumanoidLook::accent)
        .field("eyes", &HumanoidLook::eyes)
        .field("hairStyle", &HumanoidLook::hairStyle)
        .field("beard", &HumanoidLook::beard)
        .field("longSleeves", &HumanoidLook::longSleeves)
        .field("shorts", &HumanoidLook::shorts)
        .field("skirt", &HumanoidLook::skirt)
        .field("headband", &HumanoidLook::headband)
        .field("mask", &HumanoidLook::mask)
        .field("sunglasses", &HumanoidLook::sunglasses)
        .field("stripes", &HumanoidLook::stripes)
        .field("openJacket", &HumanoidLook::openJacket)
        .field("number", &HumanoidLook::number)
        .field("numberColor", &HumanoidLook::numberColor)
        .field("patchColor", &HumanoidLook::patchColor)
        .field("headSize", &HumanoidLook::headSize)
        .field("shoulders", &HumanoidLook::shoulders)
        .field("girth", &HumanoidLook::girth)
        .field("belly", &HumanoidLook::belly)
        .field("arms", &HumanoidLook::arms)
        .field("legs", &HumanoidLook::legs)
        .field("torso", &HumanoidLook::torso)
        .field("reach", &HumanoidLook::reach);
}

namespace {

// Joint offsets of the standard rig (each from its parent joint).
constexpr float kHipsHeight = 0.95f;
// With torso at 1 the head joint stands at 0.95 + 0.10 + 0.22 + 0.30 = 1.57 above the model's
// origin.
constexpr float kSpine = 0.10f, kChest = 0.22f, kNeck = 0.30f;
constexpr float kShoulderX = 0.20f, kShoulderY = 0.24f;
constexpr float kUpperArm = 0.28f, kLowerArm = 0.26f;
constexpr float kHipX = 0.10f, kHipY = -0.05f;
// The leg chain comes to 0.95 - 0.05 - 0.42 - 0.40 = 0.08, the height of the foot joint. The sole
// is centred 0.075 below that, practically at the model's origin, so changing one of these lengths
// lifts or sinks the figure unless the hip height changes too.
constexpr float kUpperLeg = 0.42f, kLowerLeg = 0.40f;

// An alpha of zero means the colour is not set; any alpha above zero counts as a choice, even a
// faint one.
Color Or(Color c, Color fallback) { return c.a > 0 ? c : fallback; }

// Seven-segment masks for 0..9: bits a b c d e f g from the top clockwise, g in the middle.
constexpr unsigned char kDigits[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

}  // namespace

// Searches the descendants, never this object itself, and returns null when no name matches. Each
// call walks the tree afresh, including parts already attached, so keep the result rather than
// asking repeatedly.
Transform* HumanoidLook::Bone(std::string_view name) const {
    // Breadth-first, so a bone wins over a part of the same name deeper down.
    std::vector<Transform*> open(transform().children().begin(), transform().children().end());
    // The list grows while it is being walked, which is why it is indexed: an insert may
    // reallocate and would invalidate iterators.
    for (size_t i = 0; i < open.size(); ++i) {
        if (open[i]->gameObject().name == name) return open[i];
        open.insert(open.end(), open[i]->children().begin(), open[i]->children().end());
    }
    return nullptr;
}

// Bones must come first, because the two later steps silently skip any bone they can't find.
void HumanoidLook::Awake() {
    EnsureBones();
    PlaceJoints();
    Dress();
}

// Completes a partial rig: bones already present stay under whatever parent they have, and only
// the absent ones are created.
void HumanoidLook::EnsureBones() {
    for (const HumanoidBones::BoneInfo& b : HumanoidBones::All) {
        if (Bone(b.name)) continue;
        // Relies on the table listing parents before children: on an empty object Hips is made
        // first, under this transform, and Spine then finds it.
        Transform* parent = b.parent.empty() ? &transform() : Bone(b.parent);
        world().CreateGameObject(std::string(b.name), parent);
    }
}

// Applies to bones that were already in the rig as well, overwriting their local position and
// rotation. The identity rotation matters because clip keys are relative to the bind pose. Bone
// scale is left alone.
void HumanoidLook::PlaceJoints() {
    using namespace HumanoidBones;
    auto place = [&](std::string_view bone, Vector3 p) {
        if (Transform* t = Bone(bone)) {
            t->SetLocalPosition(p);
            t->SetLocalRotation(Quaternion::identity());
        }
    };
    // Shoulders moves the arm joints sideways: at 1.2 they sit 0.24 from the centre line instead
    // of 0.20.
    const float sx = kShoulderX * shoulders;
    place(Hips, {0, kHipsHeight, 0});
    place(Spine, {0, kSpine, 0});
    place(Chest, {0, kChest * torso, 0});
    place(Head, {0, kNeck * torso, 0});
    place(LeftUpperArm, {-sx, kShoulderY * torso, 0});
    place(RightUpperArm, {sx, kShoulderY * torso, 0});
    // Reach lengthens both arm segments: at 1.1 the elbow is 0.308 below the shoulder and the
    // wrist 0.286 below the elbow.
    place(LeftLowerArm, {0, -kUpperArm * reach, 0});
    place(RightLowerArm, {0, -kUpperArm * reach, 0});
    place(LeftHand, {0, -kLowerArm * reach, 0});
    place(RightHand, {0, -kLowerArm * reach, 0});
    // No field scales the leg joints, so the feet keep their height for every build; the legs
    // field only changes thickness.
    place(LeftUpperLeg, {-kHipX, kHipY, 0});
    place(RightUpperLeg, {kHipX, kHipY, 0});
    place(LeftLowerLeg, {0, -kUpperLeg, 0});
    place(RightLowerLeg, {0, -kUpperLeg, 0});
    place(LeftFoot, {0, -kLowerLeg, 0});
    place(RightFoot, {0, -kLowerLeg, 0});
}

// Creates one mesh object as a child of the bone, with position, rotation and scale all in the
// bone's local space.
Transform* HumanoidLook::Part(Transform& bone, const char* name, MeshKind mesh, Vector3 position, Vector3 scale,
                              Color color, Quaternion rotation) {
    GameObject* go = world().CreateGameObject(name, &bone);
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalRotation(rotation);
    go->transform().SetLocalScale(scale);
    MeshRenderer* r = go->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->material().SetColor(color);
    return &go->transform();
}

void HumanoidLook::Dress() {
    using namespace HumanoidBones;
    // Unset sleeves take the colour of the top, and unset gloves leave the hands in skin colour.
    const Color sleeveColor = Or(sleeves, top);
    const Color handColor = Or(gloves, skin);
    // Girth widens the chest, while belly widens the pelvis, belt, skirt and waist, so the two can
    // differ.
    const float w = girth, b = belly;

    // Pelvis and waist.
    if (Transform* hips = Bone(Hips)) {
        Part(*hips, "Pelvis", MeshKind::Box, {0, -0.03f, 0}, {0.30f * b, 0.17f, 0.20f * b}, bottom);
        // Slightly wider and deeper than the pelvis (0.31 against 0.30 before scaling), otherwise
        // it would be buried inside it.
        if (belt.a > 0) Part(*hips, "Belt", MeshKind::Box, {0, 0.05f, 0}, {0.31f * b, 0.05f, 0.21f * b}, belt);
        if (skirt)
            Part(*hips, "Skirt", MeshKind::Cone, {0, -0.12f, 0}, {0.62f * b, 0.55f, 0.55f * b}, top);
    }
    if (Transform* spine = Bone(Spine))
        Part(*spine, "Waist", MeshKind::Box, {0, 0.10f * torso, 0}, {0.28f * b, 0.24f * torso, 0.19f * b},
             openJacket ? accent : top);

    // Chest, shoulders and neck.
    if (Transform* chest = Bone(Chest)) {
        // Both values are handed on to DressNumber, which needs the chest surface and height to
        // place the number.
        const float depth = 0.22f * w, top_y = 0.30f * torso;
        Part(*chest, "Torso", MeshKind::Box, {0, 0.14f * torso, 0}, {0.36f * w * shoulders, 0.30f * torso, depth}, top);
        // The strip of shirt is centred 0.002 in front of the torso's face, so it shows instead of
        // lying inside the jacket.
        if (openJacket)
            Part(*chest, "Shirt", MeshKind::Box, {0, 0.12f * torso, depth * 0.5f + 0.002f}, {0.12f * w, 0.26f * torso, 0.01f},
                 accent);
        // These sit at the sideways offset of the arm joints but hang on the chest, so they cover
        // the joint without turning when the arm swings.
        for (float side : {-1.0f, 1.0f})
            Part(*chest, side < 0 ? "ShoulderL" : "ShoulderR", MeshKind::Sphere,
                 {side * kShoulderX * shoulders, kShoulderY * torso - 0.01f, 0}, Vector3{0.15f, 0.14f, 0.15f} * arms,
                 sleeveColor);
        Part(*chest, "Neck", MeshKind::Cylinder, {0, top_y + 0.01f, 0}, {0.10f, 0.04f, 0.10f}, skin);
        // Zero or less means no number, which also keeps a minus sign away from the digit lookup.
        if (number > 0) DressNumber(*chest, depth, top_y);
    }
    if (Transform* head = Bone(Head)) DressHead(*head);

    // Arms.
    for (int side = 0; side < 2; ++side) {
        const bool left = side == 0;
        // Points outwards along x, the right side being +X: stripes use s to lie on the outside of
        // a limb, the thumb uses -s to lie on the inside.
        const float s = left ? -1.0f : 1.0f;
        Transform* upper = Bone(left ? LeftUpperArm : RightUpperArm);
        Transform* lower = Bone(left ? LeftLowerArm : RightLowerArm);
        Transform* hand = Bone(left ? LeftHand : RightHand);
        // The same products as in PlaceJoints; if they differed, the arm meshes would stop short
        // of the next joint or overshoot it.
        const float ua = kUpperArm * reach, la = kLowerArm * reach;
        if (upper) {
            Color c = longSleeves ? sleeveColor : skin;
            // Centred halfway down the bone, with a y scale of half its length plus a margin: 0.14
            // + 0.03 = 0.17 at reach 1. The margin lets neighbouring limbs overlap at the joint.
            Part(*upper, "UpperArmMesh", MeshKind::Capsule, {0, -ua * 0.5f, 0}, {0.11f * arms, ua * 0.5f + 0.03f, 0.11f * arms},
                 c);
            if (!longSleeves)
                Part(*upper, "Sleeve", MeshKind::Cylinder, {0, -0.05f, 0}, {0.135f * arms, 0.06f, 0.135f * arms}, sleeveColor);
            if (stripes && longSleeves)
                Part(*upper, "Stripe", MeshKind::Box, {s * 0.052f * arms, -ua * 0.5f, 0}, {0.012f, ua * 0.95f, 0.03f}, accent);
        }
        if (lower) {
            Part(*lower, "LowerArmMesh", MeshKind::Capsule, {0, -la * 0.5f, 0}, {0.095f * arms, la * 0.5f + 0.025f, 0.095f * arms},
                 longSleeves ? sleeveColor : skin);
            if (stripes && longSleeves)
                Part(*lower, "Stripe", MeshKind::Box, {s * 0.045f * arms, -la * 0.45f, 0}, {0.012f, la * 0.8f, 0.03f}, accent);
            // A ring of skin between cuff and hand, left out when gloves cover it.
            if (longSleeves && gloves.a <= 0)
                Part(*lower, "Wrist", MeshKind::Cylinder, {0, -la + 0.01f, 0}, {0.08f * arms, 0.012f, 0.08f * arms}, skin);
        }
        if (hand) {
            // A fist: knuckles forward, a little thumb on the inside.
            float g = gloves.a > 0 ? 1.25f : 1.0f;
            Part(*hand, "Fist", MeshKind::Box, {0, -0.05f, 0.005f}, Vector3{0.085f, 0.10f, 0.095f} * g * arms, handColor);
            Part(*hand, "Thumb", MeshKind::Box, {-s * 0.045f * g, -0.035f, 0.03f}, Vector3{0.025f, 0.05f, 0.03f} * g * arms,
                 handColor);
        }
    }

    // Legs.
    for (int side = 0; side < 2; ++side) {
        const bool left = side == 0;
        const float s = left ? -1.0f : 1.0f;
        Transform* upper = Bone(left ? LeftUpperLeg : RightUpperLeg);
        Transform* lower = Bone(left ? LeftLowerLeg : RightLowerLeg);
        Transform* foot = Bone(left ? LeftFoot : RightFoot);
        if (upper) {
            // A skirt bares the whole leg; shorts leave the upper leg in the trouser colour and
            // bare only the lower one.
            Part(*upper, "UpperLegMesh", MeshKind::Capsule, {0, -kUpperLeg * 0.5f, 0},
                 {0.15f * legs, kUpperLeg * 0.5f + 0.05f, 0.15f * legs}, skirt ? skin : bottom);
            if (stripes)
                Part(*upper, "Stripe", MeshKind::Box, {s * 0.072f * legs, -kUpperLeg * 0.5f, 0}, {0.012f, kUpperLeg * 0.9f, 0.035f},
                     accent);
        }
        if (lower) {
            Part(*lower, "LowerLegMesh", MeshKind::Capsule, {0, -kLowerLeg * 0.5f, 0},
                 {0.12f * legs, kLowerLeg * 0.5f + 0.03f, 0.12f * legs}, shorts || skirt ? skin : bottom);
            if (stripes && !shorts)
                Part(*lower, "Stripe", MeshKind::Box, {s * 0.058f * legs, -kLowerLeg * 0.5f, 0}, {0.012f, kLowerLeg * 0.85f, 0.03f},
                     accent);
            // The hem hangs on the upper leg so that it swings with the thigh, about 0.26 below
            // the hip joint.
            if (shorts)
                Part(upper ? *upper : *lower, "ShortsHem", MeshKind::Cylinder, {0, -kUpperLeg * 0.62f, 0},
                     {0.165f * legs, 0.1f, 0.165f * legs}, bottom);
        }
        if (foot) {
            Part(*foot, "Shoe", MeshKind::Box, {0, -0.035f, 0.045f}, {0.11f * legs, 0.085f, 0.25f}, shoes);
            // Darkens the shoe colour; the added alpha makes up for the scaling, 0.55 + 0.45 = 1
            // for an opaque shoe.
            Part(*foot, "Sole", MeshKind::Box, {0, -0.075f, 0.045f}, {0.115f * legs, 0.012f, 0.255f}, shoes * 0.55f + Color(0, 0, 0, 0.45f));
        }
    }
}

// Positions and sizes are all multiplied by h, so the face keeps its proportions at every head
// size.
void HumanoidLook::DressHead(Transform& head) {
    // Heads a little larger than life read better on a small screen.
    const float h = headSize * 1.15f;
    // A mask recolours the skull, jaw, nose and ears together; eyes, brows and beard keep their
    // own colours.
    const Color face = mask ? accent : skin;
    Part(head, "Skull", MeshKind::Sphere, {0, 0.15f * h, 0}, Vector3{0.23f, 0.27f, 0.25f} * h, face);
    Part(head, "Jaw", MeshKind::Box, {0, 0.07f * h, 0.02f * h}, Vector3{0.17f, 0.08f, 0.17f} * h, face);
    Part(head, "Nose", MeshKind::Box, {0, 0.13f * h, 0.125f * h}, Vector3{0.03f, 0.045f, 0.03f} * h, face * 0.93f + Color(0, 0, 0, 0.07f));
    for (float s : {-1.0f, 1.0f})
        Part(head, s < 0 ? "EarL" : "EarR", MeshKind::Sphere, {s * 0.115f * h, 0.14f * h, 0}, Vector3{0.035f, 0.06f, 0.045f} * h, face);
    // The shades take the place of the eyes at the same height and depth.
    if (sunglasses) {
        Part(head, "Shades", MeshKind::Box, {0, 0.17f * h, 0.118f * h}, Vector3{0.2f, 0.045f, 0.02f} * h, Color::FromHex("#111111"));
    } else {
        for (float s : {-1.0f, 1.0f})
            Part(head, s < 0 ? "EyeL" : "EyeR", MeshKind::Box, {s * 0.048f * h, 0.17f * h, 0.118f * h}, Vector3{0.028f, 0.04f, 0.012f} * h,
                 eyes);
    }
    // Brows give the face its attitude.
    for (float s : {-1.0f, 1.0f})
        Part(head, s < 0 ? "BrowL" : "BrowR", MeshKind::Box, {s * 0.05f * h, 0.205f * h, 0.117f * h}, Vector3{0.05f, 0.012f, 0.012f} * h,
             hair * 0.8f + Color(0, 0, 0, 0.2f), Quaternion::Euler(0, 0, s * -8.0f));
    if (beard) Part(head, "Beard", MeshKind::Box, {0, 0.055f * h, 0.05f * h}, Vector3{0.19f, 0.1f, 0.16f} * h, hair);
    if (headband)
        Part(head, "Headband", MeshKind::Cylinder, {0, 0.22f * h, 0}, Vector3{0.245f, 0.02f, 0.265f} * h, accent);

    // The centre from which the rounded hair and the cap are offset. Within this function the name
    // hides the field holding the shirt colour, so parts that need a clothing colour here use
    // accent.
    const Vector3 top{0, 0.2f * h, -0.005f * h};
    switch (hairStyle) {
        case HairStyle::None: break;
        // The rounded styles are a sphere a little wider than the skull, raised and set back so
        // that the face stays clear.
        case HairStyle::Buzz:
            Part(head, "Hair", MeshKind::Sphere, top + Vector3{0, 0.005f, -0.01f} * h, Vector3{0.235f, 0.2f, 0.255f} * h, hair);
            break;
        case HairStyle::Short:
            Part(head, "Hair", MeshKind::Sphere, top + Vector3{0, 0.015f, 0.0f} * h, Vector3{0.245f, 0.21f, 0.262f} * h, hair);
            break;
        case HairStyle::Spiky:
            Part(head, "Hair", MeshKind::Sphere, top + Vector3{0, 0.01f, -0.01f} * h, Vector3{0.24f, 0.19f, 0.26f} * h, hair);
            for (int i = 0; i < 5; ++i) {
                // Gives -50, -25, 0, 25 and 50 degrees. The sine spreads the spikes sideways and
                // the opposite roll leans each one outwards: at -50 the spike sits at x = -0.054 h
                // and rolls by +40.
                float a = -50.0f + 25.0f * i;
                Part(head, "Spike", MeshKind::Cone, Vector3{std::sin(a * Mathf::Deg2Rad) * 0.07f, 0.3f, -0.02f} * h,
                     Vector3{0.07f, 0.12f, 0.07f} * h, hair, Quaternion::Euler(-15, 0, -a * 0.8f));
            }
            break;
        case HairStyle::Mohawk:
            Part(head, "Mohawk", MeshKind::Box, {0, 0.29f * h, -0.01f * h}, Vector3{0.04f, 0.12f, 0.26f} * h, hair);
            break;
        case HairStyle::Long:
            Part(head, "Hair", MeshKind::Sphere, top + Vector3{0, 0.02f, -0.01f} * h, Vector3{0.25f, 0.21f, 0.27f} * h, hair);
            Part(head, "HairBack", MeshKind::Box, {0, 0.08f * h, -0.09f * h}, Vector3{0.24f, 0.26f, 0.1f} * h, hair);
            break;
        case HairStyle::Ponytail:
            Part(head, "Hair", MeshKind::Sphere, top + Vector3{0, 0.02f, -0.01f} * h, Vector3{0.245f, 0.2f, 0.265f} * h, hair);
            Part(head, "Ponytail", MeshKind::Capsule, {0, 0.1f * h, -0.16f * h}, Vector3{0.07f, 0.09f, 0.07f} * h, hair,
                 Quaternion::Euler(-25, 0, 0));
            break;
        case HairStyle::Pigtails:
            Part(head, "Hair", MeshKind::Sphere, top + Vector3{0, 0.02f, -0.01f} * h, Vector3{0.25f, 0.2f, 0.27f} * h, hair);
            // The mirrored roll swings the lower ends away from the head on both sides.
            for (float s : {-1.0f, 1.0f})
                Part(head, s < 0 ? "PigtailL" : "PigtailR", MeshKind::Capsule, {s * 0.15f * h, 0.12f * h, -0.03f * h},
                     Vector3{0.075f, 0.1f, 0.075f} * h, hair, Quaternion::Euler(0, 0, s * 25.0f));
            break;
        // The cap replaces the hair altogether; the hair colour then appears only in the brows and
        // any beard.
        case HairStyle::Cap:
            Part(head, "Cap", MeshKind::Sphere, top + Vector3{0, 0.03f, -0.01f} * h, Vector3{0.25f, 0.17f, 0.27f} * h, accent);
            Part(head, "Brim", MeshKind::Box, {0, 0.245f * h, 0.14f * h}, Vector3{0.2f, 0.015f, 0.12f} * h, accent);
            break;
    }
}

// Draws the number on chest and back as seven-segment bars. Expects a positive number; anything
// above 999 is shown as 999, so there are one to three digits.
void HumanoidLook::DressNumber(Transform& chest, float chestDepth, float chestTop) {
    std::string digits = std::to_string(std::min(number, 999));
    const float digitW = 0.05f, digitH = 0.09f, bar = 0.012f, gap = 0.022f;
    // The patch grows with the digits: two of them give 2 * 0.072 + 0.03 = 0.174.
    const float width = static_cast<float>(digits.size()) * (digitW + gap) + 0.03f;
    const float cy = chestTop * 0.52f;
    // Front (read by someone facing the character) and back (read from behind).
    for (float face : {1.0f, -1.0f}) {
        // Patch and digits are separate layers. For a depth of 0.22 the patch is centred at 0.114
        // and the digits at 0.121; with a thickness of 0.006 each, the digits stay clear in front.
        const float z = face * (chestDepth * 0.5f + 0.004f);
        const float zd = face * (chestDepth * 0.5f + 0.011f);
        const float xs = face > 0 ? -1.0f : 1.0f;  // the reader's right, in the chest's x
        Part(chest, "NumberPatch", MeshKind::Box, {0, cy, z}, {width, digitH + 0.04f, 0.006f}, patchColor);
        for (size_t i = 0; i < digits.size(); ++i) {
            // Centres the row on the chest. For "10" the first digit is at -0.036 in reading
            // order, which on the front becomes x = +0.036, the reader's left.
            const float cx = xs * ((static_cast<float>(i) - (digits.size() - 1) * 0.5f) * (digitW + gap));
            const unsigned mask = kDigits[digits[i] - '0'];
            const float hw = digitW * 0.5f, hh = digitH * 0.5f;
            struct Segment {
                float x, y;
                bool vertical;
            } segments[7] = {{0, hh, false},          {hw, hh * 0.5f, true},  {hw, -hh * 0.5f, true}, {0, -hh, false},
                             {-hw, -hh * 0.5f, true}, {-hw, hh * 0.5f, true}, {0, 0, false}};
            // Bit s of the mask lights segments[s], so the array must keep the a to g order of the
            // masks.
            for (int s = 0; s < 7; ++s) {
                if (!(mask & (1u << s))) continue;
                const Segment& g = segments[s];
                // Bars are longer than the gap they span (0.062 across for a 0.05 digit), so they
                // meet at the corners.
                Vector3 size = g.vertical ? Vector3{bar, hh + bar * 0.5f, 0.006f} : Vector3{digitW + bar, bar, 0.006f};
                // The x offset inside the digit is mirrored as well as the digit's place;
                // otherwise the digits on the front would read backwards.
                Part(chest, "Digit", MeshKind::Box, {cx + xs * g.x, cy + g.y, zd}, size, numberColor);
            }
        }
    }
}

}  // namespace engine

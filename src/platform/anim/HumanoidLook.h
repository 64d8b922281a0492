#pragma once
// Dresses a humanoid rig: on Awake it makes sure every bone of HumanoidBones.h exists under its
// object (a template may already hold them, so scene data can refer to a bone such as the
// weapon hand), places the joints for the chosen proportions and builds the body from
// primitive meshes in the chosen colours. Put it before the Animator on the model object; the
// animator takes the dressed joints as its bind pose when it starts.
//
// Proportions change widths, girths and lengths of the upper body and arms and the head size;
// the legs (and so the hip height, 0.95) are the same for every rig, so clips that crouch,
// kneel or lie down meet the ground on every character. Overall size is the model's scale.

#include <string>

#include "platform/core/World.h"
#include "platform/render/RenderTypes.h"

namespace engine {
enum class HairStyle { None, Short, Spiky, Mohawk, Long, Ponytail, Pigtails, Cap, Buzz };
}  // namespace engine
FB_ENUM_NAMES(engine::HairStyle, {"None", 0}, {"Short", 1}, {"Spiky", 2}, {"Mohawk", 3}, {"Long", 4}, {"Ponytail", 5},
              {"Pigtails", 6}, {"Cap", 7}, {"Buzz", 8})

namespace engine {

class HumanoidLook : public Component {
    FB_COMPONENT(HumanoidLook, Component)
public:
    // Colours.
    Color skin = Color::FromHex("#E8B48A");
    Color hair = Color::FromHex("#2B2222");
    Color top = Color::FromHex("#D83A3A");       // shirt / jacket / dress
    Color sleeves = Color::clear();               // clear: like the top
    Color bottom = Color::FromHex("#33415C");     // trousers or shorts
    Color shoes = Color::FromHex("#222222");
    Color gloves = Color::clear();                // clear: bare hands
    Color belt = Color::clear();                  // clear: no belt
    Color accent = Color::FromHex("#F2F2F2");     // headband, stripes, mask, cap
    Color eyes = Color::FromHex("#1A1A1A");

    // Outfit.
    HairStyle hairStyle = HairStyle::Short;
    bool beard = false;
    bool longSleeves = false;
    bool shorts = false;
    bool skirt = false;       // a flared skirt over the hips (the top colour)
    bool headband = false;    // accent colour
    bool mask = false;        // face covered in the accent colour, eyes showing
    bool sunglasses = false;
    bool stripes = false;     // accent stripes down the arms and legs (tracksuits)
    bool openJacket = false;  // a shirt (accent) shows down the chest
    int number = 0;           // 1..999: a number patch on the chest and the back
    Color numberColor = Color::FromHex("#1E1E1E");
    Color patchColor = Color::FromHex("#F4F4F4");

    // Proportions, 1 = the standard rig.
    float headSize = 1;
    float shoulders = 1;
    float girth = 1;   // torso width and depth
    float belly = 1;   // waist depth and width
    float arms = 1;    // arm thickness
    float legs = 1;    // leg thickness
    float torso = 1;   // torso length
    float reach = 1;   // arm length

    static void describe(TypeBuilder<HumanoidLook>& t);

    void Awake() override;

    // The rig's bone of that name (after Awake); null when missing.
    Transform* Bone(std::string_view name) const;

private:
    void EnsureBones();
    void PlaceJoints();
    void Dress();
    void DressHead(Transform& head);
    void DressNumber(Transform& chest, float chestDepth, float chestTop);
    Transform* Part(Transform& bone, const char* name, MeshKind mesh, Vector3 position, Vector3 scale, Color color,
                    Quaternion rotation = Quaternion::identity());
};

}  // namespace engine

/*
 * Turns a sky number into one of six materials and hands it to the render subsystem. Start
 * restores the stored number, while the button methods go through Choose, which applies the sky,
 * stores its number and then switches the panels. Both paths meet in apply, so the lookup from
 * number to material sits in one place.
 */
#include "game/menus/SkyBoxManage.h"

#include "game/base/GlobalAudioPlayer.h"
#include "platform/render/RenderSubsystem.h"
#include "platform/store/Prefs.h"

namespace game {

FB_REGISTER_COMPONENT(SkyBoxManage)

void SkyBoxManage::describe(engine::TypeBuilder<SkyBoxManage>& t) {
    t.field("Mat1", &SkyBoxManage::Mat1).field("Mat2", &SkyBoxManage::Mat2).field("Mat3", &SkyBoxManage::Mat3)
        .field("Mat4", &SkyBoxManage::Mat4).field("Mat5", &SkyBoxManage::Mat5).field("Mat6", &SkyBoxManage::Mat6)
        .field("SkyBox", &SkyBoxManage::SkyBox)
        .field("RestartScor", &SkyBoxManage::RestartScor)
        .field("Scor", &SkyBoxManage::Scor)
        .op("Material1", &SkyBoxManage::Material1).op("Material2", &SkyBoxManage::Material2)
        .op("Material3", &SkyBoxManage::Material3).op("Material4", &SkyBoxManage::Material4)
        .op("Material5", &SkyBoxManage::Material5).op("Material6", &SkyBoxManage::Material6)
        .op("Choose", &SkyBoxManage::Choose);
}

engine::MaterialPtr SkyBoxManage::MaterialOf(int sky) const {
    switch (sky) {
        case 1: return Mat1;
        case 2: return Mat2;
        case 3: return Mat3;
        case 4: return Mat4;
        case 5: return Mat5;
        case 6: return Mat6;
        default: return nullptr;
    }
}

void SkyBoxManage::apply(int sky) {
    if (auto* render = world().GetSubsystem<engine::RenderSubsystem>()) render->SetSkybox(MaterialOf(sky));
}

void SkyBoxManage::Start() {
    const int stored = world().prefs().GetInt(kSkyKey);
    // A stored 0 or 7, or a number whose material slot is empty, falls back to sky 1 for this
    // scene; the stored value itself is not rewritten.
    apply(stored >= 1 && stored <= kSkyCount && MaterialOf(stored) ? stored : 1);
}

void SkyBoxManage::Choose(int sky) {
    // Leaves before anything changes, so a bad number neither reaches the store nor closes the
    // panel.
    if (sky < 1 || sky > kSkyCount) return;
    apply(sky);
    world().prefs().SetInt(kSkyKey, sky);
    if (engine::GameObject* panel = SkyBox.get()) panel->SetActive(false);
    if (engine::GameObject* go = RestartScor.get()) go->SetActive(true);
    if (engine::GameObject* go = Scor.get()) go->SetActive(true);
    GlobalAudioPlayer::PlaySFX("ButtonStart");
}

}  // namespace game

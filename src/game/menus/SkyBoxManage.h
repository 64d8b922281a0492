#pragma once
// The sky selection: six sky materials, one per button. A choice sets the scene's sky, closes the
// selection panel, shows the two objects that follow a choice, and is remembered (kSkyKey, 1..6),
// so every level that has this component starts with the chosen sky; Mat1 when nothing valid is
// stored.

#include "platform/core/World.h"
#include "platform/render/Material.h"

namespace game {

class SkyBoxManage : public engine::Component {
    FB_COMPONENT(SkyBoxManage, engine::Component)
public:
    static constexpr const char* kSkyKey = "SkyChoice";
    static constexpr int kSkyCount = 6;

    engine::MaterialPtr Mat1, Mat2, Mat3, Mat4, Mat5, Mat6;
    engine::Ref<engine::GameObject> SkyBox;
    engine::Ref<engine::GameObject> RestartScor, Scor;

    void Material1() { Choose(1); }
    void Material2() { Choose(2); }
    void Material3() { Choose(3); }
    void Material4() { Choose(4); }
    void Material5() { Choose(5); }
    void Material6() { Choose(6); }
    void Choose(int sky);

    // The material of sky 1..6 (null when not configured or out of range).
    engine::MaterialPtr MaterialOf(int sky) const;

    void Start() override;

    static void describe(engine::TypeBuilder<SkyBoxManage>& t);

private:
    void apply(int sky);
};

}  // namespace game

#include "game/redlight/Rotate.h"

#include "game/base/PrefKeys.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"
#include "game/redlight/Timer.h"

namespace game {

FB_REGISTER_COMPONENT(Rotate)

namespace {
constexpr int kRed = 4;
constexpr int kGreen = 1;
}  // namespace

void Rotate::describe(engine::TypeBuilder<Rotate>& t) {
    t.field("humanRenderMesh", &Rotate::humanRenderMesh).field("ren", &Rotate::ren);
}

// The renderer's own first material is the one coloured (`mat` of the marker's set-up).
void Rotate::paint(engine::Color c) {
    if (engine::MeshRenderer* r = ren.get()) {
        r->material().SetColor(c);
        return;
    }
    if (!reportedNoRenderer_) engine::Log("Rotate on " + name() + ": humanRenderMesh has no MeshRenderer; the marker keeps its colour");
    reportedNoRenderer_ = true;
}

void Rotate::Start() {
    if (engine::GameObject* mesh = humanRenderMesh.get()) ren = mesh->GetComponent<engine::MeshRenderer>();
    paint(engine::Color::green());
    clock_ = FindObjectOfType<Timer>();
}

void Rotate::Update() {
    // The marker stands with the clock once the round is over.
    if (const Timer* clock = clock_.get(); clock && clock->halted()) return;
    transform().Rotate({0, kDegreesPerSecond * time().deltaTime, 0});
    const engine::Prefs& prefs = world().prefs();
    if (prefs.GetInt(PrefKeys::kRedGreen2) == kRed) paint(engine::Color::red());
    if (prefs.GetInt(PrefKeys::kRedGreen2) == kGreen) paint(engine::Color::green());
}

}  // namespace game

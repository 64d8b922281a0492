#include "game/redlight/LightBanner.h"

#include <algorithm>

#include "game/base/GamePause.h"
#include "game/base/PrefKeys.h"
#include "game/ui/UIManager.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Canvas.h"
#include "game/fight/player/PlayerCombat.h"

namespace game {

FB_REGISTER_COMPONENT(LightBanner)

namespace {
constexpr int kRed = 3;
constexpr int kGreen = 1;
constexpr float kOutShrink = 0.08f;  // the banner shrinks by this share while it fades out
constexpr float kDark = 0.4f;        // a fade darker than this hides the view
}  // namespace

void LightBanner::describe(engine::TypeBuilder<LightBanner>& t) {
    t.field("banner", &LightBanner::banner)
        .field("group", &LightBanner::group)
        .field("plate", &LightBanner::plate)
        .field("label", &LightBanner::label)
        .field("shadow", &LightBanner::shadow)
        .field("redText", &LightBanner::redText)
        .field("greenText", &LightBanner::greenText)
        .field("redColor", &LightBanner::redColor)
        .field("greenColor", &LightBanner::greenColor)
        .field("inTime", &LightBanner::inTime)
        .field("holdTime", &LightBanner::holdTime)
        .field("outTime", &LightBanner::outTime)
        .field("popScale", &LightBanner::popScale)
        .field("maxWidth", &LightBanner::maxWidth)
        .field("margin", &LightBanner::margin)
        .field("hudScreen", &LightBanner::hudScreen)
        .order(kOrder);
}

void LightBanner::Start() {
    if (!group)
        if (engine::GameObject* b = banner.get()) group = b->GetComponent<engine::CanvasGroup>();
    // The level opens on green (the key may still hold the last level's light until the clock
    // starts); that is no change, the round's start tells it.
    light_ = kGreen;
    onScreen_ = roundOnScreen();
    hide();
}

void LightBanner::Update() {
    if (over_) return;
    if (runOver()) {
        over_ = true;
        hide();
        return;
    }
    const int light = world().prefs().GetInt(PrefKeys::kRedGreen3);
    const bool onScreen = roundOnScreen();
    const bool known = light == kRed || light == kGreen;
    if (!onScreen)
        hide();
    else if (known && (light != light_ || !onScreen_))
        show(light);
    if (known) light_ = light;
    onScreen_ = onScreen;
    animate();
}

bool LightBanner::runOver() {
    if (!player_) player_ = FindObjectOfType<PlayerCombat>();
    if (PlayerCombat::fin) return true;
    if (const PlayerCombat* p = player_.get(); p && p->dead()) return true;
    // The final red: the clock has run out, and the run ends on it whatever the player does.
    return world().prefs().GetInt(PrefKeys::RedGreenLight(PrefKeys::kLightPhases)) != 0;
}

// Without a screen manager or a screen of that name the round is always on. While the screen
// fades in from black the banner waits, so the round's first words are not lost in the dark;
// while the game is paused it stays away, and the light is told again on resuming.
bool LightBanner::roundOnScreen() {
    if (GamePause::paused) return false;
    if (!ui_) ui_ = FindObjectOfType<UIManager>();
    const UIManager* ui = ui_.get();
    if (!ui) return true;
    if (const UIFader* fader = ui->UI_fader.get())
        if (const engine::Image* black = fader->img.get(); black && black->isActiveAndEnabled() && black->color.a > kDark)
            return false;
    bool found = false;
    for (const UI_Screen& screen : ui->UIMenus) {
        if (screen.UI_Name != hudScreen) continue;
        found = true;
        if (const engine::GameObject* root = screen.UI_Gameobject.get(); root && root->activeInHierarchy()) return true;
    }
    return !found;
}

void LightBanner::show(int light) {
    const bool red = light == kRed;
    shown_ = red ? redText : greenText;
    age_ = 0;
    if (engine::Text* l = label.get()) l->text = shown_;
    if (engine::Text* s = shadow.get()) s->text = shown_;
    if (engine::Image* p = plate.get()) p->color = red ? redColor : greenColor;
    if (engine::GameObject* b = banner.get()) b->SetActive(true);
    fit();
}

void LightBanner::hide() {
    shown_.clear();
    if (engine::GameObject* b = banner.get()) b->SetActive(false);
}

// As wide as the canvas allows, up to maxWidth: a phone held upright gets a narrower banner
// whose words shrink to fit (the labels fit their size).
void LightBanner::fit() {
    engine::GameObject* b = banner.get();
    if (!b) return;
    auto* rt = dynamic_cast<engine::RectTransform*>(&b->transform());
    if (!rt) return;
    const engine::Canvas* canvas = rt->rootCanvas();
    if (!canvas) return;
    const float room = canvas->size().x - 2 * margin;
    rt->SetSizeWithCurrentAnchors(0, std::max(0.0f, std::min(maxWidth, room)));
}

void LightBanner::animate() {
    if (shown_.empty()) return;
    age_ += time().deltaTime;
    const float in = std::max(inTime, 1e-4f);
    const float out = std::max(outTime, 1e-4f);
    float scale = 1;
    float alpha = 1;
    if (age_ < in) {
        const float k = age_ / in;
        scale = engine::Mathf::Lerp(popScale, 1.0f, k * (2 - k));
        alpha = k;
    } else if (age_ >= in + holdTime) {
        const float k = (age_ - in - holdTime) / out;
        if (k >= 1) {
            hide();
            return;
        }
        scale = 1 - kOutShrink * k;
        alpha = 1 - k;
    }
    if (engine::CanvasGroup* g = group.get()) g->alpha = alpha;
    if (engine::GameObject* b = banner.get()) b->transform().SetLocalScale({scale, scale, 1});
}

}  // namespace game

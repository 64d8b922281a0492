/*
 * Notices new deaths by polling and plays one shot effect for each. Start records who is in the
 * field and hides the effects; Update compares the live state with that record, calls Fire for a
 * new victim, and then times out the flash, the tracer and the red screen. The three effects share
 * firedAt_, so a new shot restarts the timing of all of them.
 */
#include "game/redlight/DollShot.h"

#include "game/fight/player/PlayerCombat.h"
#include "game/redlight/PlayerMove.h"

namespace game {

FB_REGISTER_COMPONENT(DollShot)

void DollShot::describe(engine::TypeBuilder<DollShot>& t) {
    t.field("muzzle", &DollShot::muzzle)
        .field("flash", &DollShot::flash)
        .field("tracer", &DollShot::tracer)
        .field("screenFlash", &DollShot::screenFlash)
        .field("flashTime", &DollShot::flashTime)
        .field("tracerTime", &DollShot::tracerTime)
        .field("tracerWidth", &DollShot::tracerWidth)
        .field("fadeTime", &DollShot::fadeTime)
        .field("rivalFlash", &DollShot::rivalFlash)
        .field("playerFlash", &DollShot::playerFlash)
        .field("chest", &DollShot::chest)
        .order(kOrder);
}

void DollShot::Start() {
    field_.clear();
    // A contestant already eliminated at this point is entered as shot, so the first Update does
    // not fire at it.
    for (Contestant* c : FindObjectsOfType<Contestant>()) field_.push_back({c, c->eliminated()});
    player_ = FindObjectOfType<PlayerCombat>();
    playerShot_ = false;
    shots_ = 0;
    if (engine::GameObject* f = flash.get()) f->SetActive(false);
    if (engine::GameObject* t = tracer.get()) t->SetActive(false);
    if (engine::Image* s = screenFlash.get()) {
        s->color.a = 0;
        s->gameObject().SetActive(false);
    }
}

void DollShot::Fire(engine::Vector3 victim, bool player) {
    ++shots_;
    firedAt_ = time().time;
    flashPeak_ = player ? playerFlash : rivalFlash;
    // Without a muzzle the shot leaves from this component's own object.
    const engine::Vector3 from = muzzle ? muzzle->position() : transform().position();
    const engine::Vector3 to = victim + engine::Vector3{0, chest, 0};
    if (engine::GameObject* f = flash.get()) {
        f->transform().SetPosition(from);
        f->SetActive(true);
    }
    if (engine::GameObject* t = tracer.get()) {
        const engine::Vector3 d = to - from;
        const float length = d.magnitude();
        // With almost no distance there is no usable direction, and dividing by the length could
        // divide by zero, so the tracer is left as it is.
        if (length > 0.01f) {
            engine::Transform& tr = t->transform();
            // The box is placed at the midpoint because it stretches both ways from its centre:
            // for a victim 10 units away it sits 5 units out with a z scale of 10.
            tr.SetPosition(from + d * 0.5f);
            tr.SetRotation(engine::Quaternion::LookRotation(d * (1.0f / length)));
            tr.SetLocalScale({tracerWidth, tracerWidth, length});
            t->SetActive(true);
        }
    }
    // Only switches the image on; its opacity is set by the fade step in Update, which starts from
    // flashPeak_.
    if (engine::Image* s = screenFlash.get()) s->gameObject().SetActive(true);
}

void DollShot::Update() {
    for (Watched& w : field_) {
        const Contestant* c = w.contestant.get();
        // The shot flag makes this fire once per contestant, although eliminated() may stay true
        // for many frames.
        if (!c || w.shot || !c->eliminated()) continue;
        w.shot = true;
        Fire(c->transform().position(), false);
    }
    // A player who is dead while fin is set does not count as shot. This check follows the rivals'
    // loop, so when both fall in one frame the player's position and stronger red win.
    if (const PlayerCombat* p = player_.get(); p && !playerShot_ && p->dead() && !PlayerCombat::fin) {
        playerShot_ = true;
        Fire(p->transform().position(), true);
    }
    // Measured after the firing above, so a shot from this frame starts at age 0.
    const float since = time().time - firedAt_;
    if (engine::GameObject* f = flash.get(); f && f->activeSelf() && since >= flashTime) f->SetActive(false);
    if (engine::GameObject* t = tracer.get(); t && t->activeSelf() && since >= tracerTime) t->SetActive(false);
    if (engine::Image* s = screenFlash.get(); s && s->gameObject().activeSelf()) {
        // Fades linearly: 0.35 seconds into a fadeTime of 0.7, k is 0.5 and a player's peak of
        // 0.65 shows as 0.325. A fadeTime of 0 or less clears the red at once and avoids the
        // division.
        const float k = fadeTime > 0 ? 1.0f - since / fadeTime : 0.0f;
        if (k <= 0) {
            s->color.a = 0;
            s->gameObject().SetActive(false);
        } else {
            s->color.a = flashPeak_ * k;
        }
    }
}

}  // namespace game

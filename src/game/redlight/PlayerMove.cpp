/*
 * Drives the scripted contestants from the world's prefs: each frame Update reads the light, walks
 * or stands the contestant accordingly, then asks its class's EliminationDue whether its turn has
 * come. A due contestant is shot at once or, with a delay, marked in doomedAt_ and walked on until
 * eliminate() plays the shot, sets the pose and raises the class-wide flag. `stop` is the end
 * state: the finish and Death() both set it, and from then on Update no longer moves the
 * contestant. Start has to run first, since it finds the animator and clears the flag and the
 * pending shot.
 */
#include "game/redlight/PlayerMove.h"

#include "game/base/PrefKeys.h"
#include "platform/core/ClassWide.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/store/Prefs.h"

namespace game {

FB_REGISTER_COMPONENT(Contestant)
FB_REGISTER_COMPONENT(PlayerMove)
FB_REGISTER_COMPONENT(PlayerMove2)
FB_REGISTER_COMPONENT(PlayerMove3)
FB_REGISTER_COMPONENT(PlayerMove4)
FB_REGISTER_COMPONENT(PlayerMove5)

FB_CLASS_WIDE(PlayerMove::playAudio, bool)
FB_CLASS_WIDE(PlayerMove2::playAudio, bool)
FB_CLASS_WIDE(PlayerMove3::playAudio, bool)
FB_CLASS_WIDE(PlayerMove4::playAudio, bool)
FB_CLASS_WIDE(PlayerMove5::playAudio, bool)

namespace {
const engine::Name kIsWalking("IsWalking");
const engine::Name kDeath("Death");
const engine::Name kFin("Fin");
constexpr int kGreen = 1;
constexpr int kRed = 2;

// Contestant N is due when "Death" and its own key both hold N.
bool Due(const engine::Prefs& prefs, int n) {
    // Built once, on the first call, so the keys are not put together again every frame. Slot 0 is
    // filler that lets n index directly; n must stay within 1 to 5.
    static const std::string keys[] = {"", PrefKeys::DeathOf(1), PrefKeys::DeathOf(2), PrefKeys::DeathOf(3),
                                       PrefKeys::DeathOf(4), PrefKeys::DeathOf(5)};
    return prefs.GetInt(PrefKeys::kDeath) == n && prefs.GetInt(keys[n]) == n;
}
}  // namespace

int PlayerMove::number() const { return 1; }
int PlayerMove2::number() const { return 2; }
int PlayerMove3::number() const { return 3; }
int PlayerMove4::number() const { return 4; }
int PlayerMove5::number() const { return 5; }

bool PlayerMove::EliminationDue(const engine::Prefs& prefs) const { return Due(prefs, 1); }
bool PlayerMove2::EliminationDue(const engine::Prefs& prefs) const { return Due(prefs, 2); }
// Contestant 3 survives the time-out at the finish.
bool PlayerMove3::EliminationDue(const engine::Prefs& prefs) const {
    // Testing the shared key first spares the finish lookup while another number is due; Due()
    // then checks contestant 3's own key as well.
    return prefs.GetInt(PrefKeys::kDeath) == 3 && !finished() && Due(prefs, 3);
}
bool PlayerMove4::EliminationDue(const engine::Prefs& prefs) const { return Due(prefs, 4); }
bool PlayerMove5::EliminationDue(const engine::Prefs& prefs) const { return Due(prefs, 5); }

void Contestant::describe(engine::TypeBuilder<Contestant>& t) {
    t.field("speed", &Contestant::speed)
        .field("target", &Contestant::target)
        .field("Shot", &Contestant::Shot)
        .field("shotDelay", &Contestant::shotDelay)
        .field("ismove", &Contestant::ismove)
        .field("stop", &Contestant::stop)
        .field("Playerismove", &Contestant::Playerismove)
        .op("Walk", &Contestant::Walk)
        .op("Idle", &Contestant::Idle)
        .op("Move", &Contestant::Move)
        .op("Stop", &Contestant::Stop)
        .op("Death", &Contestant::Death)
        .op("DeathPlayer", &Contestant::DeathPlayer);
}

void Contestant::setBool(const engine::Name& parameter, bool value) {
    if (engine::Animator* a = animator.get()) {
        a->SetBool(parameter, value);
        return;
    }
    if (!reportedNoAnimator_) engine::Log(type().name + " on " + name() + ": no Animator among its children; it moves unanimated");
    reportedNoAnimator_ = true;
}

bool Contestant::finished() const {
    engine::Animator* a = animator.get();
    // With an animator its "Fin" parameter decides and finished_ is ignored; the member counts
    // only when there is none.
    return a ? a->GetBool(kFin) : finished_;
}

void Contestant::Walk() { setBool(kIsWalking, true); }

void Contestant::Idle() { setBool(kIsWalking, false); }

void Contestant::Move() {
    if (engine::Transform* goal = target.get()) {
        engine::Transform& self = transform();
        // MoveTowards does not overshoot the goal; at speed 2 a frame of 0.02 s covers at most
        // 0.04 units.
        self.SetPosition(engine::Vector3::MoveTowards(self.position(), goal->position(), speed * time().deltaTime));
    }
    // Set even without a target or when already standing on it, so DeathPlayer() treats a
    // contestant told to move as moving.
    Playerismove = true;
}

// Standing still. A contestant that stands on its target keeps that target: the next green
// leads it nowhere rather than off to some other point.
void Contestant::Stop() { Playerismove = false; }

void Contestant::Death() {
    setBool(kDeath, true);
    setBool(kIsWalking, false);
    Stop();
    stop = true;
}

void Contestant::DeathPlayer() {
    if (world().prefs().GetInt(PrefKeys::kRedGreen) == kRed && Playerismove) Death();
}

void Contestant::Start() {
    animator = GetComponentInChildren<engine::Animator>();
    audio_ = GetComponent<engine::AudioSource>();
    if (!audio_) engine::Log(type().name + " on " + name() + ": no AudioSource; its shot stays silent");
    // The flag belongs to the class, not to this object, so a value raised in an earlier run would
    // otherwise still stand.
    Eliminated() = false;
    Playerismove = ismove = stop = false;
    eliminated_ = false;
    doomedAt_ = -1.0f;
}

void Contestant::Update() {
    const engine::Prefs& prefs = world().prefs();
    // Zero is a valid game time, so a negative doomedAt_ means that no shot is pending. The branch
    // returns before the light is read, or the red would halt the contestant. Due at 30.0 s with a
    // delay of 0.8, it is shot in the first frame at or past 30.8 s.
    if (doomedAt_ >= 0.0f) {
        // Caught: it walks on into the red until the shot.
        if (!stop) Move();
        if (time().time >= doomedAt_ + shotDelay) eliminate();
        return;
    }
    if (prefs.GetInt(PrefKeys::kRedGreen) == kGreen && !stop) {
        Walk();
        ismove = true;
    }
    if (prefs.GetInt(PrefKeys::kRedGreen) == kRed && !stop) {
        Idle();
        ismove = false;
    }
    // A light value that is neither green nor red leaves ismove as it was, so the contestant goes
    // on walking or standing.
    if (!stop) {
        if (ismove)
            Move();
        else
            Stop();
    }
    if (EliminationDue(prefs)) {
        if (shotDelay > 0.0f && !stop) {
            doomedAt_ = time().time;
            // The red branch above may have switched the walk off in this same frame; the steps
            // themselves resume with the next Update.
            Walk();
            return;
        }
        eliminate();
    }
}

void Contestant::eliminate() {
    if (engine::AudioSource* source = audio_.get(); source && Shot) source->PlayOneShot(Shot);
    Death();
    Eliminated() = true;
    eliminated_ = true;
    // Ends the pending shot; left set, it would make Update eliminate the contestant again every
    // frame.
    doomedAt_ = -1.0f;
}

void Contestant::reachedFinish(const engine::GameObject* other) {
    if (!other || !other->CompareTag("Fin")) return;
    finished_ = true;
    setBool(kFin, true);
    // Stop() clears Playerismove, so a DeathPlayer() call during a red passes over a contestant
    // that has just finished.
    Stop();
    stop = true;
}

void Contestant::OnCollisionEnter(const engine::Collision& collision) { reachedFinish(collision.gameObject); }

void Contestant::OnTriggerEnter(engine::Collider& other) { reachedFinish(&other.gameObject()); }

}  // namespace game

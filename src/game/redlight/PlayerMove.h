#pragma once
// The five scripted contestants of a red-light level, one class each. A contestant walks towards
// its target on green ("redgreen" 1), stands on red (2), stops for good at the finish, and is
// eliminated when the clock makes its elimination due: contestants 1, 2, 4 and 5 at their red
// phase wherever they are, contestant 3 at time-out unless it has finished. After the
// elimination it raises its class's flag, and the clock then keeps its key at the spent value.
//
// With a `shotDelay` the contestant is caught rather than struck down where it stands: once its
// elimination is due it keeps walking through the red for that long (the doll turning round to
// it meanwhile), and only then comes the shot, the fall and the flag.
//
// The classes differ only in their elimination test. A missing animator or audio source is
// reported once and the contestant goes on without it.

#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

namespace engine {
class Prefs;
}

namespace game {

class Contestant : public engine::Component {
    FB_COMPONENT(Contestant, engine::Component)
public:
    float speed = 1.0f;
    engine::Ref<engine::Transform> target;
    engine::ClipPtr Shot;
    float shotDelay = 0.0f;  // seconds from the due elimination to the shot

    // The contestant's number, 1 to 5.
    virtual int number() const = 0;

    void Walk();
    void Idle();
    void Move();
    void Stop();
    // The elimination pose; the sound and the flag belong to the frame's elimination test.
    void Death();
    // Eliminates a contestant that moved in its latest step while the light is red.
    void DeathPlayer();

    bool walking() const { return ismove; }
    bool stopped() const { return stop; }
    bool movedLastStep() const { return Playerismove; }
    // Shot (the pose, the sound and the flag are done).
    bool eliminated() const { return eliminated_; }
    // Touched the finish.
    bool finished() const;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<Contestant>& t);

protected:
    // The class's own test on the clock's keys.
    virtual bool EliminationDue(const engine::Prefs& prefs) const = 0;
    // The class-wide flag the clock reads.
    virtual bool& Eliminated() const = 0;

private:
    void setBool(const engine::Name& parameter, bool value);
    void reachedFinish(const engine::GameObject* other);
    void eliminate();

    bool ismove = false;
    bool stop = false;
    bool Playerismove = false;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::AudioSource> audio_;
    bool reportedNoAnimator_ = false;
    bool finished_ = false;  // kept beside the animator's "Fin", for a contestant without one
    bool eliminated_ = false;
    float doomedAt_ = -1.0f;  // game time its elimination came due, while the shot waits
};

#define FB_CONTESTANT(Type)                                                   \
    class Type : public Contestant {                                          \
        FB_COMPONENT(Type, Contestant)                                        \
    public:                                                                   \
        static bool playAudio;                                                \
        int number() const override;                                          \
                                                                              \
    protected:                                                                \
        bool EliminationDue(const engine::Prefs& prefs) const override;       \
        bool& Eliminated() const override { return playAudio; }               \
    };

FB_CONTESTANT(PlayerMove)
FB_CONTESTANT(PlayerMove2)
FB_CONTESTANT(PlayerMove3)
FB_CONTESTANT(PlayerMove4)
FB_CONTESTANT(PlayerMove5)

#undef FB_CONTESTANT

}  // namespace game

#pragma once
// The sound button: two icons in one place, `Off` (shown while sound is on: the button that
// turns it off) and `On` (shown while it is off). The switch really mutes and unmutes music and
// effects and is remembered across restarts (SoundSettings); at start the icon that matches the
// remembered state is shown. The level bootstrap's On/Off are still called, as the bootstrap's
// own record of the choice.

#include "platform/core/World.h"

namespace game {

class Sound : public engine::Component {
    FB_COMPONENT(Sound, engine::Component)
public:
    engine::Ref<engine::GameObject> On;
    engine::Ref<engine::GameObject> Off;
    // Whether sound was last switched on (class-wide; nothing reads it).
    static bool Audio;

    void soundOff();
    void soundOn();
    void Audiotrue() { Audio = true; }

    void Start() override;

    static void describe(engine::TypeBuilder<Sound>& t);

private:
    void showIcons(bool soundIsOn);
};

}  // namespace game

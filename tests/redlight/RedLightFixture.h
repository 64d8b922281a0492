#pragma once
// Small red-light scenes for the clock, the contestants, the doll and the stick's check: the
// clock with its label, the indicator with both lamps and its sounds, and whatever a test adds.

#include <string>

#include "../frame/GameFixture.h"
#include "game/base/PrefKeys.h"
#include "platform/audio/AudioSubsystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/store/Prefs.h"
#include "game/redlight/RedLightGreenLight.h"
#include "game/redlight/Timer.h"

namespace game::testing {

class RedLightFixture : public GameFixture {
public:
    void SetUp() override {
        GameFixture::SetUp();
        for (const char* s : {"RedLight", "GreenLight", "GreenTune", "Shot"})
            WriteAsset(std::string("sounds/") + s + ".json",
                       R"({"layers": [{"wave": "sine", "freq": 440, "envelope": {"attack": 0.005, "decay": 0.05}}]})");
        WriteAsset("anim/controllers/runner.json",
                   R"({"parameters": {"IsWalking": "bool", "Death": "bool", "Fin": "bool"}, "entry": "Idle", "states": {"Idle": {}}})");
    }

    // Further fields of the clock (a JSON object body, each with a leading comma).
    std::string clockFields;

    // The clock and the indicator, then `more` (a JSON list body, without brackets).
    bool BuildLevel(const std::string& more = "") {
        std::string objects = R"([
          {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
            {"name": "Clock", "id": "clock", "components": [{"type": "RectTransform", "sizeDelta": [300, 80]}, {"type": "Text"}]}]},
          {"name": "Clock", "components": [{"type": "Timer", "TimerText": {"ref": "clock"})" + clockFields + R"(}, {"type": "RedLightStick"}]},
          {"name": "Red Lamp", "id": "red", "active": true},
          {"name": "Green Lamp", "id": "green"},
          {"name": "Chant", "id": "chant", "components": [{"type": "AudioSource", "clip": "GreenTune", "playOnAwake": false}]},
          {"name": "Tune", "id": "tune", "components": [{"type": "AudioSource", "clip": "GreenTune", "loop": true, "playOnAwake": false}]},
          {"name": "Lights", "components": [{"type": "AudioSource", "playOnAwake": false},
            {"type": "RedLightGreenLight", "RedLight": {"ref": "red"}, "GreenLight": {"ref": "green"},
             "Red": "RedLight", "Green": "GreenLight", "GreenLarge": {"ref": "chant"}, "GreenMusic": {"ref": "tune"}}]})";
        if (!more.empty()) objects += ",\n" + more;
        return LoadScene("RedLight", objects + "]");
    }

    Timer& clock() { return *Find("Clock")->GetComponent<Timer>(); }
    engine::Prefs& prefs() { return world->prefs(); }
    int Pref(const std::string& key) { return prefs().GetInt(key); }
    engine::NullAudioBackend& recorder() { return *world->GetSubsystem<engine::AudioSubsystem>()->system().recorder(); }
    size_t Plays(const std::string& clip) { return recorder().Starts(clip).size(); }
    // Moves the clock to `secondsLeft`; the next frame subtracts its own time from there.
    void SetClock(float secondsLeft) { clock().StartTime = secondsLeft; }
};

}  // namespace game::testing

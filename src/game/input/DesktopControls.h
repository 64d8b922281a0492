#pragma once
// Keyboard and game-controller play of the on-screen controls. Each frame it turns held keys
// into fingers on the touch controls, through the input service's pointer queue, so the UI's
// event dispatch and the game logic see exactly what a finger would make: a key held on an
// action button is a finger held on it; the direction keys (arrows, WASD, the d-pad) and the
// left stick hold a finger on the joystick, moved towards the direction held. A control that is
// not on screen, or is covered (a fade, another screen), gets no finger and loses the one it had;
// a key still held puts the finger down once the control can be touched.
//
// It lives on the UI root, which stays active while screens come and go, and lifts its fingers
// when it is disabled or its scene ends.
//
// The keys are the player's (KeyBindings) over the defaults written here: each action button's
// action is its UIButton's press action (or `action` when given), and the directions are the
// `directions` list (arrows, WASD and the d-pad when it is empty). Keys of elements without an
// action (PLAY, RESTART) are the menus' own and are not the player's to change; they rest while
// a menu's focus takes the confirm keys (menuKeysTaken).

#include <vector>

#include "game/input/KeyBindings.h"
#include "game/input/KeyCodeNames.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"

namespace game {

// One on-screen control worked by keys: up to three keys (keyboard or controller buttons).
struct DesktopKey {
    FB_RECORD(DesktopKey)
    engine::Ref<engine::RectTransform> target;
    std::string action;
    engine::KeyCode key = engine::KeyCode::None;
    engine::KeyCode altKey = engine::KeyCode::None;
    engine::KeyCode padButton = engine::KeyCode::None;

    static void describe(engine::TypeBuilder<DesktopKey>& t);
};

class DesktopControls : public engine::Component {
    FB_COMPONENT(DesktopControls, engine::Component)
public:
    // Finger ids from here on are this component's; the window's own fingers count from 0.
    static constexpr int kFirstFinger = 1000;

    engine::Ref<engine::RectTransform> joystick;
    // The floating stick's zone: a finger put down on the stick may land on it instead.
    engine::Ref<engine::RectTransform> joystickZone;
    float joystickReach = 70;   // canvas units the finger moves from the stick's centre
    float stickDeadZone = 0.3f;  // controller stick values below this count as centred
    std::vector<DesktopKey> buttons;
    std::vector<DesktopKey> directions;  // actions "Left", "Right", "Up", "Down"; no target

    // Set while a menu's focus answers Return and the controller's A: PLAY's keys rest.
    static bool menuKeysTaken;

    // The actions' keys as the level UI sets them, and as the player has them now.
    std::vector<KeyBinding> DefaultBindings() const;
    std::vector<KeyBinding> Bindings() const;
    // Reads the player's keys again.
    void ApplyBindings();

    void Start() override;
    void Update() override;
    void OnDisable() override;

    static void describe(engine::TypeBuilder<DesktopControls>& t);

private:
    struct Finger {
        bool down = false;
        engine::Vector2 position;
    };
    // Where the element's centre is on screen now, and its pixels per canvas unit; false when it
    // is not shown or something else lies on top of it there.
    bool onScreen(const engine::RectTransform* element, engine::Vector2& centre, float& scale) const;
    engine::Vector2 heldDirection() const;
    void press(int id, Finger& f, engine::Vector2 at);
    void move(int id, Finger& f, engine::Vector2 to);
    void lift(int id, Finger& f);

    // The action a binding works: its own, else its target's press action; empty for menu keys.
    std::string actionOf(const DesktopKey& b) const;

    Finger stick_;
    std::vector<Finger> fingers_;
    std::vector<DesktopKey> boundButtons_, boundDirections_;  // the keys in force
    int boundVersion_ = -1;
};

}  // namespace game

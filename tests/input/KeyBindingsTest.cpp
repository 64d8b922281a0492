/*
 * Checks how keys are given to actions and kept in the preferences and, apart from that, how
 * rumble requests are limited. The key tests start from the small table in Defaults(), change a
 * copy with Assign and compare whole tables, so a stray change to another row shows up too. The
 * storage test is one sequence on one Prefs object: empty, saved, edited by hand, then reset.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/input/KeyBindings.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/store/Prefs.h"

using namespace engine;
using namespace game;

namespace {

// The order of the rows matters to the tests: b[1] is read as Run and index 2 as Left. Within a
// row come the action, its key, its second key and its pad button.
std::vector<KeyBinding> Defaults() {
    return {{"Punch", KeyCode::J, KeyCode::None, KeyCode::JoystickX},
            {"Run", KeyCode::LeftShift, KeyCode::RightShift, KeyCode::JoystickRightShoulder},
            {"Left", KeyCode::LeftArrow, KeyCode::A, KeyCode::JoystickDPadLeft}};
}

}  // namespace

TEST(KeyBindings, AKeyWorksOneActionAndTheMenusKeepTheirOwn) {
    struct Case {
        const char* action;
        BindingSlot slot;
        KeyCode key;
        bool ok;
        const char* takenBy;
    } cases[] = {
        {"Punch", BindingSlot::Key, KeyCode::P, true, ""},
        {"Punch", BindingSlot::Key, KeyCode::A, false, "Left"},           // Left's second key
        {"Punch", BindingSlot::Pad, KeyCode::JoystickRightShoulder, false, "Run"},
        {"Punch", BindingSlot::Key, KeyCode::J, true, ""},                // its own key again
        {"Punch", BindingSlot::Key, KeyCode::Escape, false, "BACK"},
        {"Punch", BindingSlot::Pad, KeyCode::JoystickBack, false, "BACK"},
        {"Punch", BindingSlot::Key, KeyCode::Return, false, "PLAY"},
        {"Punch", BindingSlot::Key, KeyCode::JoystickA, false, ""},        // a button is not a key
        {"Punch", BindingSlot::Pad, KeyCode::K, false, ""},
        {"Kick", BindingSlot::Key, KeyCode::K, false, ""},                 // no such action
    };
    for (const Case& c : cases) {
        // A fresh table for each case, so the P accepted in the first row is gone when a later row
        // gives Punch its J again.
        std::vector<KeyBinding> b = Defaults();
        const AssignResult r = KeyBindings::Assign(b, c.action, c.slot, c.key);
        EXPECT_EQ(r.ok, c.ok) << c.action << " " << KeyName(c.key);
        EXPECT_EQ(r.takenBy, c.takenBy) << c.action << " " << KeyName(c.key);
        if (!c.ok) {
            EXPECT_EQ(b, Defaults()) << "a refused key changes nothing";
        }
    }
    // A new key for Run is its only key: the second one goes.
    std::vector<KeyBinding> b = Defaults();
    ASSERT_TRUE(KeyBindings::Assign(b, "Run", BindingSlot::Key, KeyCode::R));
    EXPECT_EQ(b[1].altKey, KeyCode::None);
    EXPECT_FALSE(b[1].Uses(KeyCode::RightShift));
}

TEST(KeyBindings, StoredByNameAndReadBackOverTheDefaults) {
    std::set<int> ids;
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
        const int id = KeyBindings::KeyId(static_cast<KeyCode>(k));
        // insert reports false for a number already in the set, so two keys sharing an id fail
        // here. A store holds just the id, and a shared one could not be read back to the right
        // key.
        EXPECT_TRUE(ids.insert(id).second) << KeyName(static_cast<KeyCode>(k));
        EXPECT_EQ(KeyBindings::FromKeyId(id), static_cast<KeyCode>(k));
    }
    Prefs prefs;
    EXPECT_EQ(KeyBindings::Load(prefs, Defaults()), Defaults());
    std::vector<KeyBinding> b = Defaults();
    ASSERT_TRUE(KeyBindings::Assign(b, "Punch", BindingSlot::Pad, KeyCode::JoystickY));
    KeyBindings::Save(prefs, b);
    EXPECT_EQ(KeyBindings::Load(prefs, Defaults()), b);
    // A store that gives one key to two actions (written by hand): the first keeps it.
    prefs.SetInt("Keys.Left.Key", KeyBindings::KeyId(KeyCode::J));
    // Punch is row 0 and still holds J, so Left ends up with no key instead of falling back to its
    // default LeftArrow.
    EXPECT_EQ(KeyBindings::Load(prefs, Defaults())[2].key, KeyCode::None);
    KeyBindings::Reset(prefs);
    EXPECT_EQ(KeyBindings::Load(prefs, Defaults()), Defaults());
    EXPECT_EQ(KeyBindings::Label(KeyCode::LeftShift), "L SHIFT");
    EXPECT_EQ(KeyBindings::Label(KeyCode::JoystickDPadUp), "D-PAD UP");
    EXPECT_EQ(KeyBindings::Label(KeyCode::LeftArrow), "LEFT");
}

TEST(ControllerRumbleRequests, AreClampedAndEmptyOnesDropped) {
    World world;
    Input& input = *world.GetSubsystem<Input>();
    EXPECT_FALSE(input.Rumble(0, 0, 0.2f));
    EXPECT_FALSE(input.Rumble(1, 1, 0));
    // Strengths are held to 0..1 and the length to 2 seconds, so 3, -1 and 9 are recorded as 1, 0
    // and 2. The count of 1 shows that the two refused requests left no record.
    EXPECT_TRUE(input.Rumble(3, -1, 9));
    EXPECT_EQ(input.recordedRumble().count, 1);
    EXPECT_FLOAT_EQ(input.recordedRumble().last.lowFrequency, 1);
    EXPECT_FLOAT_EQ(input.recordedRumble().last.highFrequency, 0);
    EXPECT_FLOAT_EQ(input.recordedRumble().last.seconds, 2);
}

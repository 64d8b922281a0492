/*
 * Edits, stores and names the key bindings. Assign changes a list in memory only; nothing lasts
 * until Save writes that list and raises `version`, after which Load gives the new bindings. Load
 * settles shared keys again by itself, because the store can hold a list that Assign never
 * checked.
 */
#include "game/input/KeyBindings.h"

#include <cctype>

#include "platform/core/ClassWide.h"
#include "platform/core/World.h"
#include "platform/store/Prefs.h"

namespace game {

FB_CLASS_WIDE(KeyBindings::version, int)
FB_CLASS_WIDE(KeyBindings::capturing, bool)
int KeyBindings::capturedFrame = -1;
FB_CLASS_WIDE_RESET(KeyBindingsCapture) { KeyBindings::capturedFrame = -1; }

bool KeyBindings::CapturingKeys(const engine::World& world) {
    // The frame number keeps this true for the rest of the frame in which the key was taken, even
    // after `capturing` has been cleared, so the order of updates does not matter.
    return capturing || capturedFrame == world.time.frameCount;
}

using engine::KeyCode;

namespace {
constexpr const char* kCustom = "Keys.Custom";

std::string key(const std::string& action, const char* slot) { return "Keys." + action + "." + slot; }
}  // namespace

std::string KeyBindings::ReservedFor(KeyCode k) {
    switch (k) {
        case KeyCode::Escape:
        case KeyCode::JoystickBack: return "BACK";
        case KeyCode::Return:
        case KeyCode::JoystickStart: return "PLAY";
        case KeyCode::F11: return "FULL SCREEN";
        default: return "";
    }
}

AssignResult KeyBindings::Assign(std::vector<KeyBinding>& bindings, const std::string& action, BindingSlot slot,
                                 KeyCode k) {
    // None and a key of the wrong kind are refused with an empty takenBy, as no action or menu is
    // to blame.
    if (k == KeyCode::None || IsControllerButton(k) != (slot == BindingSlot::Pad)) return {};
    if (std::string menu = ReservedFor(k); !menu.empty()) return {false, menu};
    KeyBinding* mine = nullptr;
    // The whole list is searched before anything is written, so a refusal leaves the bindings as
    // they were. The action's own keys are no conflict: giving it a key it already has succeeds.
    for (KeyBinding& b : bindings) {
        if (b.action == action) mine = &b;
        else if (b.Uses(k)) return {false, b.action};
    }
    if (!mine) return {};
    if (slot == BindingSlot::Pad) {
        mine->pad = k;
    } else {
        mine->key = k;
        // With J and K bound, assigning L leaves L alone; the controller button is kept.
        mine->altKey = KeyCode::None;
    }
    return {true, ""};
}

int KeyBindings::KeyId(KeyCode k) {
    if (k == KeyCode::None) return 0;
    // FNV-1a of the name, kept positive and never 0.
    std::uint32_t h = 2166136261u;
    for (char c : engine::KeyName(k)) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    // The mask drops the sign bit and the last bit is forced on: a hash of 0x80000004 becomes 4,
    // then 5. 0 stays free to mean None.
    return static_cast<int>(h & 0x7fffffffu) | 1;
}

KeyCode KeyBindings::FromKeyId(int id) {
    if (id == 0) return KeyCode::None;
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k)
        if (KeyId(static_cast<KeyCode>(k)) == id) return static_cast<KeyCode>(k);
    // An unknown number leaves its slot unbound instead of working a wrong key.
    return KeyCode::None;
}

std::vector<KeyBinding> KeyBindings::Load(const engine::Prefs& prefs, const std::vector<KeyBinding>& defaults) {
    std::vector<KeyBinding> out = defaults;
    if (prefs.GetInt(kCustom) != 1) return out;
    for (KeyBinding& b : out) {
        // The "Key" entry stands for all three slots. A stored 0 is a slot left empty and
        // overrides the default; a missing entry keeps it.
        if (!prefs.HasKey(key(b.action, "Key"))) continue;
        b.key = FromKeyId(prefs.GetInt(key(b.action, "Key")));
        b.altKey = FromKeyId(prefs.GetInt(key(b.action, "Alt")));
        b.pad = FromKeyId(prefs.GetInt(key(b.action, "Pad")));
    }
    // A store written by hand (or by an older game) that gives one key to two actions: the
    // first action keeps it.
    for (size_t i = 0; i < out.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            for (KeyCode* k : {&out[i].key, &out[i].altKey, &out[i].pad})
                if (out[j].Uses(*k)) *k = KeyCode::None;
    return out;
}

void KeyBindings::Save(engine::Prefs& prefs, const std::vector<KeyBinding>& bindings) {
    prefs.SetInt(kCustom, 1);
    for (const KeyBinding& b : bindings) {
        prefs.SetInt(key(b.action, "Key"), KeyId(b.key));
        prefs.SetInt(key(b.action, "Alt"), KeyId(b.altKey));
        prefs.SetInt(key(b.action, "Pad"), KeyId(b.pad));
    }
    // Raised after the writes, so whoever reads on seeing the new number gets the complete set.
    ++version;
}

void KeyBindings::Reset(engine::Prefs& prefs) {
    // The per-action entries stay in the store, but Load ignores them while this is not 1.
    prefs.SetInt(kCustom, 0);
    ++version;
}

std::string KeyBindings::Label(KeyCode k) {
    std::string name(engine::KeyName(k));
    if (k == KeyCode::None) return "-";
    std::string prefix;
    // Short enough for two to a row.
    switch (k) {
        case KeyCode::LeftShift: return "L SHIFT";
        case KeyCode::RightShift: return "R SHIFT";
        case KeyCode::LeftControl: return "L CTRL";
        case KeyCode::RightControl: return "R CTRL";
        case KeyCode::LeftAlt: return "L ALT";
        case KeyCode::RightAlt: return "R ALT";
        default: break;
    }
    if (k == KeyCode::JoystickLeftShoulder) return "PAD LB";
    if (k == KeyCode::JoystickRightShoulder) return "PAD RB";
    if (IsControllerButton(k)) {
        // Every controller key's name must have at least these eight characters, or substr throws.
        // "JoystickDPadUp" loses "Joystick", then "DPad", and ends as "D-PAD UP".
        name = name.substr(8);  // "Joystick"
        if (name.rfind("DPad", 0) == 0) {
            prefix = "D-PAD ";
            name = name.substr(4);
        } else {
            prefix = "PAD ";
        }
    }
    if (name.size() > 5 && name.compare(name.size() - 5, 5, "Arrow") == 0) name = name.substr(0, name.size() - 5);
    if (name.rfind("Alpha", 0) == 0) name = name.substr(5);
    // "LeftShift" reads "LEFT SHIFT".
    std::string out = prefix;
    for (size_t i = 0; i < name.size(); ++i) {
        // The casts matter: the ctype functions are undefined for a negative char.
        if (i > 0 && std::isupper(static_cast<unsigned char>(name[i])) && std::islower(static_cast<unsigned char>(name[i - 1])))
            out += ' ';
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
    }
    return out;
}

}  // namespace game

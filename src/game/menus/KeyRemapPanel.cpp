/*
 * Turns a chosen row into a new key binding. Listen records the action and slot and raises the
 * shared capturing flag, Update watches for the next fitting press, and Take assigns it, saves it
 * and reports the outcome. A non-empty action_ is what marks a wait in progress, so StopListening
 * ends one by clearing it. refresh redraws the rows from the bindings DesktopControls holds, and
 * runs after each of these changes.
 */
#include "game/menus/KeyRemapPanel.h"

#include <cctype>

#include "game/input/DesktopControls.h"
#include "game/ui/UIManager.h"
#include "platform/input/Input.h"
#include "platform/store/Prefs.h"

namespace game {

FB_REGISTER_COMPONENT(KeyRemapPanel)

using engine::KeyCode;

namespace {
constexpr const char* kHint = "Choose a key or button to change it";
}

void KeyRemapPanel::describe(engine::TypeBuilder<KeyRemapPanel>& t) {
    t.field("rows", &KeyRemapPanel::rows)
        .field("status", &KeyRemapPanel::status)
        .field("backTo", &KeyRemapPanel::backTo)
        .op("Listen", &KeyRemapPanel::Listen)
        .op("StopListening", &KeyRemapPanel::StopListening)
        .op("ResetKeys", &KeyRemapPanel::ResetKeys)
        .op("Done", &KeyRemapPanel::Done);
}

std::string KeyRemapPanel::upper(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

DesktopControls* KeyRemapPanel::controls() {
    if (!controls_) controls_ = FindObjectOfType<DesktopControls>(true);
    return controls_.get();
}

void KeyRemapPanel::say(const std::string& text) {
    if (engine::Text* s = status.get()) s->text = text;
}

void KeyRemapPanel::OnEnable() {
    StopListening();
    say(kHint);
    refresh();
}

void KeyRemapPanel::OnDisable() { StopListening(); }

// Matches rows to bindings by object name and hides a row with no match. Without controls or a row
// list the screen is left as it is.
void KeyRemapPanel::refresh() {
    DesktopControls* dc = controls();
    engine::GameObject* list = rows.get();
    if (!dc || !list) return;
    const std::vector<KeyBinding> bound = dc->Bindings();
    for (engine::Transform* row : list->transform().children()) {
        // Points into the local list `bound`, so it must not be kept beyond this call.
        const KeyBinding* b = nullptr;
        for (const KeyBinding& k : bound)
            if (k.action == row->gameObject().name) b = &k;
        row->gameObject().SetActive(b != nullptr);
        if (!b) continue;
        // action_ is empty when nothing is awaited, so no named action matches and the rows show
        // their labels instead of "...".
        const bool waitingHere = action_ == b->action;
        std::string keys = KeyBindings::Label(b->key);
        if (b->altKey != KeyCode::None) keys += " / " + KeyBindings::Label(b->altKey);
        if (engine::Transform* t = row->Find("Key/Label"))
            if (auto* text = t->gameObject().GetComponent<engine::Text>())
                text->text = waitingHere && slot_ == BindingSlot::Key ? "..." : keys;
        if (engine::Transform* t = row->Find("Pad/Label"))
            if (auto* text = t->gameObject().GetComponent<engine::Text>())
                text->text = waitingHere && slot_ == BindingSlot::Pad ? "..." : KeyBindings::Label(b->pad);
    }
}

// "Punch/Pad" is cut at index 5 into action "Punch" and slot Pad. Without a slash the whole text
// is the action, and any ending other than "Pad" means the keyboard slot.
void KeyRemapPanel::Listen(const std::string& slot) {
    const size_t cut = slot.find('/');
    action_ = slot.substr(0, cut);
    slot_ = cut != std::string::npos && slot.substr(cut + 1) == "Pad" ? BindingSlot::Pad : BindingSlot::Key;
    KeyBindings::capturing = true;
    listenFrame_ = world().time.frameCount;
    say(slot_ == BindingSlot::Pad ? "Press a controller button for " + upper(action_) + " (BACK cancels)"
                                  : "Press a key for " + upper(action_) + " (ESC cancels)");
    refresh();
}

// The frame is stamped only if a wait was really running, so this test has to come before action_
// is cleared. Calling it while idle is fine and leaves the old stamp alone.
void KeyRemapPanel::StopListening() {
    if (!action_.empty()) KeyBindings::capturedFrame = world().time.frameCount;
    action_.clear();
    KeyBindings::capturing = false;
    refresh();
}

// Returns an empty result when there are no controls or nothing is awaited. Assign works on a copy
// of the bindings, and only a successful result is saved.
AssignResult KeyRemapPanel::Take(KeyCode key) {
    DesktopControls* dc = controls();
    if (!dc || action_.empty()) return {};
    std::vector<KeyBinding> bound = dc->Bindings();
    // Copied because StopListening clears action_, while the messages below still need the name.
    const std::string action = action_;
    AssignResult r = KeyBindings::Assign(bound, action, slot_, key);
    StopListening();
    if (r) {
        KeyBindings::Save(world().prefs(), bound);
        say(upper(action) + ": " + KeyBindings::Label(key));
    } else if (KeyBindings::ReservedFor(key).empty()) {
        say(KeyBindings::Label(key) + " is already used by " + upper(r.takenBy));
    } else {
        say(KeyBindings::Label(key) + " is kept for " + r.takenBy);
    }
    refresh();
    return r;
}

void KeyRemapPanel::ResetKeys() {
    StopListening();
    KeyBindings::Reset(world().prefs());
    say("Every action has its default keys again");
    refresh();
}

void KeyRemapPanel::Done() {
    StopListening();
    if (UIManager* ui = FindObjectOfType<UIManager>()) ui->ShowMenu(backTo);
}

void KeyRemapPanel::Update() {
    if (action_.empty() || world().time.frameCount == listenFrame_) return;
    auto* input = world().GetSubsystem<engine::Input>();
    if (!input) return;
    const bool pad = slot_ == BindingSlot::Pad;
    // The cancel key depends on the awaited device and is tested before the scan, so the scan
    // cannot hand it to Take as a new binding.
    if (input->GetKeyDown(pad ? KeyCode::JoystickBack : KeyCode::Escape)) {
        StopListening();
        say(kHint);
        return;
    }
    // Presses from the other device are skipped and the wait goes on. If two fitting keys go down
    // in one frame, the lower key code wins.
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
        const auto key = static_cast<KeyCode>(k);
        if (input->GetKeyDown(key) && KeyBindings::IsControllerButton(key) == pad) {
            Take(key);
            return;
        }
    }
}

}  // namespace game

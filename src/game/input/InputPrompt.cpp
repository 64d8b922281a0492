/*
 * Polls the input subsystem every frame and either shows or hides a label, or rewrites its first
 * words, so a text that another component sets later is fitted on the next pass.
 */
#include "game/input/InputPrompt.h"

#include "platform/input/Input.h"
#include "platform/ui/Text.h"

namespace game {

FB_REGISTER_COMPONENT(InputPrompt)

void InputPrompt::describe(engine::TypeBuilder<InputPrompt>& t) {
    t.field("keyboardOnly", &InputPrompt::keyboardOnly)
        .field("touchWords", &InputPrompt::touchWords)
        .field("keyboardWords", &InputPrompt::keyboardWords);
}

namespace {
// Replaces a leading `from` (followed by the end or a space) with `to`.
void swapLeading(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty() || text.compare(0, from.size(), from) != 0) return;
    // Only whole words match: with "Tap" as `from`, "Tap to start" is changed but "Tape" is left
    // alone.
    if (text.size() > from.size() && text[from.size()] != ' ') return;
    text.replace(0, from.size(), to);
}
}  // namespace

void InputPrompt::LateUpdate() {
    auto* label = GetComponent<engine::Text>();
    auto* input = world().GetSubsystem<engine::Input>();
    if (!label || !input) return;
    const bool keyboard = input->keyboardUsed();
    if (keyboardOnly) {
        // The label is touched only when its state differs, not on each frame.
        if (label->enabled() != keyboard) label->SetEnabled(keyboard);
        return;
    }
    if (keyboard)
        swapLeading(label->text, touchWords, keyboardWords);
    else
        swapLeading(label->text, keyboardWords, touchWords);
}

}  // namespace game

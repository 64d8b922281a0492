/*
 * Plays a click, asks the app service to save a bug report, keeps the returned path and shows on
 * the label whether that path came back empty.
 */
#include "platform/app/BugReportButton.h"

#include "platform/audio/AudioSource.h"
#include "platform/data/Resources.h"
#include "platform/services/Services.h"

namespace engine {

FB_REGISTER_COMPONENT(BugReportButton)

void BugReportButton::describe(TypeBuilder<BugReportButton>& t) {
    // Scene data reaches the fields and Save by these strings, so a rename here must be matched
    // there.
    t.field("label", &BugReportButton::label)
        .field("savedText", &BugReportButton::savedText)
        .field("failedText", &BugReportButton::failedText)
        .field("clickSound", &BugReportButton::clickSound)
        .op("Save", &BugReportButton::Save);
}

void BugReportButton::click() {
    if (clickSound.empty() || !Resources::Exists<AudioClip>(clickSound)) return;
    AudioSource* source = gameObject().GetComponent<AudioSource>();
    if (!source) {
        // Made at the first press that has a clip to play, then reused; a source already on the
        // object keeps its own settings.
        source = gameObject().AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->outputAudioMixerGroup = "SFX";
    }
    source->PlayOneShot(Resources::Load<AudioClip>(clickSound));
}

void BugReportButton::Save() {
    click();
    lastReport_ = Services::Of(world()).app().SaveBugReport();
    if (Text* t = label.get()) t->text = lastReport_.empty() ? failedText : savedText;
}

}  // namespace engine

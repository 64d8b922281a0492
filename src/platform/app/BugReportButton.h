#pragma once
// The settings' "save a bug report": keeps the recording of this session so far as a report
// (see the windowed runner), and shows on its label where it went, so the player can attach it.
//
//   {"type": "BugReportButton", "label": {"ref": "report-label"}}   and a Button whose onClick
//   calls BugReportButton.Save

#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace engine {

class BugReportButton : public Component {
    FB_COMPONENT(BugReportButton, Component)
public:
    Ref<Text> label;               // shows the outcome; may be empty
    std::string savedText = "REPORT SAVED";
    std::string failedText = "NOT RECORDED";
    // Played at the press, through the effects group, as the settings' other buttons sound.
    std::string clickSound = "ButtonClick";

    void Save();
    // The last report's path; empty before the first or when none could be saved.
    const std::string& lastReport() const { return lastReport_; }

    static void describe(TypeBuilder<BugReportButton>& t);

private:
    void click();
    std::string lastReport_;
};

}  // namespace engine

#include "platform/app/BugReportButton.h"

#include "platform/services/Services.h"

namespace engine {

FB_REGISTER_COMPONENT(BugReportButton)

void BugReportButton::describe(TypeBuilder<BugReportButton>& t) {
    t.field("label", &BugReportButton::label)
        .field("savedText", &BugReportButton::savedText)
        .field("failedText", &BugReportButton::failedText)
        .op("Save", &BugReportButton::Save);
}

void BugReportButton::Save() {
    lastReport_ = Services::Of(world()).app().SaveBugReport();
    if (Text* t = label.get()) t->text = lastReport_.empty() ? failedText : savedText;
}

}  // namespace engine

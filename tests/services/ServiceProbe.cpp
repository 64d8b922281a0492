/*
 * Exercises the app and remote services from inside a scene and keeps the outcome in described
 * fields and in preferences. Start subscribes to state changes before it may issue the first read.
 * Each answer arrives in the callback given to Read, which records it and may then request a quit.
 */
#include "ServiceProbe.h"

#include "platform/services/Services.h"
#include "platform/store/Prefs.h"

namespace servicestest {

using engine::Services;

FB_REGISTER_COMPONENT(ServiceProbe)

void ServiceProbe::describe(engine::TypeBuilder<ServiceProbe>& t) {
    t.field("readPath", &ServiceProbe::readPath)
        .field("quitAtFrame", &ServiceProbe::quitAtFrame)
        .field("quitWhenRead", &ServiceProbe::quitWhenRead)
        .field("answers", &ServiceProbe::answers)
        .field("readOk", &ServiceProbe::readOk)
        .field("readError", &ServiceProbe::readError)
        .field("banner", &ServiceProbe::banner)
        .field("lastState", &ServiceProbe::lastState)
        .op("Read", &ServiceProbe::Read)
        .op("Quit", &ServiceProbe::Quit)
        .op("Open", &ServiceProbe::Open)
        .op("OpenLink", &ServiceProbe::OpenLink);
}

void ServiceProbe::Start() {
    Services::Of(world()).app().stateChanged.Subscribe(
        this, [this](engine::AppState s) { lastState = engine::AppStateName(s); });
    if (!readPath.empty()) Read();
}

void ServiceProbe::Update() {
    // Stored before the quit check, so the quitting frame is counted too: with quitAtFrame 5, the
    // saved value is 5.
    world().prefs().SetInt("ProbeFrame", world().time.frameCount);
    if (world().time.frameCount == quitAtFrame) Quit();
}

void ServiceProbe::Read() {
    Services::Of(world()).remote().Read(readPath, this, [this](const engine::RemoteResult& r) {
        ++answers;
        readOk = r.ok;
        readError = r.error;
        // The current banner doubles as the fallback, so a failed read after "b-9" leaves "b-9" in
        // place.
        banner = r.record.Child("Banner").Text(banner);
        // 1 means success and 2 failure, which keeps both apart from the 0 read for a missing key.
        world().prefs().SetInt("ProbeRead", r.ok ? 1 : 2);
        world().prefs().SetInt("ProbeBannerLength", static_cast<int>(banner.size()));
        if (quitWhenRead) Quit();
    });
}

void ServiceProbe::Quit() { Services::Of(world()).app().Quit(); }
void ServiceProbe::Open(const std::string& url) { Services::Of(world()).app().OpenUrl(url); }
void ServiceProbe::OpenLink(const std::string& name) { Services::Of(world()).app().OpenLink(name); }

}  // namespace servicestest

/*
 * Builds one world's outside services around a shared main-thread queue, configures them from the
 * settings assets and takes them down again. Each frame drains the queue first, which hands over
 * the results posted to it, and then ticks the ad networks, whose reports wait for the next drain.
 * The recording accessors and the state dump ask the backend in use at that moment, so their
 * answers change when the backends are switched.
 */
#include "platform/services/Services.h"

#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/core/World.h"
#include "platform/services/RecordingAppBackend.h"
#include "platform/services/RecordingPurchaseBackend.h"
#include "platform/services/RecordingRemoteBackend.h"

namespace engine {

FB_REGISTER_SUBSYSTEM(Services, Services::kOrder)

Services::Services(World& world)
    : app_(std::make_unique<AppControl>(queue_)),
      remote_(std::make_unique<RemoteRecords>(queue_)),
      ads_(std::make_unique<AdNetworks>(world, queue_)),
      purchases_(std::make_unique<Purchases>(queue_)) {
    // Load gives a default record when the asset is absent or broken, so there is something to
    // dereference here.
    Configure(*ServiceSettings::Load());
    ads_->Configure(AdSettings::Load());
}

Services::~Services() {
    // Workers are joined first; whatever they posted is dropped with the queue.
    remote_.reset();
    // Cleared after each reset and not just once at the end: whatever a service posted up to its
    // last moment is dropped before the next one is destroyed.
    queue_.Clear();
    ads_.reset();
    queue_.Clear();
    purchases_.reset();
    queue_.Clear();
    app_.reset();
    queue_.Clear();
}

Services& Services::Of(const World& world) {
    Services* s = world.GetSubsystem<Services>();
    if (!s) {
        std::fputs("fatal: this program uses engine::Services but does not link the services module\n", stderr);
        std::abort();
    }
    return *s;
}

void Services::Configure(const ServiceSettings& settings) {
    app_->SetLinks(settings.links);
    remote_->SetEndpoint(settings.remoteEndpoint);
    remote_->SetTimeout(settings.remoteTimeoutSeconds);
}

void Services::UseSystemBackends() {
    app_->UseBackend(CreateSystemAppBackend());
    remote_->UseBackend(CreateNetworkRemoteBackend());
    purchases_->UseBackend(CreateDemoPurchaseBackend());
    ads_->UseDemoBackends();
}

RecordingAppBackend* Services::recordingApp() { return dynamic_cast<RecordingAppBackend*>(&app_->backend()); }

RecordingPurchaseBackend* Services::recordingPurchases() {
    return dynamic_cast<RecordingPurchaseBackend*>(&purchases_->backend());
}

RecordingRemoteBackend* Services::recordingRemote() {
    return dynamic_cast<RecordingRemoteBackend*>(&remote_->backend());
}

void Services::BeginFrame(World& world) {
    queue_.Drain();
    // After the drain: what the networks report now reaches game code at the next frame's start.
    ads_->Tick(world.time.unscaledDeltaTime);
}

void Services::WriteState(nlohmann::json& out) {
    using Json = nlohmann::json;
    Json app = {{"backend", app_->backend().Name()},
                {"state", AppStateName(app_->state())},
                {"quitRequests", app_->quitRequests()},
                {"opened", app_->openedUrls()},
                {"refused", app_->refusedUrls()}};
    // The key exists only while the recording backend is in use; a dump made on the system backend
    // lacks it.
    if (RecordingAppBackend* r = recordingApp()) app["holdQuit"] = r->holdQuit;
    Json recent = Json::array();
    for (const RemoteRecords::Completed& c : remote_->recent()) {
        Json e = {{"path", c.path}, {"ok", c.ok}, {"delivered", c.delivered}};
        if (!c.ok) e["error"] = c.error;
        recent.push_back(std::move(e));
    }
    out = {{"app", std::move(app)},
           {"remote", {{"backend", remote_->backend().Name()},
                       {"endpoint", remote_->endpoint()},
                       {"pending", remote_->pendingPaths()},
                       {"recent", std::move(recent)}}}};
    // Has to follow the assignment above, which replaces the whole of out and would wipe entries
    // added earlier.
    ads_->WriteState(out["ads"]);
    purchases_->WriteState(out["purchases"]);
}

}  // namespace engine

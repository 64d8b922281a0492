#pragma once
// The game's door to the outside world, one per World: app control (quit, the build's links,
// background/foreground), the remote key-value read, the ad networks, in-app purchases, and the
// main-thread queue through which worker threads hand their results back. Game code reaches
// nothing outside the process in any other way.
//
//   engine::Services& services = engine::Services::Of(world());
//
// Every World starts with the recording stand-ins (headless runs, tests: nothing leaves the
// process; automation answers remote reads and holds quits) and the configuration of the
// settings assets "Services" and "Ads"; the windowed runner switches to the system backends
// (and the demo ad network).
//
// The queue is drained at the very start of each frame, before input and before any
// component runs (this subsystem comes first in the frame).

#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Subsystem.h"
#include "platform/services/AdNetworks.h"
#include "platform/services/AppControl.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/Purchases.h"
#include "platform/services/RemoteRecords.h"
#include "platform/services/ServiceSettings.h"

namespace engine {

class RecordingAppBackend;
class RecordingPurchaseBackend;
class RecordingRemoteBackend;
class World;

class Services : public Subsystem {
public:
    static constexpr int kOrder = -1000;  // before input: results are in before anyone looks

    explicit Services(World& world);
    ~Services() override;

    // The world's services. Stops the program with a message when the services module is not
    // linked into it (a build fault, not a run-time condition).
    static Services& Of(const World& world);

    MainThreadQueue& mainThread() { return queue_; }
    AppControl& app() { return *app_; }
    const AppControl& app() const { return *app_; }
    RemoteRecords& remote() { return *remote_; }
    const RemoteRecords& remote() const { return *remote_; }
    AdNetworks& ads() { return *ads_; }
    const AdNetworks& ads() const { return *ads_; }
    Purchases& purchases() { return *purchases_; }
    const Purchases& purchases() const { return *purchases_; }

    // Links, endpoint and time-out from a settings record.
    void Configure(const ServiceSettings& settings);
    // SDL for app control, libcurl and files for remote reads, the demo ad network, the demo
    // store for purchases.
    void UseSystemBackends();

    // The stand-ins when they are in use, else null (automation drives them through these).
    RecordingAppBackend* recordingApp();
    RecordingRemoteBackend* recordingRemote();
    RecordingPurchaseBackend* recordingPurchases();

    // What the services have done, for automation dumps.
    void WriteState(nlohmann::json& out);

    void BeginFrame(World& world) override;

private:
    // Declared first, destroyed last: the services below post into it until they are gone.
    MainThreadQueue queue_;
    std::unique_ptr<AppControl> app_;
    std::unique_ptr<RemoteRecords> remote_;
    std::unique_ptr<AdNetworks> ads_;
    std::unique_ptr<Purchases> purchases_;
};

}  // namespace engine

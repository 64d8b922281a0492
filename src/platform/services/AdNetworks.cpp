/*
 * Owns the clients of all ad networks and the one ad screen their simulated backends share. Slot 0
 * is a spare client for wrong network numbers; the real networks start at 1. The constructor, new
 * settings and the switch to demo backends all go through build, which tears everything down and
 * creates the clients again with the remembered consent. Screen changes and client notices both
 * lead to openMaybeChanged, which turns them into a single signal when an interstitial opens or
 * closes.
 */
#include "platform/services/AdNetworks.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {
namespace {

// A function-local static is created on first use, so the factory can be set before any AdNetworks
// exists. It is shared by every instance.
AdNetworks::PresenterFactory& presenterFactory() {
    static AdNetworks::PresenterFactory factory;
    return factory;
}

}  // namespace

// Takes effect at the next UseDemoBackends; a presenter already in use is not replaced.
void AdNetworks::SetDemoPresenterFactory(PresenterFactory factory) { presenterFactory() = std::move(factory); }

// The default settings object keeps settings_ non-null, which build relies on because it
// dereferences it at once.
AdNetworks::AdNetworks(World& world, MainThreadQueue& queue)
    : world_(world), queue_(queue), settings_(std::make_shared<const AdSettings>()) {
    screen_.openChanged = [this] { openMaybeChanged(); };
    build();
}

// One opening can be reported twice, by the screen and by a Shown notice; comparing with lastOpen_
// lets only the first through.
void AdNetworks::openMaybeChanged() {
    const bool open = interstitialOpen();
    if (open == lastOpen_) return;
    // Stored before raising, so a handler that leads back here finds no change and the signal is
    // not repeated.
    lastOpen_ = open;
    interstitialChanged.Raise(open);
}

// The screen's callback is cleared first because openMaybeChanged would otherwise walk the clients
// and raise a signal during teardown. The clients go while the screen still exists, since their
// backends were built on it.
AdNetworks::~AdNetworks() {
    // Clients first: nothing they left in the queue may run afterwards.
    screen_.openChanged = nullptr;
    for (auto& c : clients_) c.reset();
    screen_.RemoveAllBanners();
    screen_.UsePresenter(nullptr);
}

// Null keeps the present settings. Otherwise every client is replaced, so references obtained from
// Client, and subscriptions on their notices, do not survive this call.
void AdNetworks::Configure(std::shared_ptr<const AdSettings> settings) {
    if (!settings) return;
    settings_ = std::move(settings);
    build();
}

std::unique_ptr<AdBackend> AdNetworks::makeBackend(int network) {
    const AdNetworkSettings& s = settings_->Network(network);
    // Slot 0 gets a recording backend even in demo mode, so a wrong network number never leads to
    // a demo ad.
    if (demo_ && network > 0) return std::make_unique<DemoAdBackend>(s, *settings_, screen_);
    return std::make_unique<RecordingAdBackend>(s, *settings_, screen_);
}

void AdNetworks::build() {
    // An open ad belongs to the clients being replaced: end it without telling anyone.
    screen_.Close();
    screen_.RemoveAllBanners();
    for (auto& c : clients_) c.reset();
    // Called while the client slots are empty, so the answer rests on the screen alone; listeners
    // learn here if an interstitial that was open has ended.
    openMaybeChanged();
    screen_.countdownSeconds = std::max(0.0f, settings_->countdownSeconds);
    // Demo mode sets 0 whatever the settings say; otherwise a negative setting is raised to 0, so
    // -2 becomes 0.
    screen_.autoCloseSeconds = demo_ ? 0.0 : std::max(0.0f, settings_->standInCloseSeconds);
    for (int n = 0; n <= kNetworks; ++n) {
        const AdNetworkSettings& s = settings_->Network(n);
        clients_[n] = std::make_unique<AdClient>(n, s.title, queue_, makeBackend(n));
        // Consent is given before Initialize below, so a network that starts itself already has
        // it, and a rebuild does not lose an earlier choice.
        clients_[n]->SetConsent(consent_);
        // Only these three kinds alter the client's showing flag. The client updates the flag
        // before raising the notice, so the check made here reads the new value.
        clients_[n]->notices.Subscribe([this](const AdNotice& notice) {
            if (notice.kind == AdNoticeKind::Shown || notice.kind == AdNoticeKind::Closed ||
                notice.kind == AdNoticeKind::ShowFailed)
                openMaybeChanged();
        });
        if (n > 0 && s.startsItself) {
            AdInit init;
            init.key = s.key;
            init.testMode = s.testMode;
            clients_[n]->Initialize(init);
        }
    }
}

AdClient& AdNetworks::Client(int network) {
    // Number 0 is refused along with negative and too large ones. The caller still gets a working
    // client, so no null check is needed at the call site.
    if (network < 1 || network > kNetworks) {
        LogWarning("ads", "there is no ad network " + std::to_string(network));
        return *clients_[0];
    }
    return *clients_[network];
}

void AdNetworks::SetConsent(AdConsent consent) {
    // Remembered as well as passed on, because build creates new clients that have to be told
    // again.
    consent_ = consent;
    for (auto& c : clients_) c->SetConsent(consent);
}

// Also called from build when the slots have been emptied, hence the null test on each client.
bool AdNetworks::interstitialOpen() const {
    if (screen_.open()) return true;
    // A simulated network's ads are all on the screen above, which knows at once; a real one's
    // from its notices.
    for (const auto& c : clients_)
        if (c && c->showing() && !dynamic_cast<const SimulatedAdBackend*>(&c->backend())) return true;
    return false;
}

// The size is read from the world on each call, so the band follows a resized window.
AdScreen::Band AdNetworks::ReservedBand() const {
    const Screen& s = world_.screen;
    return screen_.ReservedBand({static_cast<float>(s.width), static_cast<float>(s.height)});
}

std::vector<Rect> AdNetworks::BannerRects() const {
    const Screen& s = world_.screen;
    return screen_.BannerRects({static_cast<float>(s.width), static_cast<float>(s.height)});
}

void AdNetworks::UseDemoBackends() {
    // Set before build, which reads it when choosing backends and the auto-close time. The
    // presenter is installed first too; without a factory the screen keeps the one it has. Client
    // references from before this call become invalid.
    demo_ = true;
    if (presenterFactory()) screen_.UsePresenter(presenterFactory()(world_, screen_));
    build();
}

// Unlike Client, this accepts slot 0 and answers a bad number with null and no warning. Null also
// means the backend is of another kind. The pointer lasts until the next rebuild.
SimulatedAdBackend* AdNetworks::simulated(int network) {
    if (network < 0 || network > kNetworks) return nullptr;
    return dynamic_cast<SimulatedAdBackend*>(&clients_[network]->backend());
}

RecordingAdBackend* AdNetworks::recording(int network) {
    if (network < 0 || network > kNetworks) return nullptr;
    return dynamic_cast<RecordingAdBackend*>(&clients_[network]->backend());
}

void AdNetworks::Tick(double seconds) {
    // Clients go first, so whatever their backends change on the shared screen is already there
    // when the screen ticks in the same frame.
    for (auto& c : clients_) c->Tick(seconds);
    screen_.Tick(seconds);
}

void AdNetworks::WriteState(nlohmann::json& out) const {
    using Json = nlohmann::json;
    // An explicit array, here and for the banners, is written as an empty list when nothing is
    // added; a default Json value would be null.
    Json networks = Json::array();
    // Starts at 1, which leaves the spare client of slot 0 out of the dump.
    for (int n = 1; n <= kNetworks; ++n) {
        const AdClient& c = *clients_[n];
        const AdClient::Counts& k = c.counts();
        Json e = {{"network", n},
                  {"title", c.title()},
                  {"backend", c.backend().Name()},
                  {"initialized", c.initialized()},
                  {"loading", c.loadsUnderWay()},
                  {"loads", k.loads},
                  {"loaded", k.loaded},
                  {"loadFailures", k.loadFailures},
                  {"shows", k.shows},
                  {"shown", k.shown},
                  {"showFailures", k.showFailures},
                  {"closed", k.closed},
                  {"bannersShown", k.bannersShown},
                  {"recent", c.recent()}};
        // The two extra keys exist only for simulated backends, so a reader must not expect them
        // on every network.
        if (auto* s = dynamic_cast<const SimulatedAdBackend*>(&c.backend())) {
            e["ready"] = s->readyUnits();
            e["failNext"] = s->failNext();
        }
        networks.push_back(std::move(e));
    }
    Json banners = Json::array();
    for (const auto& b : screen_.banners())
        banners.push_back({{"network", b->network},
                           {"unit", b->unit},
                           {"position", b->position == BannerPosition::TopCenter ? "top" : "bottom"},
                           {"visible", b->visible()}});
    // Stays null when no interstitial is on the screen, so the key is present in either case.
    Json open = nullptr;
    if (const auto& o = screen_.open())
        open = {{"network", o->network}, {"title", o->title}, {"unit", o->unit}, {"seconds", o->seconds}};
    // Assigns the whole object, so anything the caller had in out is replaced.
    out = {{"backend", demo_ ? "demo" : "recording"},
           {"consent", AdConsentName(consent_)},
           {"open", std::move(open)},
           {"banners", std::move(banners)},
           {"networks", std::move(networks)}};
}

}  // namespace engine

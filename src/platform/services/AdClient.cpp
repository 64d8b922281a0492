/*
 * Stands between game code and one ad network's backend: requests are checked, counted and
 * forwarded, and answers come back through the main-thread queue into deliver. That one method
 * updates the state and counters and then raises the notice, so handlers see the client already up
 * to date. Refused requests take the same queued path as real failures. Queued tasks carry the
 * cancel token of the backend they belong to, which ties them to the lifetime of both that backend
 * and the client.
 */
#include "platform/services/AdClient.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace engine {
namespace {

constexpr size_t kRecentKept = 10;

// Decides whether a line in the recent list ends with an error name; a new failing kind has to be
// added here to show its cause.
bool failure(AdNoticeKind k) {
    return k == AdNoticeKind::InitializationFailed || k == AdNoticeKind::LoadFailed ||
           k == AdNoticeKind::ShowFailed || k == AdNoticeKind::BannerLoadFailed;
}

}  // namespace

// These strings begin the lines of the recent list, so renaming one changes state dumps. The
// switch has no default, and a value outside the enum falls through to "?".
const char* AdNoticeKindName(AdNoticeKind kind) {
    switch (kind) {
        case AdNoticeKind::Initialized: return "Initialized";
        case AdNoticeKind::InitializationFailed: return "InitializationFailed";
        case AdNoticeKind::Loaded: return "Loaded";
        case AdNoticeKind::LoadFailed: return "LoadFailed";
        case AdNoticeKind::Shown: return "Shown";
        case AdNoticeKind::ShowFailed: return "ShowFailed";
        case AdNoticeKind::Clicked: return "Clicked";
        case AdNoticeKind::Closed: return "Closed";
        case AdNoticeKind::BannerLoaded: return "BannerLoaded";
        case AdNoticeKind::BannerLoadFailed: return "BannerLoadFailed";
        case AdNoticeKind::BannerShown: return "BannerShown";
        case AdNoticeKind::BannerHidden: return "BannerHidden";
        case AdNoticeKind::BannerClicked: return "BannerClicked";
        case AdNoticeKind::Rewarded: return "Rewarded";
    }
    return "?";
}

const char* AdErrorName(AdError error) {
    switch (error) {
        case AdError::None: return "NONE";
        case AdError::NotInitialized: return "NOT_INITIALIZED";
        case AdError::InvalidArgument: return "INVALID_ARGUMENT";
        case AdError::InvalidKey: return "INVALID_KEY";
        case AdError::NoFill: return "NO_FILL";
        case AdError::Timeout: return "TIMEOUT";
        case AdError::NotReady: return "NOT_READY";
        case AdError::AlreadyShowing: return "ALREADY_SHOWING";
        case AdError::Internal: return "INTERNAL_ERROR";
    }
    return "?";
}

// Anything other than Personalised reads as non-personalised, so an unexpected value never claims
// the wider consent.
const char* AdConsentName(AdConsent consent) {
    return consent == AdConsent::Personalised ? "personalised" : "non-personalised";
}

bool AdClient::ValidId(const std::string& id) {
    if (id.empty() || id.size() > kMaxIdLength) return false;
    // The bounds leave out space (0x20) and delete (0x7f). Bytes of 0x80 and above fail either
    // way: as negative numbers where char is signed, by the upper bound where it is not. An id
    // with an accented UTF-8 letter is therefore refused.
    return std::all_of(id.begin(), id.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

// The backend must not be null here: UseBackend ignores null, and the other methods dereference
// backend_ without a check.
AdClient::AdClient(int network, std::string title, MainThreadQueue& queue, std::unique_ptr<AdBackend> backend)
    : network_(network), title_(std::move(title)), queue_(queue) {
    UseBackend(std::move(backend));
}

// Tasks still in the queue hold a plain pointer to this client, so they must be cancelled before
// it goes away.
AdClient::~AdClient() { backendToken_.Cancel(); }

// A null argument keeps the current backend. The old token is cancelled before a fresh one is
// made, so late answers from the old backend cannot alter the state reset here. Counters, recent
// lines and subscriptions carry over to the new backend.
void AdClient::UseBackend(std::unique_ptr<AdBackend> backend) {
    if (!backend) return;
    backendToken_.Cancel();
    backendToken_ = CancelToken();
    backend_ = std::move(backend);
    initialized_ = false;
    showing_ = false;
    // Without this, a Load of a unit that was under way would join a load whose answer can no
    // longer arrive.
    loading_.clear();
    CancelToken token = backendToken_;
    MainThreadQueue* queue = &queue_;
    // The callback keeps its own copies of the queue pointer and the token, so a notifying thread
    // reads no field of the client; the fields are touched only when the posted task runs deliver.
    backend_->Attach(network_, [this, queue, token](AdNotice n) {
        queue->Post([this, n = std::move(n)] { deliver(n); }, token);
    });
}

void AdClient::refuse(AdNoticeKind kind, const std::string& unit, const std::string& why) {
    LogWarning("ads", "network " + std::to_string(network_) + ": " + why);
    AdNotice n{kind, network_, unit, AdError::InvalidArgument, why};
    // Posted with the current backend's token, so replacing the backend before the next frame
    // drops the refusal as well.
    queue_.Post([this, n] { deliver(n); }, backendToken_);
}

void AdClient::Initialize(const AdInit& init) {
    ++counts_.initializations;
    // An empty key is let through to the backend; only a non-empty malformed one is refused. The
    // initialized flag does not change here but when the answer is delivered.
    if (!init.key.empty() && !ValidId(init.key)) {
        refuse(AdNoticeKind::InitializationFailed, "", "the key is not a printable id");
        return;
    }
    backend_->Initialize(init);
}

void AdClient::SetConsent(AdConsent consent) { backend_->SetConsent(consent); }

void AdClient::Load(const std::string& unit) {
    if (!ValidId(unit)) {
        // The id is cut to its first 128 characters for the notice, so an oversized string is not
        // carried into the recent lines. A refusal raises loadFailures on delivery but not loads,
        // so failures can outnumber loads.
        refuse(AdNoticeKind::LoadFailed, unit.substr(0, kMaxIdLength), "load of an empty or malformed ad unit id");
        return;
    }
    // Two Loads of the same unit before the answer give loads 1 and joinedLoads 1, and the backend
    // is asked once.
    if (std::find(loading_.begin(), loading_.end(), unit) != loading_.end()) {
        ++counts_.joinedLoads;
        return;
    }
    ++counts_.loads;
    // The entry stays until Loaded or LoadFailed arrives for this exact unit, or until Destroy or
    // UseBackend removes it.
    loading_.push_back(unit);
    backend_->Load(unit);
}

bool AdClient::IsReady(const std::string& unit) const { return ValidId(unit) && backend_->IsReady(unit); }

void AdClient::Show(const std::string& unit) {
    // Counted before the check, unlike loads, so refused shows are included.
    ++counts_.shows;
    if (!ValidId(unit)) {
        refuse(AdNoticeKind::ShowFailed, unit.substr(0, kMaxIdLength), "show of an empty or malformed ad unit id");
        return;
    }
    backend_->Show(unit);
}

void AdClient::ShowRewarded(const std::string& unit) {
    ++counts_.shows;
    if (!ValidId(unit)) {
        refuse(AdNoticeKind::ShowFailed, unit.substr(0, kMaxIdLength), "show of an empty or malformed ad unit id");
        return;
    }
    backend_->ShowRewarded(unit);
}

void AdClient::Destroy(const std::string& unit) {
    if (!ValidId(unit)) return;
    // Forgetting the pending load lets a later Load of the unit reach the backend instead of
    // joining the destroyed one. A malformed id is ignored without a notice.
    std::erase(loading_, unit);
    backend_->Destroy(unit);
}

void AdClient::LoadBanner(const std::string& unit, BannerSize size, BannerPosition position) {
    if (!ValidId(unit)) {
        refuse(AdNoticeKind::BannerLoadFailed, unit.substr(0, kMaxIdLength), "banner of an empty or malformed ad unit id");
        return;
    }
    ++counts_.bannerLoads;
    backend_->LoadBanner(unit, size, position);
}

void AdClient::ShowBanner(const std::string& unit) {
    // The three calls on an existing banner drop a malformed id silently, whereas LoadBanner
    // answers with a failure.
    if (ValidId(unit)) backend_->ShowBanner(unit);
}
void AdClient::HideBanner(const std::string& unit) {
    if (ValidId(unit)) backend_->HideBanner(unit);
}
void AdClient::DestroyBanner(const std::string& unit) {
    if (ValidId(unit)) backend_->DestroyBanner(unit);
}

// Runs as a queue task for backend answers and refusals alike, and is the place where initialized_
// and showing_ follow the notices.
void AdClient::deliver(const AdNotice& n) {
    switch (n.kind) {
        case AdNoticeKind::Initialized: initialized_ = true; break;
        case AdNoticeKind::InitializationFailed: initialized_ = false; break;
        case AdNoticeKind::Loaded: ++counts_.loaded; break;
        case AdNoticeKind::LoadFailed: ++counts_.loadFailures; break;
        case AdNoticeKind::Shown: ++counts_.shown, showing_ = true; break;
        case AdNoticeKind::ShowFailed: ++counts_.showFailures, showing_ = false; break;
        case AdNoticeKind::Closed: ++counts_.closed, showing_ = false; break;
        case AdNoticeKind::Rewarded: ++counts_.rewards; break;
        case AdNoticeKind::Clicked: ++counts_.clicks; break;
        case AdNoticeKind::BannerShown: ++counts_.bannersShown; break;
        // BannerLoaded, BannerLoadFailed, BannerHidden and BannerClicked have no counter; they
        // still reach the recent list and the subscribers.
        default: break;
    }
    // Must come before Raise: a handler that answers LoadFailed with another Load of the same unit
    // would otherwise join the load that has just ended.
    if (n.kind == AdNoticeKind::Loaded || n.kind == AdNoticeKind::LoadFailed) std::erase(loading_, n.unit);
    std::string line = AdNoticeKindName(n.kind);
    if (!n.unit.empty()) line += " " + n.unit;
    if (failure(n.kind)) line += std::string(" ") + AdErrorName(n.error);
    recent_.push_back(std::move(line));
    // One line is added per notice, so dropping one is enough to hold the limit: the eleventh
    // pushes out the first.
    if (recent_.size() > kRecentKept) recent_.pop_front();
    AdNotice copy = n;
    // Subscribers get this client's own number, whatever the backend filled in.
    copy.network = network_;
    notices.Raise(copy);
}

}  // namespace engine

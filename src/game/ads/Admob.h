#pragma once
// The fifth network, whose ad unit ids are not in the build but read at start from the remote
// record "Admob" (children "Banner" and "Interstitial"). Five seconds of game time after start
// the network is initialised and a first interstitial loaded when the ids are there; if they
// are not, the ids are read again until they are, one read at a time and at least a second
// apart, with the log line "vide" for every read so started. "FB" and "FB2" carry the progress:
// FB 1 not initialised / 2 initialised; FB2 1 the first five seconds / 2 retrying.
//
// Remote values are used only when they are text: trimmed, control characters removed and at
// most kMaxIdLength long, before they are logged or passed on. Nothing is shown or loaded while
// no interstitial id is known or the network is not initialised. The win screen's Next shows
// its interstitial; it is not part of the rotation.

#include <string>

#include "platform/core/World.h"
#include "platform/services/AdTypes.h"
#include "platform/services/RemoteRecord.h"

namespace game {

class Admob : public engine::Component {
    FB_COMPONENT(Admob, engine::Component)
public:
    static constexpr int kNetwork = 5;
    static constexpr const char* kRecordPath = "Admob";
    static constexpr float kStartWait = 5.0f;      // game time
    static constexpr float kReadRetryGap = 1.0f;   // real time between a failed read and the next
    static constexpr size_t kMaxIdLength = 128;

    static engine::Ref<Admob> Instance;

    std::string InterstitialF;
    std::string BannerF;

    // An ad unit id from a remote value: its text trimmed, without control characters, cut to
    // kMaxIdLength; empty when the value is not text.
    static std::string CleanId(const engine::RemoteRecord& value);

    void showInterstitial();
    void RequestInterstitial();
    void RequestInterstitialAds();
    void destroyInterstitial();
    void RequestBanner();
    void showBanner();
    void hideBanner();
    void destroyBanner();
    void HandleOnAdOpened();
    void getdata();
    void startFB();
    engine::Routine StartSequence();

    // Whether a read of the record is under way, and how many have been started.
    bool reading() const { return reading_; }
    int readsStarted() const { return readsStarted_; }
    bool networkStarted() const { return networkStarted_; }

    void Awake() override;
    void Start() override;
    void Update() override;

    static void describe(engine::TypeBuilder<Admob>& t);

private:
    struct Handle {
        std::string unit;
        bool exists = false;
    };
    void initialiseNetwork();
    void onNotice(const engine::AdNotice& n);

    Handle interstitial_;
    Handle bannerView_;
    bool single_ = false;
    bool reading_ = false;
    bool networkStarted_ = false;
    int readsStarted_ = 0;
    double lastReadEnded_ = -1e9;
};

}  // namespace game

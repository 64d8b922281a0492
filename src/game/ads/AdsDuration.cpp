/*
 * Rotates interstitial requests over four networks, using a stored slot as the only state. Ads
 * checks the slot and the interval, then runs the show method for that slot. The show method asks
 * its network for an ad and calls block, which parks the slot and schedules the setter that names
 * the next network.
 */
#include "game/ads/AdsDuration.h"

#include "game/ads/Admob.h"
#include "game/ads/AdSingle.h"
#include "game/ads/ApplovinAds.h"
#include "game/ads/CBAds.h"
#include "game/ads/IS.h"
#include "game/ads/UnityInterstitial.h"
#include "game/base/PrefKeys.h"
#include "game/ads/InterstitialCap.h"
#include "platform/store/Prefs.h"
#include "platform/core/ClassWide.h"

namespace game {

FB_REGISTER_COMPONENT(AdsDuration)

FB_CLASS_WIDE(AdsDuration::Instance, engine::Ref<AdsDuration>)

void AdsDuration::describe(engine::TypeBuilder<AdsDuration>& t) {
    t.op("ChartboostAds", &AdsDuration::ChartboostAds)
        .op("ISADS", &AdsDuration::ISADS)
        .op("ApplovinADS", &AdsDuration::ApplovinADS)
        .op("UnityAds", &AdsDuration::UnityAds)
        .op("ADS1", &AdsDuration::ADS1)
        .op("ADS2", &AdsDuration::ADS2)
        .op("ADS3", &AdsDuration::ADS3)
        .op("ADS4", &AdsDuration::ADS4)
        .op("Admobads", &AdsDuration::Admobads);
}

void AdsDuration::Awake() { single_ = ClaimSingle(this, Instance); }

void AdsDuration::Start() {
    if (!single_) return;
    world().DontDestroyOnLoad(&gameObject());
    // The slot is stored, so a run that ended during a hold would leave 10 behind and every
    // request would be refused; each run therefore begins at 1.
    world().prefs().SetInt(PrefKeys::kADS, 1);
}

// The setter is called by name after the wait and is what ends the hold. From slot 1,
// ChartboostAds writes 10 here, and ADS1 writes 2 one second later.
void AdsDuration::block(const char* setter) {
    world().prefs().SetInt(PrefKeys::kADS, kBlocked);
    Invoke(setter, kBlockSeconds);
}

void AdsDuration::ChartboostAds() {
    if (CBAds* n = CBAds::Instance.get()) n->showInterstitial();
    block("ADS1");
}

void AdsDuration::ISADS() {
    if (IS* n = IS::Instance.get()) n->showInterstitial();
    block("ADS2");
}

void AdsDuration::ApplovinADS() {
    if (ApplovinAds* n = ApplovinAds::Instance.get()) n->showInterstitial();
    block("ADS3");
}

void AdsDuration::UnityAds() {
    if (UnityInterstitial* n = UnityInterstitial::Instance.get()) n->ShowAd();
    block("ADS4");
}

void AdsDuration::ADS1() { world().prefs().SetInt(PrefKeys::kADS, 2); }
void AdsDuration::ADS2() { world().prefs().SetInt(PrefKeys::kADS, 3); }
void AdsDuration::ADS3() { world().prefs().SetInt(PrefKeys::kADS, 4); }
// Closes the circle: after the fourth network the slot returns to 1.
void AdsDuration::ADS4() { world().prefs().SetInt(PrefKeys::kADS, 1); }

// Makes no interval check of its own, as Admob::showInterstitial does that, and it neither reads
// nor writes the slot.
void AdsDuration::Admobads() {
    if (Admob* n = Admob::Instance.get()) n->showInterstitial();
}

void Ads(const engine::Component& caller) {
    AdsDuration* rotation = caller.FindObjectOfType<AdsDuration>();
    if (!rotation) return;
    engine::Prefs& prefs = caller.world().prefs();
    const int slot = prefs.GetInt(PrefKeys::kADS);
    // Tested before the cap, so a request made during the hold returns without reaching
    // LetThrough.
    if (slot < 1 || slot > 4) return;
    // Not too often: a refused request shows nothing and leaves the slot where it is.
    if (!InterstitialCap::Allow(caller.world())) return;
    InterstitialCap::LetThrough(caller.world());
    // Each show sets the slot to 10, so one call shows at most one interstitial.
    if (prefs.GetInt(PrefKeys::kADS) == 1) rotation->ChartboostAds();
    if (prefs.GetInt(PrefKeys::kADS) == 2) rotation->ISADS();
    if (prefs.GetInt(PrefKeys::kADS) == 3) rotation->ApplovinADS();
    if (prefs.GetInt(PrefKeys::kADS) == 4) rotation->UnityAds();
}

}  // namespace game

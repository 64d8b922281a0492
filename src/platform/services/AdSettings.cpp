/*
 * Ties the ad settings records to the field names they are stored under, loads the asset and
 * answers lookups on it. Load gives shared read-only settings; Network then picks an entry by
 * number, and Unit an id inside that entry. Both lookups scan in order, so the first of two
 * duplicates wins, and both have a fallback for a miss.
 */
#include "platform/services/AdSettings.h"

#include "platform/data/Resources.h"

namespace engine {

FB_REGISTER_RECORD(AdUnitSetting)
FB_REGISTER_RECORD(AdNetworkSettings)
FB_REGISTER_RECORD(AdSettings)

void AdUnitSetting::describe(TypeBuilder<AdUnitSetting>& t) {
    t.field("name", &AdUnitSetting::name).field("id", &AdUnitSetting::id);
}

void AdNetworkSettings::describe(TypeBuilder<AdNetworkSettings>& t) {
    t.field("number", &AdNetworkSettings::number)
        .field("title", &AdNetworkSettings::title)
        .field("key", &AdNetworkSettings::key)
        .field("keyIos", &AdNetworkSettings::keyIos)
        .field("testMode", &AdNetworkSettings::testMode)
        .field("startsItself", &AdNetworkSettings::startsItself)
        .field("units", &AdNetworkSettings::units)
        .field("fillRate", &AdNetworkSettings::fillRate)
        .field("loadSeconds", &AdNetworkSettings::loadSeconds)
        .field("accent", &AdNetworkSettings::accent);
}

void AdSettings::describe(TypeBuilder<AdSettings>& t) {
    t.field("networks", &AdSettings::networks)
        .field("initSeconds", &AdSettings::initSeconds)
        .field("countdownSeconds", &AdSettings::countdownSeconds)
        .field("standInCloseSeconds", &AdSettings::standInCloseSeconds)
        .field("minInterstitialSeconds", &AdSettings::minInterstitialSeconds)
        .field("firstSessionQuietSeconds", &AdSettings::firstSessionQuietSeconds)
        .field("resultReadSeconds", &AdSettings::resultReadSeconds);
}

std::string AdNetworkSettings::Unit(const std::string& name) const {
    for (const AdUnitSetting& u : units)
        if (u.name == name) return u.id;
    return {};
}

std::shared_ptr<const AdSettings> AdSettings::Load() {
    // A null from Load ends in the same defaults as a missing asset, so callers never receive a
    // null pointer.
    if (Resources::Exists<AdSettings>(kAssetName))
        if (auto s = Resources::Load<AdSettings>(kAssetName)) return s;
    return std::make_shared<const AdSettings>();
}

const AdNetworkSettings& AdSettings::Network(int number) const {
    for (const AdNetworkSettings& n : networks)
        if (n.number == number) return n;
    // Built once, at the first miss, and kept until the program ends, so this reference outlives
    // the settings object. A reference to an entry found above lasts only as long as networks is
    // left unchanged.
    static const std::vector<AdNetworkSettings> defaults = [] {
        std::vector<AdNetworkSettings> out(kNetworks + 1);
        for (int i = 0; i <= kNetworks; ++i) {
            out[i].number = i;
            out[i].title = "Demo Network " + std::to_string(i);
        }
        return out;
    }();
    // The index equals the number: 3 gives "Demo Network 3", while 9 or -1 gives entry 0.
    return defaults[(number >= 0 && number <= kNetworks) ? number : 0];
}

}  // namespace engine

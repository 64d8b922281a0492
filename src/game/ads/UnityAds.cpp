/*
 * Starts its network during Awake, so that initialisation is requested before this component's
 * Start runs. The constructor copies ids and the test flag from the ad settings, InitializeAds
 * picks one id and hands it over, and onNotice logs how it went. Start then sets Instance and
 * keeps the object across scenes.
 */
#include "game/ads/UnityAds.h"

#include "game/ads/AdSingle.h"
#include "platform/core/Log.h"
#include "platform/services/RunningPlatform.h"
#include "platform/core/ClassWide.h"

namespace game {

FB_REGISTER_COMPONENT(UnityAds)

FB_CLASS_WIDE(UnityAds::Instance, engine::Ref<UnityAds>)

void UnityAds::describe(engine::TypeBuilder<UnityAds>& t) {
    t.field("_androidGameId", &UnityAds::_androidGameId)
        .field("_iOSGameId", &UnityAds::_iOSGameId)
        .field("_testMode", &UnityAds::_testMode)
        .field("_gameId", &UnityAds::_gameId)
        .op("InitializeAds", &UnityAds::InitializeAds)
        .op("OnInitializationComplete", &UnityAds::OnInitializationComplete);
}

UnityAds::UnityAds() {
    const engine::AdNetworkSettings& config = engine::AdSettings::Load()->Network(kNetwork);
    _androidGameId = config.key;
    _iOSGameId = config.keyIos;
    _testMode = config.testMode;
}

void UnityAds::Awake() {
    single_ = ClaimSingle(this, Instance);
    if (!single_) return;
    // Subscribed before InitializeAds, since a result reported during that call would otherwise go
    // unheard.
    AdNetwork(*this, kNetwork).notices.Subscribe(this, &UnityAds::onNotice);
    InitializeAds();
}

void UnityAds::Start() {
    if (!single_) return;
    Instance.reset(this);
    world().DontDestroyOnLoad(&gameObject());
}

void UnityAds::InitializeAds() {
    // The id is chosen anew on each call, so changes to the two platform ids or _testMode take
    // effect only when InitializeAds runs again.
    _gameId = engine::RunningPlatform() == engine::RunningPlatformKind::IOS ? _iOSGameId : _androidGameId;
    engine::AdInit init;
    init.key = _gameId;
    init.testMode = _testMode;
    AdNetwork(*this, kNetwork).Initialize(init);
}

void UnityAds::onNotice(const engine::AdNotice& n) {
    if (n.kind == engine::AdNoticeKind::Initialized) OnInitializationComplete();
    if (n.kind == engine::AdNoticeKind::InitializationFailed) OnInitializationFailed(n.error, n.message);
}

void UnityAds::OnInitializationComplete() { engine::Log("Unity Ads initialization complete."); }

// A failure ends in the log; nothing here schedules another attempt.
void UnityAds::OnInitializationFailed(engine::AdError error, const std::string& message) {
    engine::Log(std::string("Unity Ads Initialization Failed: ") + engine::AdErrorName(error) + " - " + message);
}

}  // namespace game

#pragma once
// The coin total label: shows the coins won by finished levels ("cash"), in the compact format
// from 1000 on. A value of 0 or below leaves the label's text as the scene wrote it, so a fresh
// install shows the scene's own text. Refreshed when the wallet or the progress changes.

#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace game {

class CoinsManager : public engine::Component {
    FB_COMPONENT(CoinsManager, engine::Component)
public:
    // Coin packs count here; nothing reads it and it is never stored.
    static int CoinAmount;

    int Amount = 0;  // the value last read from "cash"
    engine::Ref<engine::Text> text;
    // Shows the stored value from the first frame on (menus that are visible when a scene opens);
    // otherwise the label waits for the first refresh.
    bool refreshOnStart = false;

    void transferCoin();
    static int getfirstDigitFormNum(int num);

    void Awake() override;
    void OnDestroy() override;
    void Start() override;

    static void describe(engine::TypeBuilder<CoinsManager>& t);
};

}  // namespace game

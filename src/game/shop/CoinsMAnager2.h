#pragma once
// The earned-coins label. Its refresh (transferCoin, after a reward) shows the mirror balance
// "Best2" with a plus sign; every frame it shows the level coins "cash" instead, once there are
// any, so the "+" text stays only while "cash" is 0 or below.

#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace game {

class CoinsMAnager2 : public engine::Component {
    FB_COMPONENT(CoinsMAnager2, engine::Component)
public:
    static int CoinAmount2;

    int Amount2 = 0;
    engine::Ref<engine::Text> text;

    void transferCoin();
    static int getfirstDigitFormNum(int num);
    static int getfirstDigitFormNum2(int num);

    void Awake() override;
    void Update() override;

    static void describe(engine::TypeBuilder<CoinsMAnager2>& t);
};

}  // namespace game

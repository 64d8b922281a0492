/*
 * Two methods write the same label from different stored values: transferCoin on request and
 * Update on each frame. Amount2 holds whichever value was read last, even when the label was left
 * alone.
 */
#include "game/shop/CoinsMAnager2.h"

#include "game/base/CoinFormat.h"
#include "game/base/PrefKeys.h"
#include "platform/core/ClassWide.h"
#include "platform/store/Prefs.h"

namespace game {

FB_REGISTER_COMPONENT(CoinsMAnager2)

FB_CLASS_WIDE(CoinsMAnager2::CoinAmount2, int)

void CoinsMAnager2::describe(engine::TypeBuilder<CoinsMAnager2>& t) {
    t.field("Amount2", &CoinsMAnager2::Amount2)
        .field("text", &CoinsMAnager2::text)
        .op("transferCoin", &CoinsMAnager2::transferCoin);
}

void CoinsMAnager2::Awake() {
    // A label already assigned is kept; otherwise the Text on the same object is used.
    if (!text) text = GetComponent<engine::Text>();
}

int CoinsMAnager2::getfirstDigitFormNum(int num) { return CoinFormat::FirstDigit(num); }
int CoinsMAnager2::getfirstDigitFormNum2(int num) { return CoinFormat::FirstDigit(num); }

void CoinsMAnager2::transferCoin() {
    const int v = world().prefs().GetInt(PrefKeys::kBest2);
    Amount2 = v;
    engine::Text* label = text.get();
    if (!label) return;
    // Zero and negative values (a death before any earning: -20) show without a sign.
    label->text = v >= 1 ? CoinFormat::Compact(v, true) : std::to_string(v);
}

void CoinsMAnager2::Update() {
    const int v = world().prefs().GetInt(PrefKeys::kCash);
    Amount2 = v;
    engine::Text* label = text.get();
    // Leaving the text untouched below 1 is what lets the result of transferCoin stay visible;
    // writing a 0 here would replace it on the next frame.
    if (!label || v < 1) return;
    label->text = CoinFormat::Compact(v);
}

}  // namespace game

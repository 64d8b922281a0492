#pragma once
// The demo store's confirmation: while a purchase waits for a store that leaves confirming to
// the game (the demo store of desktop builds), this panel shows what is being bought, at what
// price, and says in plain words that nothing is paid ("demo store: no real payment"). Its two
// buttons finish the purchase. With any other store (a phone's own sheet, the headless
// stand-in) the panel stays hidden.

#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace game {

class DemoStorePanel : public engine::Component {
    FB_COMPONENT(DemoStorePanel, engine::Component)
public:
    static constexpr const char* kNotice = "demo store: no real payment";

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> price;
    engine::Ref<engine::Text> notice;  // always says kNotice while the panel is up

    void Confirm();
    void Cancel();

    void Awake() override;
    void Update() override;

    static void describe(engine::TypeBuilder<DemoStorePanel>& t);

private:
    void finish(bool ok);
};

}  // namespace game

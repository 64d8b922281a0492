#pragma once
// The character shop. Seven characters (slots 1, 3 ... 8) are sold for coins from the spendable
// balance "Best". A slot's buy button sits under a lock overlay until the balance first reaches
// the slot's price; that unlock is stored and never withdrawn. Buying charges the price (only
// when the balance reaches it, and only once), stores the purchase and replaces the buy button
// and price tag by the owned mark. One equipped mark of YESS is shown: the remembered character
// (see Roster.h), which only an owned character can become.
//
// The overlays, buttons, marks and tags are brought to the stored state every frame.

#include <vector>

#include "platform/core/World.h"

namespace game {

class ShopNotice;

class Shop : public engine::Component {
    FB_COMPONENT(Shop, engine::Component)
public:
    // Says how many coins a refused purchase lacks (scene data; may be missing).
    engine::Ref<ShopNotice> notice;
    // Equipped marks, one per character look (look 0 is the starting fighter).
    std::vector<engine::Ref<engine::GameObject>> YESS;

    engine::Ref<engine::GameObject> Alock1, Alock3, Alock4, Alock5, Alock6, Alock7, Alock8;
    engine::Ref<engine::GameObject> select, select3, select4, select5, select6, select7, select8;
    engine::Ref<engine::GameObject> yes, yes3, yes4, yes5, yes6, yes7, yes8;
    engine::Ref<engine::GameObject> CoinAndNum, CoinAndNum3, CoinAndNum4, CoinAndNum5, CoinAndNum6, CoinAndNum7,
        CoinAndNum8;

    void Selected() { Buy(1); }
    void Selected3() { Buy(3); }
    void Selected4() { Buy(4); }
    void Selected5() { Buy(5); }
    void Selected6() { Buy(6); }
    void Selected7() { Buy(7); }
    void Selected8() { Buy(8); }

    // Shows the equipped mark `index` and remembers that character. An index outside YESS or a
    // character not bought is ignored.
    void ChangeYes(int index);

    // Buys a slot: nothing when it is already bought or the balance is below its price.
    void Buy(int slot);

    int selectedYes() const { return SelectedYES; }

    void Start() override;
    void Update() override;

    static void describe(engine::TypeBuilder<Shop>& t);

private:
    struct SlotObjects {
        engine::GameObject *lock, *button, *owned, *tag;
    };
    SlotObjects objectsOf(int slot) const;
    void showMark(int index);

    int SelectedYES = 0;
};

}  // namespace game

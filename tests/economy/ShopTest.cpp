/*
 * Checks the character shop, its selection stand and the level locks in scenes whose JSON is put
 * together in code. Preferences are the shared state: they hold both balances, the unlocks, the
 * purchases and the equipped look, and the shop and stand restore themselves from them. A balance
 * therefore has to be set before the scene is built, because the first frame already lifts locks
 * by it. From there a slot goes from unlocked to bought to equipped, and reloading the scene shows
 * which of these steps were stored.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "EconomyFixture.h"
#include "game/shop/CaracterSelection.h"
#include "game/menus/CaracterSelectionUI.h"
#include "game/shop/CharacterLock.h"
#include "game/shop/Roster.h"
#include "game/shop/Shop.h"
#include "game/base/PrefKeys.h"

using namespace game;
using game::testing::EconomyFixture;

namespace {

// There is no slot 2, and looks are numbered differently from slots: look 0 is the starter and has
// no slot, look 1 is slot 1 and look 2 is slot 3.
constexpr int kSlots[] = {1, 3, 4, 5, 6, 7, 8};

// A shop with every slot's lock, button, owned mark and tag, eight equipped marks and a
// selection stand of eight models.
std::string ShopScene() {
    std::ostringstream objects, shop, stand;
    shop << R"({"type": "Shop", "YESS": [)";
    stand << R"({"name": "Stand", "components": [{"type": "CaracterSelection", "Caracters": [)";
    // Each model stands at an x equal to its own look, so a test can tell from its position
    // whether it was moved.
    for (int look = 0; look < 8; ++look) {
        shop << (look ? ", " : "") << R"({"ref": "mark)" << look << "\"}";
        stand << (look ? ", " : "") << R"({"ref": "model)" << look << "\"}";
        objects << R"({"name": "Mark)" << look << R"(", "id": "mark)" << look << "\"},";
        objects << R"({"name": "Model)" << look << R"(", "id": "model)" << look << R"(", "position": [)" << look
                << ", 0, 0]},";
    }
    shop << "]";
    stand << R"(]}, {"type": "CaracterSelectionUI"}]})";
    for (int slot : kSlots) {
        // The fields of slot 1 carry no number, as in "select" beside "select3". The lock fields
        // are the exception and always have one, so "Alock1" is built from the slot itself.
        const std::string sfx = slot == 1 ? "" : std::to_string(slot);
        for (std::string part : {"Lock", "Buy", "Owned", "Tag"})
            objects << R"({"name": ")" << part << slot << R"(", "id": ")" << part << slot << R"(", "active": )"
                    << (part == "Owned" ? "false" : "true") << "},";
        shop << R"(, "Alock)" << slot << R"(": {"ref": "Lock)" << slot << R"("}, "select)" << sfx
             << R"(": {"ref": "Buy)" << slot << R"("}, "yes)" << sfx << R"(": {"ref": "Owned)" << slot
             << R"("}, "CoinAndNum)" << sfx << R"(": {"ref": "Tag)" << slot << "\"}";
    }
    std::ostringstream scene;
    // Every entry in `objects` ends with a comma, so the shop object can follow directly without a
    // separator.
    scene << "[" << objects.str() << R"({"name": "Shop", "components": [)" << shop.str() << "}]}, " << stand.str()
          << "]";
    return scene.str();
}

struct ShopScreen : EconomyFixture {
    Shop* shop = nullptr;
    CaracterSelection* stand = nullptr;
    void Build() {
        ASSERT_TRUE(LoadScene("ShopScene", ShopScene()));
        shop = Find("Shop")->GetComponent<Shop>();
        stand = Find("Stand")->GetComponent<CaracterSelection>();
        Step();
    }
    void Reload() {
        // Loads by name, so Build must have run first. The preferences stay while the objects are
        // replaced, which is why both pointers are fetched again.
        ASSERT_TRUE(world->LoadSceneNow("ShopScene"));
        shop = Find("Shop")->GetComponent<Shop>();
        stand = Find("Stand")->GetComponent<CaracterSelection>();
        Step();
    }
    std::vector<int> Unlocked() {
        // A lock object that is switched off counts as lifted. The result follows the order of
        // kSlots, so it can be compared with a plain list.
        std::vector<int> out;
        for (int slot : kSlots)
            if (!Active("Lock" + std::to_string(slot))) out.push_back(slot);
        return out;
    }
    int ShownMark() {
        // Counting as well as remembering makes the check fail when two marks show at once or none
        // does; with none the result is -1.
        int shown = -1, count = 0;
        for (int look = 0; look < 8; ++look)
            if (Active("Mark" + std::to_string(look))) shown = look, ++count;
        EXPECT_EQ(count, 1);
        return shown;
    }
};

struct CascadeCase {
    int balance;
    std::vector<int> unlocked;
};

class UnlockCascade : public ShopScreen, public ::testing::WithParamInterface<CascadeCase> {};

INSTANTIATE_TEST_SUITE_P(Balances, UnlockCascade,
                         ::testing::Values(CascadeCase{1199, {}}, CascadeCase{1200, {1}}, CascadeCase{3299, {1}},
                                           CascadeCase{3300, {1, 3}}, CascadeCase{29999, {1, 3, 4, 5, 6, 7}},
                                           CascadeCase{30000, {1, 3, 4, 5, 6, 7, 8}}),
                         [](const auto& info) { return "Best" + std::to_string(info.param.balance); });

TEST_P(UnlockCascade, LiftsTheLocksUpToTheFirstPriceNotReachedAndStoresThem) {
    // The whole balance is compared with each price in turn and unlocking costs nothing: 3300
    // lifts slots 1 and 3, though 1200 and 3300 together would be more.
    SetBalance(GetParam().balance);
    Build();
    EXPECT_EQ(Unlocked(), GetParam().unlocked);
    for (int slot : kSlots) {
        const bool lifted = std::find(GetParam().unlocked.begin(), GetParam().unlocked.end(), slot) !=
                            GetParam().unlocked.end();
        // A lifted lock stores its own slot number, so slot 3 is kept as 3, and a closed one reads
        // 0.
        EXPECT_EQ(Pref(PrefKeys::Alock(slot)), lifted ? slot : 0) << slot;
    }
}

TEST_F(ShopScreen, BuyingWithExactlyThePriceLeavesZeroAndKeepsEveryUnlock) {
    SetBalance(30000);
    Build();
    shop->Selected8();
    EXPECT_EQ(Pref("Best"), 0);
    EXPECT_EQ(Pref("Best2"), 0);
    EXPECT_EQ(Pref("Selected8"), 8);
    EXPECT_FALSE(Active("Buy8"));
    EXPECT_TRUE(Active("Owned8"));
    EXPECT_FALSE(Active("Tag8"));
    Step();
    EXPECT_EQ(Unlocked(), (std::vector<int>{1, 3, 4, 5, 6, 7, 8}));  // stored; the balance no longer reaches them
}

// An unlock earned earlier no longer buys at any balance, and a purchase is charged once.
TEST_F(ShopScreen, APurchaseBelowThePriceOrOfABoughtSlotChargesNothing) {
    SetBalance(1199);
    // Plays an unlock from an earlier visit: the lock is gone although 1199 is one coin short of
    // the price.
    SetPref("Alock1", 1);
    Build();
    EXPECT_EQ(Unlocked(), std::vector<int>{1});
    shop->Selected();
    EXPECT_EQ(Pref("Best"), 1199);
    EXPECT_EQ(Pref("Selected"), 0);
    EXPECT_TRUE(Active("Buy1"));

    SetBalance(5000);
    shop->Selected();
    shop->Selected();  // a second tap in the same frame
    Step();
    shop->Buy(1);
    // 5000 less 1200 is 3800, taken once despite two taps and a further Buy on the same slot.
    EXPECT_EQ(Pref("Best"), 3800);
    EXPECT_EQ(Pref("Best2"), 3800);
    shop->Buy(2);  // no slot 2
    shop->Buy(9);
    EXPECT_EQ(Pref("Best"), 3800);
}

TEST_F(ShopScreen, OnlyABoughtCharacterCanBeEquippedAndBadIndexesAreIgnored) {
    SetBalance(1200);
    Build();
    EXPECT_EQ(ShownMark(), 0);
    shop->ChangeYes(1);  // not bought yet
    shop->ChangeYes(-1);
    // Looks run from 0 to 7, so 8 is the first index past the end.
    shop->ChangeYes(8);
    EXPECT_EQ(ShownMark(), 0);
    EXPECT_EQ(Pref(Roster::kEquippedKey), 0);
    shop->Selected();
    shop->ChangeYes(1);
    EXPECT_EQ(ShownMark(), 1);
    EXPECT_EQ(Pref(Roster::kEquippedKey), 1);
    EXPECT_EQ(stand->selectedCaracter(), 1);  // the stand follows
}

TEST_F(ShopScreen, TheChosenCharacterIsThereAgainAfterAReload) {
    SetBalance(3300);
    Build();
    shop->Selected3();
    // Choosing on the stand also moves the shop's mark, since both work on the same equipped look.
    stand->ChangeCaracters(2);  // look 2 is slot 3
    EXPECT_EQ(ShownMark(), 2);
    Reload();
    EXPECT_EQ(shop->selectedYes(), 2);
    EXPECT_EQ(ShownMark(), 2);
    EXPECT_EQ(stand->selectedCaracter(), 2);
    EXPECT_TRUE(Active("Model2"));
    EXPECT_FALSE(Active("Model0"));
    EXPECT_TRUE(Active("Owned3"));  // purchases stay too

    // A stored choice that no longer names an owned character falls back to the starter.
    SetPref(Roster::kEquippedKey, 5);
    Reload();
    EXPECT_EQ(ShownMark(), 0);
    SetPref(Roster::kEquippedKey, 99);
    Reload();
    EXPECT_EQ(stand->selectedCaracter(), 0);
}

TEST_F(ShopScreen, TheStandPreviewsAnyCharacterButRemembersOnlyOwnedOnes) {
    // Built without a balance, so nothing but the starter is owned and the previews must leave the
    // stored look at 0.
    Build();
    auto* buttons = Find("Stand")->GetComponent<CaracterSelectionUI>();
    buttons->Changer(4);
    EXPECT_EQ(stand->selectedCaracter(), 4);
    EXPECT_TRUE(Active("Model4"));
    EXPECT_EQ(Find("Model4")->transform().position().x, 0.0f);  // took the place of the shown one
    EXPECT_EQ(Pref(Roster::kEquippedKey), 0);
    buttons->Changer(8);
    buttons->Changer(-3);
    EXPECT_EQ(stand->selectedCaracter(), 4);
    // Five steps back from look 4 pass 3, 2, 1 and 0 and then wrap to 7.
    stand->PreviousCaracter();
    stand->PreviousCaracter();
    stand->PreviousCaracter();
    stand->PreviousCaracter();
    stand->PreviousCaracter();
    EXPECT_EQ(stand->selectedCaracter(), 7);  // wraps
    // The buttons that reach other subsystems do nothing where those are missing.
    buttons->nextlvl();
    buttons->effect();
    // A frame is run so that a scene change requested by either button would show in the scene
    // name.
    Step();
    EXPECT_EQ(world->sceneName(), "ShopScene");
}

class LevelLocks : public EconomyFixture, public ::testing::WithParamInterface<std::pair<int, int>> {};

INSTANTIATE_TEST_SUITE_P(Levels, LevelLocks,
                         ::testing::Values(std::pair{0, 0}, std::pair{1, 0}, std::pair{2, 1}, std::pair{4, 3},
                                           std::pair{7, 6}, std::pair{8, 7}, std::pair{12, 7}),
                         [](const auto& info) { return "Num" + std::to_string(info.param.first); });

// Lock n opens once the level reaches n, so level 4 lifts L2, L3 and L4. Level 12 still lifts
// seven, as the locks end at L8.
TEST_P(LevelLocks, LiftWithTheLevelAndStayLiftedWhenItDrops) {
    const auto [num, lifted] = GetParam();
    std::ostringstream objects, lock;
    objects << "[";
    lock << R"({"type": "CharacterLock")";
    for (int n = 2; n <= 8; ++n) {
        objects << R"({"name": "L)" << n << R"(", "id": "l)" << n << "\"},";
        lock << R"(, "Alock)" << n << R"(": {"ref": "l)" << n << "\"}";
    }
    objects << R"({"name": "Locks", "components": [)" << lock.str() << "}]}]";
    ASSERT_TRUE(LoadScene("Locks", objects.str()));
    SetPref("Num", num);
    Step();
    // The level falls back to 1, which by itself would open nothing, so the locks found open
    // afterwards were kept from the first frame.
    SetPref("Num", 1);
    Step();
    for (int n = 2; n <= 8; ++n) EXPECT_EQ(Active(std::string("L").append(std::to_string(n))), n - 1 > lifted) << n;
}

}  // namespace

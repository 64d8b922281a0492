/*
 * Carries out the menu buttons by passing each press on to the part of the game that owns the
 * work: UIManager for screens, Shop for characters, CoinPacks and Wallet for coins, and the app
 * service for links and quitting. Each target is looked up when the button is pressed, and for
 * most actions a missing one means nothing happens. Closing the shop, features or character screen
 * also redraws the coin total.
 */
#include "game/menus/MainMenu.h"

#include "game/ads/AdsDuration.h"
#include "game/shop/CoinPacks.h"
#include "game/shop/Shop.h"
#include "game/base/Wallet.h"
#include "game/ui/UIManager.h"
#include "platform/core/Log.h"
#include "platform/services/Services.h"

namespace game {

FB_REGISTER_COMPONENT(MainMenu)

namespace {
// Screens are found by these texts, so they must match the names given to UIManager's screens.
constexpr const char* kFirstScreen = "FarstScren";
constexpr const char* kHud = "HUD";
constexpr const char* kShop = "Shop";
constexpr const char* kFeatures = "ShopCaractersFeatures";
constexpr const char* kSettings = "SETTINGS";
constexpr int kBonus = 500;
}  // namespace

void MainMenu::describe(engine::TypeBuilder<MainMenu>& t) {
    t.field("Vortane", &MainMenu::Vortane)
        .field("SelectCharacter", &MainMenu::SelectCharacter)
        .op("vortane", &MainMenu::vortane)
        .op("Add500", &MainMenu::Add500)
        .op("Add2500", &MainMenu::Add2500)
        .op("Add5500", &MainMenu::Add5500)
        .op("Add6600", &MainMenu::Add6600)
        .op("Add11000", &MainMenu::Add11000)
        .op("Add30000", &MainMenu::Add30000)
        .op("Add250000", &MainMenu::Add250000)
        .op("ChangeYes", &MainMenu::ChangeYes)
        .op("select", &MainMenu::select)
        .op("OPENFeatures", &MainMenu::OPENFeatures)
        .op("CLOSFeatures", &MainMenu::CLOSFeatures)
        .op("OPENSacado", &MainMenu::OPENSacado)
        .op("CLOSSacado", &MainMenu::CLOSSacado)
        .op("CLOSSacado2", &MainMenu::CLOSSacado2)
        .op("OPENSHOP", &MainMenu::OPENSHOP)
        .op("CLOSSHOP", &MainMenu::CLOSSHOP)
        .op("CLOSSHOP2", &MainMenu::CLOSSHOP2)
        .op("OPENESETTINGS", &MainMenu::OPENESETTINGS)
        .op("CLOSSETTINGS", &MainMenu::CLOSSETTINGS)
        .op("CLOSSETTINGS2", &MainMenu::CLOSSETTINGS2)
        .op("MoreGame", &MainMenu::MoreGame)
        .op("Review", &MainMenu::Review)
        .op("PrivacyPolicy", &MainMenu::PrivacyPolicy)
        .op("Quit", &MainMenu::Quit)
        .op("REWORED", &MainMenu::REWORED)
        .op("Admob", &MainMenu::Admob);
}

// May stay empty when the object has no audio source, which is why vortane tests it.
void MainMenu::Awake() { source_ = GetComponent<engine::AudioSource>(); }

// Null when the scene has no manager, so callers test the result.
UIManager* MainMenu::screens() const { return FindObjectOfType<UIManager>(); }

void MainMenu::refreshCoins() { Wallet::RefreshTotalLabel(world()); }

void MainMenu::vortane() {
    if (engine::AudioSource* s = source_.get(); s && Vortane) s->PlayOneShot(Vortane);
}

// Credits the wallet directly, then redraws the total. The pack buttons go through CoinPacks::Buy
// instead.
void MainMenu::Add500() {
    Wallet::Add(world(), kBonus);
    refreshCoins();
}

// The amount itself selects the pack: Add2500 passes 2500.
void MainMenu::buyPack(int amount) { CoinPacks::Buy(world(), amount); }

void MainMenu::ChangeYes(int x) {
    if (Shop* shop = FindObjectOfType<Shop>()) shop->ChangeYes(x);
}

void MainMenu::select() {
    if (Shop* shop = FindObjectOfType<Shop>()) shop->Selected();
}

void MainMenu::OPENFeatures() {
    if (UIManager* ui = screens()) {
        ui->DisableAllScreens();
        ui->ShowMenu(kFeatures);
    }
}

// The coin total is redrawn even if no screen manager was found.
void MainMenu::CLOSFeatures() {
    if (UIManager* ui = screens()) {
        ui->DisableAllScreens();
        ui->ShowMenu(kFirstScreen);
    }
    refreshCoins();
}

void MainMenu::OPENSacado() {
    if (engine::GameObject* panel = SelectCharacter.get()) panel->SetActive(true);
}

// Goes back to the first screen through the manager and does not touch the SelectCharacter panel
// itself. CLOSSacado2 does the reverse: it hides that panel and changes no screen.
void MainMenu::CLOSSacado() {
    if (UIManager* ui = screens()) {
        ui->DisableAllScreens();
        ui->ShowMenu(kFirstScreen);
    }
    refreshCoins();
}

void MainMenu::CLOSSacado2() {
    if (engine::GameObject* panel = SelectCharacter.get()) panel->SetActive(false);
}

void MainMenu::OPENSHOP() {
    if (UIManager* ui = screens()) ui->ShowMenu(kShop);
}

// Nothing records where the shop was opened from, so the button chooses the way back: this one
// returns to the HUD, CLOSSHOP2 to the first screen.
void MainMenu::CLOSSHOP() {
    if (UIManager* ui = screens()) {
        ui->CloseMenu(kShop);
        ui->ShowMenu(kHud);
    }
    refreshCoins();
}

void MainMenu::CLOSSHOP2() {
    if (UIManager* ui = screens()) {
        ui->CloseMenu(kShop);
        ui->ShowMenu(kFirstScreen);
    }
    refreshCoins();
}

void MainMenu::OPENESETTINGS() {
    if (UIManager* ui = screens()) ui->ShowMenu(kSettings);
}

// Pairs with CLOSSETTINGS2 as the two shop closers do, HUD here and first screen there, but
// without redrawing the coins.
void MainMenu::CLOSSETTINGS() {
    if (UIManager* ui = screens()) {
        ui->CloseMenu(kSettings);
        ui->ShowMenu(kHud);
    }
}

void MainMenu::CLOSSETTINGS2() {
    if (UIManager* ui = screens()) {
        ui->CloseMenu(kSettings);
        ui->ShowMenu(kFirstScreen);
    }
}

void MainMenu::openLink(const char* name) {
    engine::AppControl& app = engine::Services::Of(world()).app();
    const std::string url = app.LinkUrl(name);
    // The store pages and the policy are web pages; a mailto: or any other address configured
    // under these names is not what the button promises.
    if (!url.empty() && url.rfind("https://", 0) != 0) {
        engine::LogWarning("menu", std::string("the link '") + name + "' is not an https: address and is not opened");
        return;
    }
    app.OpenLink(name);
}

void MainMenu::Quit() { engine::Services::Of(world()).app().Quit(); }

void MainMenu::Admob() {
    // Does nothing when no ad rotation exists.
    if (AdsDuration* rotation = AdsDuration::Instance.get()) rotation->Admobads();
}

}  // namespace game

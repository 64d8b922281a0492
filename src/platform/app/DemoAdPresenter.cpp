/*
 * Draws the demo ads under one canvas root, made on first use, which holds the full-screen page
 * and at most one banner band per screen edge. The AdScreen drives it through the Presenter calls:
 * Opened builds the page, Tick refreshes the countdown and the close button, Closed removes the
 * page and BannersChanged rebuilds the bands. Presses travel the other way: buttons and keys end
 * in the screen's Click, Close or ClickBanner, and the page goes only when Closed or another
 * Opened arrives. Tick does nothing useful before Opened, which makes the text and button it
 * updates.
 */
#include "platform/app/DemoAdPresenter.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/data/Resources.h"
#include "platform/input/Input.h"
#include "platform/services/AdNetworks.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModalKeys.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {
namespace {

// What each demo network advertises: made-up games, so that the four look different.
const char* const kHeadlines[] = {"", "Snowball Rally", "Penguin Tower Defence", "Glacier Golf", "Frost Kart 2",
                                  "Icicle Puzzle Quest"};
// Both tables are read with the same index, so they must keep the same order and length. Entry 0
// is the blank one for network numbers outside 1 to 5; another network also needs the range checks
// in Opened and BannersChanged widened.
const char* const kTaglines[] = {"", "Race downhill on a snowball. Free to play!", "Stack, defend, slide.",
                                 "Eighteen holes of pure ice.", "Drift through the blizzard.",
                                 "Match three before it melts."};

// The cast relies on UseTransformType returning the transform type it was asked for.
RectTransform* rectOf(GameObject* go) {
    return static_cast<RectTransform*>(go->UseTransformType(RectTransform::StaticType()));
}

// Parent must not be null. Where the two anchors differ on an axis the element stretches with its
// parent and size is added to that stretch: anchors 0 to 1 with size 0 fill the parent exactly.
GameObject* element(World& world, const std::string& name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax,
                    Vector2 pivot, Vector2 position, Vector2 size) {
    GameObject* go = world.CreateGameObject(name, &parent->transform());
    rectOf(go)->Set(anchorMin, anchorMax, pivot, position, size);
    return go;
}

// Returns the image so that a caller can turn off raycastTarget where a touch has to reach a
// button underneath.
Image* fill(GameObject* go, Color color, SpriteShape shape = SpriteShape::Rect, float radius = 0) {
    Image* img = go->AddComponent<Image>();
    img->color = color;
    img->shape = shape;
    img->cornerRadius = radius;
    return img;
}

// Position is measured from the parent's centre. The text takes no touches, so a press on it goes
// to the button it labels.
Text* label(World& world, GameObject* parent, const std::string& name, const std::string& text, float size,
            FontStyle style, Vector2 position, Vector2 box, Color color = Color::white()) {
    GameObject* go = element(world, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, box);
    Text* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->font = style;
    t->alignH = TextAlignH::Center;
    t->alignV = TextAlignV::Middle;
    t->color = color;
    t->raycastTarget = false;
    return t;
}

std::string nameOf(int network) { return "Demo Network " + std::to_string(network); }

// The game's own interface sounds, when this build has them.
void play(GameObject* root, const char* sound) {
    // Silent when there is no root yet, as in a Closed without an earlier Opened or banner, or
    // when the clip is absent.
    AudioSource* source = root ? root->GetComponent<AudioSource>() : nullptr;
    if (source && Resources::Exists<AudioClip>(sound)) source->PlayOneShot(Resources::Load<AudioClip>(sound));
}

// The demo network draws with this module's UI; the services find it here.
[[maybe_unused]] const bool registered = (AdNetworks::SetDemoPresenterFactory([](World& world, AdScreen& screen) {
    // Runs later, when a presenter is wanted. Only the registering call happens during static
    // initialisation; the comma and true merely give the constant a value.
    return std::unique_ptr<AdScreen::Presenter>(std::make_unique<DemoAdPresenter>(world, screen));
}), true);

}  // namespace

// Both are kept as references and must outlive the presenter.
DemoAdPresenter::DemoAdPresenter(World& world, AdScreen& screen) : world_(world), screen_(screen) {}

DemoAdPresenter::~DemoAdPresenter() = default;

// Returns the living root or builds a new one. The sound source sits here and not on the page, so
// the closing click can still sound while the page is destroyed.
GameObject* DemoAdPresenter::ensureRoot() {
    if (GameObject* r = root_.get()) return r;
    GameObject* go = world_.CreateGameObject("DemoAds");
    rectOf(go);
    Canvas* canvas = go->AddComponent<Canvas>();
    canvas->sortOrder = kSortOrder;
    // Fitted so that a banner is AdScreen::kBannerUnits high on every screen, as the bands that
    // the game's layouts keep free are (AdScreen::BannerHeightPixels).
    canvas->referenceResolution = AdScreen::kBannerLayout;
    canvas->expandToFit = true;
    go->AddComponent<AudioSource>();
    // Keeps the ads on screen across scene loads.
    world_.DontDestroyOnLoad(go);
    root_.reset(go);
    return go;
}

// Turns a key press into a click on the close button, so keys obey the same interactable flag as
// touches. Tick calls it last, once that flag is right for the frame.
void DemoAdPresenter::closeByKeys() {
    auto* input = world_.GetSubsystem<Input>();
    Button* b = close_.get();
    if (!input || !b || !b->interactable) return;
    // The press that asked for the ad (WATCH on the reward screen) must not also skip the video
    // it opened: it is seen here in the frame it was made (a panel answered it) and once more at
    // the start of the next, before the input takes in that frame's keys.
    if (ModalKeys::FrameConsumed(world_) || world_.time.frameCount <= openedFrame_ + 1) return;
    // An ad opened in frame 100 ignores keys in frames 100 and 101 and takes them from 102 on.
    for (KeyCode k : {KeyCode::Return, KeyCode::Space, KeyCode::Escape, KeyCode::JoystickA, KeyCode::JoystickB})
        if (input->GetKeyDown(k)) {
            ModalKeys::ConsumeFrame(world_);  // the panel under the ad does not take this press
            b->Click();
            // One close is enough when two keys go down together, and the click may already have
            // led to the page's removal.
            return;
        }
}

void DemoAdPresenter::Opened(const AdScreen::OpenAd& ad) {
    // Only one page exists at a time; a second Opened without a Closed replaces the first.
    if (GameObject* old = interstitial_.get()) world_.Destroy(old);
    GameObject* root = ensureRoot();
    // Network 3 gives index 3; network 7 gives 0, shown as "Demo Network 0" with a blank headline
    // and tagline.
    const int n = (ad.network >= 1 && ad.network <= 5) ? ad.network : 0;

    GameObject* page = element(world_, "Interstitial", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    fill(page, Color(0.04f, 0.05f, 0.09f, 0.94f));  // takes every touch meant for the game
    interstitial_.reset(page);

    Color accent = ad.accent;
    rewardedVideo_ = ad.rewardedVideo;
    // Must be set before the Tick below, whose key check compares against it.
    openedFrame_ = world_.time.frameCount;
    GameObject* card = element(world_, "Card", page, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10}, {760, 470});
    fill(card, accent, SpriteShape::RoundedRect, 28);
    Button* open = card->AddComponent<Button>();
    // The whole card is the ad's click area, which is why the band and the install box on it let
    // touches through.
    open->onClick.Subscribe([this] { screen_.Click(); });

    GameObject* band = element(world_, "Band", card, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 78});
    fill(band, Color(0, 0, 0, 0.28f), SpriteShape::RoundedRect, 28)->raycastTarget = false;
    label(world_, band, "Network", nameOf(n), 34, FontStyle::Bold, {0, 0}, {700, 70});
    label(world_, card, "Headline", kHeadlines[n], 52, FontStyle::Bold, {0, 70}, {720, 80});
    label(world_, card, "Tagline", kTaglines[n], 28, FontStyle::Regular, {0, 10}, {720, 50});
    GameObject* cta = element(world_, "Install", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -80}, {300, 70});
    fill(cta, Color::white(), SpriteShape::RoundedRect, 35)->raycastTarget = false;
    label(world_, cta, "Label", "PLAY FREE", 30, FontStyle::Bold, {0, 0}, {280, 60}, accent);
    std::string small = std::string(ad.rewardedVideo ? "Test video - " : "Test ad - ") + (ad.consent == AdConsent::Personalised ? "personalised" : "not personalised") +
                        " - unit " + ad.unit;
    label(world_, card, "Fine", small, 20, FontStyle::Regular, {0, -190}, {720, 36}, Color(1, 1, 1, 0.8f));

    GameObject* top = element(world_, "TopBar", page, {1, 1}, {1, 1}, {1, 1}, {-24, -20},
                              {ad.rewardedVideo ? 380.0f : 220.0f, 64});
    Image* closeBack = fill(top, Color(1, 1, 1, 0.16f), SpriteShape::RoundedRect, 32);
    Button* close = top->AddComponent<Button>();
    close->targetGraphic.reset(closeBack);
    close->interactable = ad.rewardedVideo;  // a video the player chose may be left at any time
    close->onClick.Subscribe([this] { screen_.Close(); });
    close_.reset(close);
    countdown_.reset(label(world_, top, "Countdown", "", ad.rewardedVideo ? 24.0f : 28.0f, FontStyle::Bold, {0, 0},
                           {ad.rewardedVideo ? 370.0f : 210.0f, 60}));

    play(root, "MenuSound");
    // Fills the empty countdown text at once instead of leaving it blank until the next regular
    // Tick.
    Tick(&ad, screen_.countdownLeft());
}

void DemoAdPresenter::Closed() {
    play(root_.get(), "ButtonClick");
    if (GameObject* page = interstitial_.get()) {
        // Hidden first, so the page is gone from view whenever the destruction itself takes
        // effect.
        page->SetActive(false);
        world_.Destroy(page);
    }
    interstitial_.reset();
}

// A null open means no ad is showing. The wording follows rewardedVideo_, stored by Opened.
void DemoAdPresenter::Tick(const AdScreen::OpenAd* open, double countdownLeft) {
    if (!open) return;
    Text* t = countdown_.get();
    Button* b = close_.get();
    if (!t || !b) return;
    // Rounded up, so 4.2 seconds left reads 5 and the last fraction reads 1, never 0, while the
    // wait still runs.
    const std::string left = std::to_string(static_cast<int>(std::ceil(countdownLeft)));
    if (rewardedVideo_) {
        t->text = countdownLeft > 0 ? "SKIP  (reward in " + left + ")" : "X  CLOSE  (reward earned)";
        // A rewarded video can be left during the countdown; the text tells the player whether the
        // reward is earned yet.
        b->interactable = true;
    } else if (countdownLeft > 0) {
        t->text = "Close in " + left;
        // This also blocks the keys, since closeByKeys checks the same flag.
        b->interactable = false;
    } else {
        t->text = "X  CLOSE";
        b->interactable = true;
    }
    closeByKeys();
}

// Takes the full list of visible banners, not a change to it: both bands are torn down and
// rebuilt, and a position missing from the list ends up empty.
void DemoAdPresenter::BannersChanged(const std::vector<const AdScreen::Banner*>& visible) {
    const AdScreen::Banner* bottom = nullptr;
    const AdScreen::Banner* top = nullptr;
    // Everything that is not TopCenter goes to the bottom edge. If several share an edge, the last
    // in the list wins.
    for (const AdScreen::Banner* b : visible) (b->position == BannerPosition::TopCenter ? top : bottom) = b;
    for (auto [banner, slot, isTop] : {std::tuple{bottom, &bottomBanner_, false}, std::tuple{top, &topBanner_, true}}) {
        if (GameObject* old = slot->get()) {
            old->SetActive(false);
            world_.Destroy(old);
        }
        slot->reset();
        // Checked before ensureRoot, so a call with nothing to show creates no canvas.
        if (!banner) continue;
        GameObject* root = ensureRoot();
        const float height = AdScreen::kBannerUnits;
        // The edge serves as anchor and pivot alike, so the band hangs down from the top (1) or
        // stands up from the bottom (0).
        const float edge = isTop ? 1.0f : 0.0f;
        // The band, the whole width (nothing of its own: beside a standard banner the game shows
        // and takes touches, as the touch controls that stand there expect).
        GameObject* band = element(world_, isTop ? "TopBanner" : "BottomBanner", root, {0, edge}, {1, edge},
                                   {0.5f, edge}, {0, 0}, {0, height});
        // A smart banner stretches over the band's whole width; other sizes get a strip 728 units
        // wide in the middle.
        const bool smart = banner->size == BannerSize::Smart;
        GameObject* strip = element(world_, "Ad", band, {smart ? 0.0f : 0.5f, 0}, {smart ? 1.0f : 0.5f, 1}, {0.5f, 0.5f},
                                    {0, 0}, {smart ? 0.0f : 728.0f, 0});
        fill(strip, banner->accent);
        Button* tap = strip->AddComponent<Button>();
        // Network and unit are copied because the handler outlives this call, and the banner
        // pointer need not.
        tap->onClick.Subscribe([this, network = banner->network, unit = banner->unit] {
            screen_.ClickBanner(network, unit);
        });
        const int n = (banner->network >= 1 && banner->network <= 5) ? banner->network : 0;
        label(world_, strip, "Label", nameOf(n) + "  |  " + kHeadlines[n] + "  |  test banner", 26, FontStyle::Bold,
              {0, 0}, {720, 60});
        slot->reset(band);
    }
}

}  // namespace engine

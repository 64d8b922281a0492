/*
 * Shows and hides the root objects of screens found by name, then has the fader reveal the view. A
 * show clears the other screens unless told not to, activates the entries whose name matches, and
 * sets the touch controls by calling show or close again with the controls' own name. Awake, show
 * and close all go through the hidden_ flag, so the initial hiding happens once, whichever of them
 * comes first.
 */
#include "game/ui/UIManager.h"

#include "game/input/InputManager.h"
#include "platform/core/Log.h"

namespace game {

FB_REGISTER_RECORD(UI_Screen)
FB_REGISTER_COMPONENT(UIManager)

void UI_Screen::describe(engine::TypeBuilder<UI_Screen>& t) {
    t.field("UI_Name", &UI_Screen::UI_Name)
        .field("UI_Gameobject", &UI_Screen::UI_Gameobject)
        .field("showTouchControls", &UI_Screen::showTouchControls);
}

namespace {
constexpr float kShowFadeDuration = 0.5f;
// The fader covers the view at once, holds it for this 0.3 s and clears it over the next 0.5 s, so
// the screen is fully visible about 0.8 s after the show.
constexpr float kShowFadeDelay = 0.3f;
}  // namespace

void UIManager::describe(engine::TypeBuilder<UIManager>& t) {
    // ShowMenu is overloaded, so the typed pointer picks the one-argument form to register.
    void (UIManager::*show)(const std::string&) = &UIManager::ShowMenu;
    t.field("UI_fader", &UIManager::UI_fader)
        .field("UIMenus", &UIManager::UIMenus)
        .op("ShowMenu", show)
        .op("CloseMenu", &UIManager::CloseMenu)
        .op("DisableAllScreens", &UIManager::DisableAllScreens);
}

void UIManager::Awake() { hideAtCreation(); }

void UIManager::hideAtCreation() {
    if (hidden_) return;
    hidden_ = true;
    DisableAllScreens();
}

// The loops work on copies of the list: activation callbacks may show or close screens themselves.

void UIManager::ShowMenu(const std::string& name, bool disableAllScreens) {
    // The first show hides everything even when disableAllScreens is false; later shows do so only
    // on request.
    if (!hidden_)
        hideAtCreation();
    else if (disableAllScreens)
        DisableAllScreens();
    const std::vector<UI_Screen> menus = UIMenus;
    for (const UI_Screen& screen : menus) {
        if (screen.UI_Name != name) continue;
        if (engine::GameObject* go = screen.UI_Gameobject.get()) {
            go->SetActive(true);
            SetTouchScreenControls(screen);
        } else {
            engine::Log("no menu found with name: " + name);
        }
    }
    if (UIFader* fader = UI_fader.get()) {
        fader->gameObject().SetActive(true);
        fader->Fade(FADE::FadeIn, kShowFadeDuration, kShowFadeDelay);
    }
}

void UIManager::CloseMenu(const std::string& name) {
    hideAtCreation();
    const std::vector<UI_Screen> menus = UIMenus;
    for (const UI_Screen& screen : menus)
        if (screen.UI_Name == name)
            if (engine::GameObject* go = screen.UI_Gameobject.get()) go->SetActive(false);
}

bool UIManager::HasScreen(const std::string& name) const {
    // An entry with the right name but no object is passed over, so a later duplicate can still
    // match.
    for (const UI_Screen& screen : UIMenus)
        if (screen.UI_Name == name && screen.UI_Gameobject) return true;
    return false;
}

void UIManager::DisableAllScreens() {
    hidden_ = true;
    const std::vector<UI_Screen> menus = UIMenus;
    for (const UI_Screen& screen : menus) {
        if (engine::GameObject* go = screen.UI_Gameobject.get())
            go->SetActive(false);
        else
            engine::Log("Null ref found in UI with name: " + screen.UI_Name);
    }
}

void UIManager::SetTouchScreenControls(const UI_Screen& UI) {
    // Ends the recursion: showing the controls below comes back here with the controls' own
    // screen.
    if (UI.UI_Name == kTouchControls) return;
    InputManager* input = FindObjectOfType<InputManager>();
    if (!input || input->inputType != INPUTTYPE::TOUCHSCREEN) return;
    // The false keeps the screen that was just activated from being hidden again.
    if (UI.showTouchControls)
        ShowMenu(kTouchControls, false);
    else
        CloseMenu(kTouchControls);
}

}  // namespace game

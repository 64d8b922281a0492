// Buttons, toggles and sliders calling the game's operations by name, as scene files bind them.

#include <filesystem>
#include <fstream>

#include "UiTestSupport.h"
#include "platform/core/Log.h"
#include "platform/data/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

using namespace uitest;
namespace fs = std::filesystem;

namespace {

// A second component with some of the same operation names, to tell targets apart.
class OtherProbe : public OpProbe {
    FB_COMPONENT(OtherProbe, OpProbe)
};
// Registered because the scenes create it from its "type" string, and calls pick it by name
// through "component" and "objectComponent".
FB_REGISTER_COMPONENT(OtherProbe)

using Calls = std::vector<std::string>;

// Tests load a scene with one element, touch it at At(), then compare the probe's recorded calls
// with the lines in log.
struct Binding : UiTest {
    LogCapture log;
    fs::path file = fs::path(FB_TEST_BINARY_DIR) / ("ui-binding-" + std::to_string(::getpid()) + ".json");
    // Builds a scene from JSON text (objects list only); the load's faults go to `faults`, or
    // there must be none.
    void Load(const std::string& objects, std::vector<std::string>* faults = nullptr) {
        std::ofstream(file) << "{\"objects\": " << objects << "}";
        LoadReport report;
        LoadSceneFile(world, file.string(), &report);
        // The scene is fully loaded by now, so the file can go before the assertion below has a
        // chance to return early. Its path lives on in the fault texts.
        fs::remove(file);
        if (faults)
            *faults = report.errors;
        else
            ASSERT_TRUE(report.ok()) << report.errors[0];
        // Drops what loading logged, so that the tests can count the lines their own taps and
        // value changes cause.
        log.Clear();
        Frame();
    }
    // OtherProbe is an OpProbe too, so this relies on Scene() listing the plain OpProbe first. The
    // lookup is repeated at each use and needs an object named Game.
    OpProbe& Probe() { return *world.Find("Game")->GetComponent<OpProbe>(); }
    Vector2 At(const char* path) { return Centre(world.Find(path)); }
};

// A canvas with one element under it; `element` is the element's components list.
std::string Scene(const std::string& element) {
    // The element text follows a comma, so it must hold at least one component or the JSON breaks.
    // Image stands before it to give a Button its graphic and the touch something to hit. Menu
    // carries no probe, which makes it a plain object argument and a faulty one where an
    // OtherProbe is asked for.
    return R"([
      {"name": "Game", "id": "game", "components": [{"type": "OpProbe"}, {"type": "OtherProbe"}]},
      {"name": "Menu", "id": "menu"},
      {"name": "UI", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "E", "id": "e", "components": [
           {"type": "RectTransform", "sizeDelta": [300, 80]}, {"type": "Image"}, )" + element + R"(]}]}])";
}

}  // namespace

TEST_F(Binding, AButtonCallsItsOperationsByNameWithTheirArguments) {
    Load(Scene(R"({"type": "Button", "onClick": [
        {"target": {"ref": "game"}, "op": "Ping"},
        {"target": {"ref": "game"}, "op": "SetCount", "intArgument": 3},
        {"target": {"ref": "game"}, "op": "SetRatio", "floatArgument": 2.5},
        {"target": {"ref": "game"}, "op": "SetFlag", "boolArgument": true},
        {"target": {"ref": "game"}, "op": "Say", "stringArgument": "HUD"},
        {"target": {"ref": "game"}, "op": "Take", "objectArgument": {"ref": "menu"}},
        {"target": {"ref": "game"}, "op": "Take", "objectArgument": {"ref": "game"}, "objectComponent": "OtherProbe"},
        {"target": {"ref": "game"}, "op": "Say"}]})"));
    Tap(At("UI/E"));
    // The calls run in file order. With no component named they land on the first probe, although
    // OtherProbe has the same operations. objectComponent turns the object argument into that
    // object's component, and a missing stringArgument arrives as an empty string.
    EXPECT_EQ(Probe().calls, (Calls{"Ping", "SetCount 3", "SetRatio 2.500000", "SetFlag true", "Say HUD", "Take Menu",
                                    "Take OtherProbe@Game", "Say "}));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Binding, TheComponentNameChoosesAmongComponentsWithTheSameOperation) {
    Load(Scene(R"({"type": "Button", "onClick": [
        {"target": {"ref": "game"}, "component": "OtherProbe", "op": "Ping"},
        {"target": {"ref": "game"}, "component": "OpProbe", "op": "Say", "stringArgument": "base or derived"}]})"));
    Tap(At("UI/E"));
    auto* other = world.Find("Game")->GetComponent<OtherProbe>();
    // "OpProbe" accepts the first component that is one: the OpProbe itself.
    EXPECT_EQ(Probe().calls, (Calls{"Say base or derived"}));
    EXPECT_EQ(other->calls, (Calls{"Ping"}));
}

TEST_F(Binding, BrokenCallsAreReportedAtLoadAndLoggedWhenCalledAndTheOthersStillRun) {
    std::vector<std::string> faults;
    Load(Scene(R"({"type": "Button", "onClick": [
        {"target": {"ref": "game"}, "op": "NoSuchThing"},
        {"op": "Ping"},
        {"target": {"ref": "game"}, "component": "Nonexistent", "op": "Ping"},
        {"target": {"ref": "game"}, "op": "Ping"},
        {"target": {"ref": "game"}, "op": "Say", "intArgument": 2},
        {"target": {"ref": "game"}, "op": "Take", "objectArgument": {"ref": "menu"}, "objectComponent": "OtherProbe"}]})"),
         &faults);
    // At load: the file, the element, the component and the field of each.
    const std::string where = file.string() + ": object 'UI/E', component Button, onClick";
    // Six calls give five faults because [3] is valid, so the reported indexes jump from [2] to
    // [4].
    ASSERT_EQ(faults.size(), 5u);
    EXPECT_EQ(faults[0], where + "[0].op: no operation 'NoSuchThing' on 'Game'");
    EXPECT_EQ(faults[1], where + "[1].target: the call of 'Ping' has no target object");
    EXPECT_EQ(faults[2], where + "[2].component: no component type 'Nonexistent' for the call of 'Ping'");
    EXPECT_EQ(faults[3], where + "[4].intArgument: 'Say' takes string, not this int argument");
    EXPECT_EQ(faults[4], where + "[5].objectComponent: 'Menu' has no OtherProbe");

    // When clicked, what can run runs.
    Tap(At("UI/E"));
    // Calls [3], [4] and [5] still run. Say ignores the int it was given and gets an empty string,
    // and Take gets null in place of the component that Menu lacks.
    EXPECT_EQ(Probe().calls, (Calls{"Ping", "Say ", "Take null"}));
    std::vector<std::string> lines = log.Lines();
    // One line fewer than at load: the mismatched argument of [4] is reported by the loader but
    // not logged on the click. The lines come from [0], [1], [2] and [5].
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("'UI/E' Button: no operation 'NoSuchThing' on 'Game'"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("has no target object"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("no component type 'Nonexistent'"), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find("the argument of 'Take' has no OtherProbe"), std::string::npos) << lines[3];
}

TEST_F(Binding, CodeListenersRunAfterTheSceneCalls) {
    Load(Scene(R"({"type": "Button", "onClick": [{"target": {"ref": "game"}, "op": "Ping"}]})"));
    auto* button = world.Find("UI/E")->GetComponent<Button>();
    std::vector<std::string> order;
    button->onClick.Subscribe([&] { order.push_back("code, after " + std::to_string(Probe().count) + " ping"); });
    Tap(At("UI/E"));
    // Had the listener run first, it would have seen a count of 0.
    EXPECT_EQ(order, (Calls{"code, after 1 ping"}));
}

TEST_F(Binding, ButtonsThatAreNotInteractableDoNothingAndShowIt) {
    Load(Scene(R"({"type": "Button", "onClick": [{"target": {"ref": "game"}, "op": "Ping"}]})"));
    GameObject* e = world.Find("UI/E");
    auto* button = e->GetComponent<Button>();
    auto* image = e->GetComponent<Image>();
    EXPECT_EQ(button->targetGraphic.get(), image);  // taken from its own object

    // Pressed while held, normal again after.
    Down(At("UI/E"));
    EXPECT_EQ(image->tint(), button->pressedColor);
    Up(At("UI/E"));
    EXPECT_EQ(image->tint(), button->normalColor);
    EXPECT_EQ(Probe().count, 1);

    button->interactable = false;
    Tap(At("UI/E"));
    EXPECT_EQ(image->tint(), button->disabledColor);
    // Switched back on so that the group alone is what blocks the button in the next step.
    button->interactable = true;

    // A CanvasGroup above that is not interactable switches it off as well.
    auto* group = world.Find("UI")->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap(At("UI/E"));
    EXPECT_EQ(image->tint(), button->disabledColor);
    button->Click();  // code goes through the same gate
    // Still the 1 from the first press: this covers the tap on the disabled button, the tap under
    // the disabled group and the direct Click().
    EXPECT_EQ(Probe().count, 1);
    group->interactable = true;
    Tap(At("UI/E"));
    EXPECT_EQ(Probe().count, 2);
}

TEST_F(Binding, AButtonDisabledWhilePressedForgetsThePress) {
    Load(Scene(R"({"type": "Button"})"));
    GameObject* e = world.Find("UI/E");
    auto* button = e->GetComponent<Button>();
    Vector2 p = At("UI/E");
    Down(p);
    EXPECT_TRUE(button->isPressed());
    // The release comes while the object is inactive, so the button cannot count on hearing it and
    // has to drop the pressed state by itself. Otherwise it would come back looking held.
    e->SetActive(false);
    Up(p);
    e->SetActive(true);
    Frame();
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(e->GetComponent<Image>()->tint(), button->normalColor);
}

TEST_F(Binding, AToggleFlipsAndPassesItsState) {
    Load(Scene(R"({"type": "Toggle", "isOn": false, "onValueChanged": [
        {"target": {"ref": "game"}, "op": "SetFlag"},
        {"target": {"ref": "game"}, "op": "SetCount"},
        {"target": {"ref": "game"}, "op": "Say", "stringArgument": "toggled"}]})"));
    auto* toggle = world.Find("UI/E")->GetComponent<Toggle>();
    EXPECT_FALSE(toggle->isOn());
    Tap(At("UI/E"));
    Tap(At("UI/E"));
    // The event's bool is passed on to SetFlag and becomes 1 or 0 for SetCount. Say takes a
    // string, so it keeps its stored argument. Two taps bring the toggle from off to on and back.
    EXPECT_EQ(Probe().calls,
              (Calls{"SetFlag true", "SetCount 1", "Say toggled", "SetFlag false", "SetCount 0", "Say toggled"}));
}

TEST_F(Binding, ASliderPassesItsValueUnlessToldToUseTheStoredArgument) {
    Load(Scene(R"({"type": "Slider", "minValue": 0, "maxValue": 10, "value": 2, "onValueChanged": [
        {"target": {"ref": "game"}, "op": "SetRatio"},
        {"target": {"ref": "game"}, "op": "SetRatio", "floatArgument": 0.5, "useEventValue": false},
        {"target": {"ref": "game"}, "op": "SetCount"},
        {"target": {"ref": "game"}, "op": "SetFlag"}]})"));
    auto* slider = world.Find("UI/E")->GetComponent<Slider>();
    EXPECT_EQ(slider->value(), 2);  // set by the file without running the calls
    EXPECT_TRUE(Probe().calls.empty());
    // Unlike loading, setting the value from code runs the calls. SetCount receives 7.6 rounded to
    // 8, not cut to 7, while the second SetRatio keeps its stored 0.5 because useEventValue is
    // false.
    slider->SetValue(7.6f);
    // A float cannot stand for a bool: that call is refused and logged.
    EXPECT_EQ(Probe().calls, (Calls{"SetRatio 7.600000", "SetRatio 0.500000", "SetCount 8"}));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("'SetFlag' takes bool"), std::string::npos) << log.Lines()[0];
}

TEST_F(UiTest, AButtonMadeInCodeBeforeItsImageStillTintsIt) {
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeRect("B", canvas, {}, {100, 100});
    // There is no Image yet for the button to take as its graphic, so it has to find one later;
    // the test expects that by the end of the first frame.
    auto* button = go->AddComponent<Button>();
    auto* image = go->AddComponent<Image>();
    Frame();
    EXPECT_EQ(button->targetGraphic.get(), image);
    button->interactable = false;
    // The tint follows interactable when a frame runs, not at the assignment.
    Frame();
    EXPECT_EQ(image->tint(), button->disabledColor);
}

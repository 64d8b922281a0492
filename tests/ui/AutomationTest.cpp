// The automation pointer commands on UI elements, in-process and through a headless run.

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "UiTestSupport.h"
#include "platform/app/Automation.h"
#include "platform/app/Options.h"
#include "platform/app/Runner.h"
#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using namespace uitest;
namespace fs = std::filesystem;

namespace {

// Drives a ScriptRunner by hand against the fixture's world: Script() loads the JSON lines, Run()
// steps the frames, dump commands add to dumps, and refused commands show up in log.
struct Scripted : UiTest {
    LogCapture log;
    ScriptRunner script;
    std::vector<std::string> dumps;

    void Script(const std::string& text) {
        std::vector<std::string> errors;
        // A failed ASSERT_TRUE leaves this helper but not the calling test, which goes on without
        // a loaded script. errors[0] is evaluated on failure alone, so LoadText has to add an
        // error whenever it returns false.
        ASSERT_TRUE(script.LoadText(text, errors)) << errors[0];
    }
    // What the headless runner does: due lines, then a frame.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Commands run before Frame() so that a press due at frame 7 has already been handled
            // when that frame ends; the checks between Run() calls rely on it.
            script.RunDue(world, dumps, log);
            Frame();
        }
    }
};

}  // namespace

TEST_F(Scripted, TapPressReleaseAndDragWorkOnUiElements) {
    // Matching width on a wide phone: 2340 / 1280 pixels per canvas unit, not 1080 / 720.
    SetScreen(2340, 1080);
    // Taken as pixels, the drag by 100 would cover about 55 canvas units here and leave the slider
    // near 0.64 instead of 0.75.
    GameObject* canvas = MakeCanvas("UI", 0.0f);
    GameObject* play = MakeImage("Play", canvas, {-300, 0}, {200, 80});
    auto* button = play->AddComponent<Button>();
    auto* probe = world.CreateGameObject("Game")->AddComponent<OpProbe>();
    button->onClick.calls.push_back({});
    button->onClick.calls.back().target = &probe->gameObject();
    button->onClick.calls.back().op = "Ping";
    GameObject* sliderGo = MakeImage("Volume", canvas, {200, 0}, {400, 40});
    auto* slider = sliderGo->AddComponent<Slider>();
    Frame();

    // Frame k runs the lines due at k/60 s; the times sit between frames.
    Script(R"({"at": 0, "cmd": "tap", "object": "UI/Play"}
{"at": 0.11, "cmd": "press", "object": "UI/Play"}
{"at": 0.21, "cmd": "release", "object": "UI/Play"}
{"at": 0.31, "cmd": "drag", "object": "UI/Volume", "by": [100, 0]}
{"at": 0.41, "cmd": "release", "object": "UI/Volume"}
{"at": 0.51, "cmd": "tap", "object": "Game"}
{"at": 0.51, "cmd": "tap", "object": "UI/Nowhere"})");
    // Frames 0 and 1 are enough for the whole tap. The press waits for frame 7, since 0.11 * 60 =
    // 6.6, the release for frame 13 (12.6) and the drag for frame 19 (18.6).
    Run(2);
    EXPECT_EQ(probe->count, 1);
    Run(6);  // pressed at frame 7, not yet released: no second click
    EXPECT_EQ(probe->count, 1);
    EXPECT_TRUE(button->isPressed());
    Run(6);  // released at frame 13
    EXPECT_EQ(probe->count, 2);
    EXPECT_FALSE(button->isPressed());
    // Dragged at frame 19 by 100 canvas units from the centre: three quarters along the track.
    Run(6);
    // Read while the drag still holds the slider, as its release is due at frame 25. On the 400
    // unit track the finger went from 200 to 300, and 300 / 400 is 0.75.
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
    // Frames 20 to 33 cover that release and both taps due at frame 31. A tap that finds no target
    // must not keep the script from finishing.
    Run(14);
    EXPECT_TRUE(script.finished());
    // Non-UI objects and missing paths are logged, not tapped.
    EXPECT_TRUE(log.Contains("'Game' is not a UI object on screen"));
    EXPECT_TRUE(log.Contains("'UI/Nowhere' is not a UI object on screen"));
}

TEST_F(Scripted, HiddenElementsCannotBeTapped) {
    GameObject* canvas = MakeCanvas("UI");
    GameObject* b = MakeImage("B", canvas, {}, {100, 100});
    b->AddComponent<PointerProbe>();
    b->SetActive(false);
    Script(R"({"at": 0, "cmd": "tap", "object": "UI/B"})");
    Run(2);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(log.Contains("'UI/B' is not a UI object on screen"));
}

TEST_F(Scripted, DumpsListTheVisibleTexts) {
    GameObject* canvas = MakeCanvas("UI");
    GameObject* title = MakeRect("Title", canvas, {0, 100}, {400, 60});
    title->AddComponent<Text>()->text = "Level 1";
    GameObject* hud = MakeRect("HUD", canvas, {}, {400, 60});
    hud->AddComponent<Text>()->text = "PLAY";
    Script(R"({"at": 0, "cmd": "dump", "objects": false}
{"at": 0.11, "cmd": "dump", "objects": false})");
    // Hidden before the first frame because the first dump is due at frame 0. The second is due at
    // frame 7, within the Run(10) that follows the reactivation.
    hud->SetActive(false);
    Run(3);
    hud->SetActive(true);
    Run(10);
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(dumps[0])["ui"], nlohmann::json::array({"Level 1"}));
    EXPECT_EQ(nlohmann::json::parse(dumps[1])["ui"], nlohmann::json::array({"Level 1", "PLAY"}));
}

TEST(HeadlessUi, AScriptedTapOnASceneButtonCallsTheGame) {
    fs::path dir = fs::path(FB_TEST_BINARY_DIR) / ("ui-run-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "assets" / "scenes");
    // The temporary stream closes at the end of the statement, so the scene is completely on disk
    // before RunHeadless looks for it under the assets folder.
    std::ofstream(dir / "assets" / "scenes" / "Menu.json") << R"({"objects": [
      {"name": "Game", "id": "game", "components": [{"type": "OpProbe"}]},
      {"name": "UI", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "Start", "components": [
          {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
           "anchoredPosition": [-40, 40], "sizeDelta": [240, 90]},
          {"type": "Image", "shape": "RoundedRect", "cornerRadius": 20},
          {"type": "Button", "onClick": [{"target": {"ref": "game"}, "op": "SetCount", "intArgument": 42}]}],
         "children": [
          {"name": "Label", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Text", "text": "START", "alignH": "Center", "alignV": "Middle"}]}]}]}]})";
    // The tap names the Label, which has no Button, so the click must reach the one on its parent.
    // The dumps on either side show the count before and after.
    std::ofstream(dir / "script.jsonl") << R"({"at": 0.5, "cmd": "dump", "objects": false, "components": ["OpProbe"]}
{"at": 1.0, "cmd": "tap", "object": "UI/Start/Label"}
{"at": 1.5, "cmd": "dump", "objects": false, "components": ["OpProbe"]}
{"at": 1.6, "cmd": "quit"})";
    Options o;
    o.headless = true;
    o.quiet = true;
    o.scene = "Menu";
    o.assetsDir = (dir / "assets").string();
    o.scriptPath = (dir / "script.jsonl").string();
    o.outPath = (dir / "out.jsonl").string();
    o.dataDir = (dir / "data").string();
    // The resource root is shared by the whole process. It is put back after the run so that later
    // tests do not look for assets in the scratch folder deleted below.
    std::string before = Resources::Root();
    int code = RunHeadless(o);
    Resources::SetRoot(before);
    EXPECT_EQ(code, 0);
    std::ifstream in(o.outPath);
    std::vector<nlohmann::json> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
    // Removed before the assertions, since a failed ASSERT_EQ returns at once and would leave the
    // folder behind.
    fs::remove_all(dir);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["components"][0]["fields"]["count"], 0);
    EXPECT_EQ(lines[0]["ui"], nlohmann::json::array({"START"}));
    EXPECT_EQ(lines[1]["components"][0]["fields"]["count"], 42);
}

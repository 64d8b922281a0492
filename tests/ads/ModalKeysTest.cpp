#include "AdsFixture.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"

namespace game::testing {
namespace {

// Two panels waiting for an answer, one over the other (a consent panel over the pause panel):
// a key answers the top one only, once; the one below takes the next press; nothing answers
// while an ad covers the screen.
struct ModalKeysTest : AdsFixture {
    static std::string Panel(const char* name, int sort) {
        return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "RectTransform"},
            {"type": "Canvas", "sortOrder": )" + std::to_string(sort) + R"(},
            {"type": "ModalKeys", "confirm": {"ref": ")" + name + R"(-yes"}, "cancel": {"ref": ")" + name + R"(-no"}}],
          "children": [
            {"name": "Yes", "id": ")" + name + R"(-yes", "components": [{"type": "RectTransform", "anchoredPosition": [-200, 0],
               "sizeDelta": [160, 80]}, {"type": "Image"}, {"type": "Button"}]},
            {"name": "No", "id": ")" + name + R"(-no", "components": [{"type": "RectTransform", "anchoredPosition": [200, 0],
               "sizeDelta": [160, 80]}, {"type": "Image"}, {"type": "Button"}]}]})";
    }
    static std::string List(std::initializer_list<std::string> objects) {
        std::string out = "[";
        for (const std::string& o : objects) {
            if (out.size() > 1) out += ", ";
            out += o;
        }
        out += "]";
        return out;
    }
    void Press(engine::KeyCode k) {
        world->GetSubsystem<engine::Input>()->QueueKey(k, true);
        Step();
        world->GetSubsystem<engine::Input>()->QueueKey(k, false);
        Step();
    }
    std::vector<std::string> pressed;
    void Listen(const char* path) {
        Find(path)->GetComponent<engine::Button>()->onClick.Subscribe([this, p = std::string(path)] {
            pressed.push_back(p);
            Find(p.substr(0, p.find('/')))->SetActive(false);  // an answered panel goes away
        });
    }
};

TEST_F(ModalKeysTest, TheTopPanelAnswersFirstAndOnePressAnswersOnce) {
    ASSERT_TRUE(LoadScene("Keys", List({Panel("Low", 0), Panel("Top", 10)})));
    Step();
    for (const char* p : {"Low/Yes", "Low/No", "Top/Yes", "Top/No"}) Listen(p);
    Press(engine::KeyCode::Return);
    EXPECT_EQ(pressed, (std::vector<std::string>{"Top/Yes"}));
    Press(engine::KeyCode::JoystickB);
    EXPECT_EQ(pressed, (std::vector<std::string>{"Top/Yes", "Low/No"}));
    Press(engine::KeyCode::Space);  // no panel left
    EXPECT_EQ(pressed.size(), 2u);
}

TEST_F(ModalKeysTest, NoPanelTakesAKeyWhileAnAdCoversTheScreen) {
    ASSERT_TRUE(LoadScene("Keys", List({Panel("Low", 0)})));
    engine::AdInit init;
    init.key = ads().NetworkSettings(2).key;
    client(2).Initialize(init);
    client(2).Load("u");
    StepSeconds(2);
    Listen("Low/Yes");
    client(2).Show("u");
    Step();
    ASSERT_TRUE(ads().interstitialOpen());
    Press(engine::KeyCode::Return);
    EXPECT_TRUE(pressed.empty());
    ads().screen().Close();
    Step();
    Press(engine::KeyCode::Return);
    EXPECT_EQ(pressed, (std::vector<std::string>{"Low/Yes"}));
}

// A rewarded video chosen with Return (the reward screen's WATCH) opens in the frame of that
// press: the same press must not also take the video's skip, which a video allows at once.
TEST_F(ModalKeysTest, ThePressThatOpensAVideoDoesNotSkipIt) {
    ASSERT_TRUE(LoadScene("Keys", List({Panel("Reward", 0)})));
    ads().UseDemoBackends();
    engine::AdInit init;
    init.key = ads().NetworkSettings(2).key;
    client(2).Initialize(init);
    for (int tries = 0; tries < 30 && !client(2).IsReady("video"); ++tries) {
        client(2).Load("video");
        StepSeconds(1.6f);
    }
    ASSERT_TRUE(client(2).IsReady("video"));
    Find("Reward/Yes")->GetComponent<engine::Button>()->onClick.Subscribe([this] { client(2).ShowRewarded("video"); });
    Press(engine::KeyCode::Return);
    ASSERT_EQ(client(2).counts().shows, 1);
    EXPECT_EQ(client(2).counts().closed, 0);
    EXPECT_TRUE(ads().screen().open());
    Step(3);
    EXPECT_TRUE(ads().screen().open()) << "the video was skipped by the press that chose it";
    Press(engine::KeyCode::Escape);  // a later press skips it
    EXPECT_FALSE(ads().screen().open());
    Step(2);
    EXPECT_EQ(client(2).counts().rewards, 0);
}

}  // namespace
}  // namespace game::testing

/*
 * Loads scenes, templates, settings and text from JSON and text files written on the spot, and
 * checks both the resulting objects and the reported faults. The Data fixture makes an empty asset
 * folder and points Resources at it; a test writes its files there, then loads them through World
 * or Resources or has them checked into a LoadReport. The types declared first give the loader
 * fields of many kinds to fill, found through their describe functions and registrations.
 * Resources keeps its root in static state, so the fixture sets it before each test and resets it
 * afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Probe.h"
#include "platform/core/Log.h"
#include "platform/data/Prefab.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneLoader.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The values leave a gap, so reading "Angry" as 3 shows that names map to stated values and not to
// positions.
enum class Mood { Calm = 0, Angry = 3 };

// A record stored by value inside a component's list. Fields left out of the JSON keep the
// initialisers given here.
struct Attack {
    FB_RECORD(Attack)
    std::string name;
    int damage = 1;
    Mood mood = Mood::Calm;
    static void describe(TypeBuilder<Attack>& t) {
        t.field("name", &Attack::name).field("damage", &Attack::damage).field("mood", &Attack::mood);
    }
};

// A record kept in a file of its own under settings and shared by pointer; a component field names
// the file.
struct Tuning {
    FB_RECORD(Tuning)
    float speed = 1;
    static void describe(TypeBuilder<Tuning>& t) { t.field("speed", &Tuning::speed); }
};

// Has one field for each way of reading a value: plain numbers, vector, colour, layer mask, list
// of records, references to scene objects and components, and assets given by name.
class Fighter : public Component {
    FB_COMPONENT(Fighter, Component)
public:
    float speed = 2;
    Vector3 offset;
    Color tint;
    LayerMask hitMask;
    std::vector<Attack> attacks;
    // Filled from an id in the file. A Ref turns empty when its object is destroyed, where a raw
    // pointer would dangle.
    Ref<GameObject> target;
    Ref<enginetest::Probe> probe;
    std::shared_ptr<const Prefab> spawn;
    std::shared_ptr<Tuning> tuning;
    static void describe(TypeBuilder<Fighter>& t) {
        t.field("speed", &Fighter::speed).field("offset", &Fighter::offset).field("tint", &Fighter::tint)
            .field("hitMask", &Fighter::hitMask).field("attacks", &Fighter::attacks).field("target", &Fighter::target)
            .field("probe", &Fighter::probe).field("spawn", &Fighter::spawn).field("tuning", &Fighter::tuning);
    }
};

// Code that calls operations and finds types by name, with one of each misspelt.
class Caller : public Component {
    FB_COMPONENT(Caller, Component)
public:
    void Reload() {}
    static void describe(TypeBuilder<Caller>& t) {
        // The strings given to invokes and usesTypes are checked when the component is loaded.
        // "Reload" matches the operation registered just before and "Fighter" a registered
        // component, so just the two misspelt names are reported.
        t.op("Reload", &Caller::Reload).invokes("Reload", "Relaod").usesTypes("Fighter", "Figther");
    }
};

// Registration lets a "type" string in a file find the C++ type.
FB_REGISTER_RECORD(Attack)
FB_REGISTER_RECORD(Tuning)
FB_REGISTER_COMPONENT(Fighter)
FB_REGISTER_COMPONENT(Caller)

}  // namespace

FB_ENUM_NAMES(Mood, {"Calm", 0}, {"Angry", 3})

namespace {

struct Data : ::testing::Test {
    // The process id keeps test processes that run at the same time out of each other's folders.
    fs::path root = fs::path(FB_TEST_BINARY_DIR) / ("assets-" + std::to_string(::getpid()));
    void SetUp() override {
        // Clears what an interrupted run with the same process id may have left.
        fs::remove_all(root);
        for (const char* d : {"scenes", "templates", "settings", "text"}) fs::create_directories(root / d);
        Resources::SetRoot(root.string());
    }
    void TearDown() override {
        Resources::SetRoot("");
        fs::remove_all(root);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next line loads it. Folders are not created here: rel has to start with one of the four made
    // in SetUp.
    void write(const std::string& rel, const std::string& text) {
        std::ofstream(root / rel) << text;
    }
};

TEST_F(Data, SceneWithFieldsRecordsReferencesAndTemplates) {
    write("settings/Fast.json", R"({"type": "Tuning", "speed": 9})");
    // The id "self" is local to the template, so each copy's Fighter should target its own root.
    write("templates/Grunt.json", R"({"name": "Grunt", "id": "self", "tag": "Enemy", "layer": "Enemy",
        "components": [{"type": "Fighter", "speed": 4, "target": {"ref": "self"}}],
        "children": [{"name": "Model", "components": [{"type": "Probe", "label": "model"}]}]})");
    // Hero refers to "grunt", which is defined after it, so references can be resolved only once
    // the objects exist. The Grunt entry overrides speed 4 from the template with 6.
    write("scenes/Arena.json", R"({"objects": [
        {"name": "Hero", "id": "hero", "position": [1, 2, 3], "rotation": [0, 90, 0],
         "components": [{"type": "Fighter", "speed": 3.5, "offset": {"y": 2}, "tint": "#FF000080",
                         "hitMask": ["Enemy", "DestroyableObject"],
                         "attacks": [{"name": "jab", "damage": 5, "mood": "Angry"}, {"name": "kick"}],
                         "target": {"ref": "grunt"}, "probe": {"ref": "grunt", "child": "Model"},
                         "spawn": "Grunt", "tuning": "Fast"}]},
        {"template": "Grunt", "id": "grunt", "position": [5, 0, 0],
         "components": [{"type": "Fighter", "speed": 6}]}]})");
    World world;
    ASSERT_TRUE(world.LoadSceneNow("Arena"));
    EXPECT_EQ(world.sceneName(), "Arena");
    GameObject* hero = world.Find("Hero");
    ASSERT_NE(hero, nullptr);
    auto* f = hero->GetComponent<Fighter>();
    EXPECT_FLOAT_EQ(f->speed, 3.5f);
    EXPECT_FLOAT_EQ(f->offset.y, 2);
    // The last two hex digits are alpha: 0x80 is 128, about 0.502 of 255.
    EXPECT_NEAR(f->tint.a, 128.0f / 255, 1e-6);
    // Enemy is layer 9 and DestroyableObject layer 11, giving 512 + 2048 = 2560.
    EXPECT_EQ(f->hitMask.value, (1u << 9) | (1u << 11));
    ASSERT_EQ(f->attacks.size(), 2u);
    EXPECT_EQ(f->attacks[0].damage, 5);
    EXPECT_EQ(f->attacks[0].mood, Mood::Angry);
    // "kick" gives no damage and keeps the default of 1.
    EXPECT_EQ(f->attacks[1].damage, 1);
    ASSERT_TRUE(f->target);
    EXPECT_EQ(f->target->name, "Grunt");
    ASSERT_TRUE(f->probe);
    // The reference names the Grunt object and a child, so the Probe is taken from "Model" below
    // it.
    EXPECT_EQ(f->probe->label, "model");
    ASSERT_TRUE(f->tuning);
    EXPECT_FLOAT_EQ(f->tuning->speed, 9);
    // A yaw of 90 degrees turns forward from +Z to +X.
    EXPECT_NEAR(hero->transform().forward().x, 1, 1e-5);

    GameObject* grunt = world.Find("Grunt");
    ASSERT_NE(grunt, nullptr);
    EXPECT_EQ(grunt->tag, "Enemy");
    EXPECT_EQ(grunt->GetComponents<Fighter>().size(), 1u);  // the override set fields, added nothing
    EXPECT_FLOAT_EQ(grunt->GetComponent<Fighter>()->speed, 6);
    EXPECT_EQ(grunt->GetComponent<Fighter>()->target.get(), grunt);  // template-internal reference

    // Instantiating the template again gives an independent copy placed where asked.
    GameObject* copy = f->Instantiate(f->spawn, {0, 0, 7}, Quaternion::identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Fighter>()->target.get(), copy);
    EXPECT_FLOAT_EQ(copy->transform().position().z, 7);
}

TEST_F(Data, FaultsNameFileObjectAndField) {
    // Seven separate faults in two objects, with values of the wrong type, unknown names and a
    // number too large for an int (1e12 against about 2.1e9).
    write("scenes/Bad.json", R"({"objects": [
        {"name": "A", "components": [{"type": "Fighter", "speed": "fast", "nope": 1,
                                      "target": {"ref": "ghost"}, "attacks": [{"damage": 1e12}]},
                                     {"type": "NoSuchType"}]},
        {"name": "B", "layer": "NoLayer", "extra": true}]})");
    LoadReport r = CheckSceneFile((root / "scenes/Bad.json").string());
    auto has = [&](const std::string& s) {
        for (auto& e : r.errors)
            if (e.find(s) != std::string::npos) return true;
        return false;
    };
    std::string file = (root / "scenes/Bad.json").string();
    EXPECT_TRUE(has(file + ": object 'A', component Fighter, field 'speed': expected a number, found a string"));
    EXPECT_TRUE(has("field 'nope': no such field in Fighter"));
    EXPECT_TRUE(has("field 'target': no object with id 'ghost'"));
    EXPECT_TRUE(has("field 'attacks'[0], field 'damage': whole number out of range"));
    EXPECT_TRUE(has("component NoSuchType: unknown component type"));
    EXPECT_TRUE(has("object 'B': unknown layer 'NoLayer'"));
    EXPECT_TRUE(has("object 'B': unknown key 'extra'"));
    // The exact count shows that loading goes on after a fault and reports none of them twice.
    EXPECT_EQ(r.errors.size(), 7u);
}

TEST_F(Data, NamesTheCodeUsesAreResolvedWhenItsComponentLoads) {
    // The component sits on a child, so the message has to carry the path Gun/Trigger.
    write("templates/Gun.json", R"({"name": "Gun", "children": [{"name": "Trigger", "components": [{"type": "Caller"}]}]})");
    write("scenes/Range.json", R"({"objects": [{"name": "Range", "template": "Gun"}]})");
    const std::string file = (root / "templates/Gun.json").string() + ": object 'Gun/Trigger', component Caller: ";
    const std::vector<std::string> expected = {
        file + "its code calls 'Relaod' by name, and Caller has no such operation",
        file + "its code looks up the component type 'Figther', which does not exist"};
    EXPECT_EQ(CheckTemplateFile((root / "templates/Gun.json").string()).errors, expected);
    // A scene that builds the template reports the template's file.
    EXPECT_EQ(CheckSceneFile((root / "scenes/Range.json").string()).errors, expected);
    // Instantiating at run time checks a template once, however many copies are made.
    World world;
    LogCapture logs;
    auto gun = Resources::Load<Prefab>("Gun");
    ASSERT_TRUE(gun);
    for (int i = 0; i < 3; ++i) Instantiate(world, *gun);
    // Two lines for three copies; a check on each copy would give six.
    EXPECT_EQ(logs.Lines().size(), 2u);
}

TEST_F(Data, HostileFilesAreRefused) {
    // A parser that recurses without a limit would run out of stack on this many open brackets.
    std::string deep(100000, '[');
    write("scenes/Deep.json", deep);
    write("scenes/Trunc.json", R"({"objects": [{"name": )");
    // 1e999 is beyond the range of a double and would turn into infinity.
    write("scenes/Inf.json", R"({"objects": [{"name": "X", "components": [{"type": "Fighter", "speed": 1e999}]}]})");
    for (const char* name : {"Deep", "Trunc", "Inf"}) {
        LoadReport r = CheckSceneFile((root / "scenes" / (std::string(name) + ".json")).string());
        EXPECT_FALSE(r.ok()) << name;
    }
    EXPECT_NE(CheckSceneFile((root / "scenes/Deep.json").string()).errors[0].find("nested deeper"), std::string::npos);
    // Asset names from data files stay inside the assets folder.
    LogCapture logs;
    // The ".." parts climb out of the asset root, so the name itself is refused and the load gives
    // null.
    EXPECT_EQ(Resources::Load<TextAsset>("../../etc/passwd"), nullptr);
    EXPECT_TRUE(logs.Contains("refused asset name"));
}

TEST_F(Data, SceneSwitchKeepsSurvivorsAndUnknownSceneKeepsTheRunningOne) {
    write("scenes/One.json", R"({"objects": [{"name": "Keep", "dontDestroyOnLoad": true}, {"name": "Drop"}]})");
    write("scenes/Two.json", R"({"objects": [{"name": "New"}]})");
    World world;
    ASSERT_TRUE(world.LoadSceneNow("One"));
    // Held as Refs because Drop is destroyed by the switch and has to be tested afterwards.
    Ref<GameObject> keep(world.Find("Keep")), drop(world.Find("Drop"));
    LogCapture logs;
    // The request is handled in the following Step, where the unknown name is logged and One stays
    // loaded.
    world.LoadScene("Nowhere");
    world.Step(0.01f);
    EXPECT_EQ(world.sceneName(), "One");
    EXPECT_TRUE(logs.Contains("no scene named 'Nowhere'"));
    world.LoadScene("Two");
    EXPECT_EQ(world.sceneName(), "One");  // switches at the end of the frame
    world.Step(0.01f);
    EXPECT_EQ(world.sceneName(), "Two");
    EXPECT_TRUE(keep);
    EXPECT_FALSE(drop);
    EXPECT_NE(world.Find("New"), nullptr);
}

TEST_F(Data, MissingAssetsGiveNullAndOneLogLine) {
    LogCapture logs;
    EXPECT_EQ(Resources::Load<Tuning>("Missing"), nullptr);
    EXPECT_EQ(Resources::Load<Tuning>("Missing"), nullptr);
    // The failed lookup is remembered: the second Load gives null again without another log line.
    EXPECT_EQ(logs.Lines().size(), 1u);
    write("text/Names.txt", "Ann\nBob\r\nCy\n");
    auto t = Resources::Load<TextAsset>("Names");
    ASSERT_TRUE(t);
    // Both line endings are stripped, and the final newline adds no empty fourth line.
    EXPECT_EQ(t->Lines(), (std::vector<std::string>{"Ann", "Bob", "Cy"}));
}

}  // namespace

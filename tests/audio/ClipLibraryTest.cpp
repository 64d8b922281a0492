/*
 * Checks how a ClipLibrary turns a folder of JSON recipes, music descriptions and WAV files into
 * clips, and how it reports the ones it cannot load. Each fixture test writes its own small folder
 * first, then loads sounds by name without an extension and compares lengths, sharing and error
 * texts. Loading the same sounds through Resources and the rules for acceptable names are covered
 * too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/audio/ClipLibrary.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Log.h"
#include "platform/data/Resources.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The folder is named after the running test, so tests do not see each other's files, and SetUp
// clears whatever an earlier run left there.
struct ClipLibraryFiles : ::testing::Test {
    fs::path root = fs::path(FB_TEST_BINARY_DIR) / "clip_library" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(root / "instruments");
        write("blip.json", R"({"layers": [{"wave": "square", "freq": 880, "gain": 0.5, "envelope": {"decay": 0.1}}]})");
        write("instruments/bass.json", R"({"layers": [{"wave": "saw", "freq": 110, "envelope": {"sustain": 0.7}}]})");
        write("loop.json", R"({"music": {"tempo": 120, "instruments": {"bass": {"recipe": "instruments/bass", "note": "A2"}},
            "patterns": {"a": {"bass": "A2 - . . E2 - . ."}}, "sequence": ["a", "a"]}})");
        write("broken.json", R"({"layers": [{"wave": "sine", "freq": 440, "envelope": {"attack": -1}}]})");
        // The recipe instruments/none is deliberately never written, so the fault lies in a
        // reference and not in the JSON itself.
        write("badloop.json", R"({"music": {"instruments": {"b": {"recipe": "instruments/none"}},
            "patterns": {"a": {"b": "x"}}, "sequence": ["a"]}})");
        write("voice.json", R"({"wav": "voice_take.wav"})");
        std::string error;
        // 2205 mono samples at 22050 Hz make 0.1 s, the length the WAV test expects.
        EXPECT_TRUE(WriteWav16((root / "voice_take.wav").string(), std::vector<float>(2205, 0.1f), 1, 22050, &error));
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // library reads it.
    void write(const std::string& name, const std::string& text) { std::ofstream(root / name) << text; }
};

TEST_F(ClipLibraryFiles, RendersOnceAndShares) {
    ClipLibrary lib(root.string());
    ClipResult a = lib.Load("blip");
    ASSERT_TRUE(a) << a.error;
    EXPECT_EQ(a.clip->name(), "blip");
    // The recipe sets only the 0.1 s decay; the other 0.022 s is added by the renderer.
    EXPECT_NEAR(a.clip->length(), 0.002f + 0.1f + 0.02f, 0.001f);
    EXPECT_EQ(lib.Get("blip"), a.clip);
    ASSERT_NE(lib.renderInfo("blip"), nullptr);
    EXPECT_FALSE(lib.renderInfo("blip")->limited);
}

TEST_F(ClipLibraryFiles, MusicWithANamedInstrument) {
    ClipLibrary lib(root.string());
    ClipResult m = lib.Load("loop");
    ASSERT_TRUE(m) << m.error;
    EXPECT_EQ(m.clip->channels(), 2);
    EXPECT_NEAR(m.clip->length(), 2.0f, 1e-4f);  // 16 sixteenths at 120 bpm
}

TEST_F(ClipLibraryFiles, WavFilesByReferenceOrDirectly) {
    ClipLibrary lib(root.string());
    ClipResult v = lib.Load("voice");
    ASSERT_TRUE(v) << v.error;
    EXPECT_NEAR(v.clip->length(), 0.1f, 1e-4f);
    EXPECT_EQ(v.clip->frequency(), 22050);
    // No JSON file has this name, so the WAV file itself is found.
    EXPECT_TRUE(lib.Load("voice_take"));
}

TEST_F(ClipLibraryFiles, FaultsNameTheFileAndAreLoggedOnce) {
    ClipLibrary lib(root.string());
    LogCapture log;
    ClipResult b = lib.Load("broken");
    EXPECT_FALSE(b);
    std::string expected = (root / "broken.json").string() + ": layers[0].envelope.attack: -1 is out of range [0, 30]";
    EXPECT_EQ(b.error, expected);
    // The second load must fail again, yet the count below stays at one message.
    EXPECT_FALSE(lib.Load("broken"));
    EXPECT_EQ(log.Count("audio: " + expected), 1);

    ClipResult m = lib.Load("badloop");
    EXPECT_NE(m.error.find("badloop.json: music.instruments.b.recipe: no recipe file"), std::string::npos) << m.error;
    ClipResult none = lib.Load("nothing");
    EXPECT_NE(none.error.find("no sound named 'nothing'"), std::string::npos) << none.error;
    // Such names are refused even when, like this one, they would reduce to a sound that exists.
    EXPECT_FALSE(lib.Get("loop/../blip"));
    EXPECT_FALSE(lib.Get("/etc/passwd"));
}

// The list is sorted, drops extensions and keeps the subfolder in the name. Broken recipes appear
// as well, so being listed does not mean a sound will load.
TEST_F(ClipLibraryFiles, ListsWhatTheFolderHolds) {
    ClipLibrary lib(root.string());
    std::vector<std::string> want = {"badloop", "blip", "broken", "instruments/bass", "loop", "voice", "voice_take"};
    EXPECT_EQ(lib.Available(), want);
}

TEST_F(ClipLibraryFiles, ClipsAreAssetsForSceneFields) {
    // The resource root is shared by the whole process. It is put back before the first ASSERT,
    // because a failing ASSERT returns from the test at once and would leave later tests with the
    // wrong root.
    std::string before = Resources::Root();
    fs::path assets = root.parent_path() / "assets_root";
    fs::remove_all(assets);
    fs::create_directories(assets);
    // The link makes the fixture's folder appear as "sounds" under the root, where clips are
    // looked up by bare name.
    fs::create_directory_symlink(root, assets / "sounds");
    Resources::SetRoot(assets.string());
    auto clip = Resources::Load<AudioClip>("loop");
    auto voice = Resources::Load<AudioClip>("voice");
    LogCapture log;
    auto broken = Resources::Load<AudioClip>("broken");
    Resources::SetRoot(before);
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length(), 2.0f, 1e-4f);
    EXPECT_TRUE(voice);
    EXPECT_FALSE(broken);
    EXPECT_TRUE(log.Contains("layers[0].envelope.attack"));
}

// A dot inside a name is fine, as in "a-b.c"; empty names, parent steps, absolute paths,
// backslashes and control characters such as a newline are not.
TEST(SoundNames, OnlyNamesInsideTheFolder) {
    for (const char* ok : {"punch_1", "instruments/bass", "Music", "a-b.c"}) EXPECT_TRUE(IsSafeSoundName(ok)) << ok;
    for (const char* bad : {"", "../x", "/abs", "a/../../b", "a\\b", "x\n"}) EXPECT_FALSE(IsSafeSoundName(bad)) << bad;
}

}  // namespace
}  // namespace engine

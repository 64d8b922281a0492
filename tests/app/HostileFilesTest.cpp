// What is outside the program's own files but within its reach: named pipes in the cache
// folders, a nearly full or full disk, script times far off, a flood of key presses, forged
// cache records and outside text in log lines. Each case once hung, lost data or misreported.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "../support/HeadlessScript.h"
#include "platform/app/Automation.h"
#include "platform/audio/ClipCache.h"
#include "platform/core/CacheFile.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/FontFace.h"
#include "platform/render/RenderSubsystem.h"
#include "platform/render/Screenshot.h"
#include "platform/render/gl/GlProgramCache.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/RemoteRecords.h"

using namespace engine;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

struct Scratch : ::testing::Test {
    fs::path dir = fs::path(FB_TEST_BINARY_DIR) / ("hostile-files-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        SetFreeSpaceProbe({});
        ClipCache::SetDirectory({});
        gl::ProgramCache::SetDirectory({});
        fs::remove_all(dir);
    }
    fs::path fifo(const fs::path& p) {
        fs::create_directories(p.parent_path());
        EXPECT_EQ(::mkfifo(p.c_str(), 0644), 0);
        return p;
    }
};

// Runs `read` and reports whether it came back within a second. A reader stuck on the pipe is
// set free by a writer that opens and closes it at once, so a failing case does not hang.
bool returnsPromptly(const fs::path& pipe, std::function<void()> read) {
    auto done = std::async(std::launch::async, std::move(read));
    if (done.wait_for(1s) == std::future_status::ready) return true;
    const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
    done.wait();
    return false;
}

TEST_F(Scratch, NamedPipesInTheCacheFoldersAreNotWaitedOn) {
    const uint64_t key = 0x1234;
    ClipCache::SetDirectory(dir / "sound-cache");
    const fs::path clip = fifo(ClipCache::PathFor(key));
    ClipRender::Shape shape;
    EXPECT_TRUE(returnsPromptly(clip, [&] { EXPECT_FALSE(ClipCache::Peek(key, shape)); }));
    EXPECT_TRUE(returnsPromptly(clip, [&] { EXPECT_FALSE(ClipCache::Read(key, shape)); }));
    EXPECT_TRUE(returnsPromptly(clip, [&] { EXPECT_FALSE(ClipCache::Stream::Open(key, shape)); }));

    gl::ProgramCache::SetDirectory(dir / "shader-cache");
    const fs::path program = fifo(gl::ProgramCache::PathFor(key));
    EXPECT_TRUE(returnsPromptly(program, [&] { EXPECT_FALSE(gl::ProgramCache::Read(key)); }));

    // The glyph atlas: baked once, then its file swapped for a pipe.
    const FontSet& fonts = *DefaultFonts();
    FontAtlas first;
    ASSERT_TRUE(first.BakeOrLoad(fonts, dir / "font-cache"));
    const fs::path atlas = fs::directory_iterator(dir / "font-cache")->path();
    fs::remove(atlas);
    fifo(atlas);
    EXPECT_TRUE(returnsPromptly(atlas, [&] {
        FontAtlas again;
        EXPECT_TRUE(again.BakeOrLoad(fonts, dir / "font-cache"));  // baked again instead
    }));
}

TEST_F(Scratch, AFileEndpointThatIsAPipeFailsTheReadInsteadOfHoldingIt) {
    const fs::path pipe = fifo(dir / "remote.json");
    MainThreadQueue queue;
    LogCapture log;
    bool answered = false;
    bool failed = false;
    {
        RemoteRecords remote(queue);
        remote.UseBackend(CreateNetworkRemoteBackend());
        ASSERT_TRUE(remote.SetEndpoint("file://" + pipe.string()));
        remote.Read("Admob", nullptr, [&](const RemoteResult& r) {
            answered = true;
            failed = !r.ok;
        });
        for (int i = 0; i < 100 && !answered; ++i) {
            queue.Drain();
            std::this_thread::sleep_for(10ms);
        }
        if (!answered) {
            const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
    }  // the service's end waits for its worker: with a stuck worker this never returned
    EXPECT_TRUE(answered);
    EXPECT_TRUE(failed);
    EXPECT_TRUE(log.Contains("not a regular file"));
}

TEST_F(Scratch, ReadsOfCacheFilesAreBoundedAndOnlyOfRegularFiles) {
    std::ofstream(dir / "small", std::ios::binary) << std::string(100, 'a');
    std::string out;
    bool missing = false;
    EXPECT_TRUE(ReadCacheFile(dir / "small", 100, out, &missing));
    EXPECT_EQ(out.size(), 100u);
    EXPECT_FALSE(ReadCacheFile(dir / "small", 99, out, &missing));
    EXPECT_FALSE(missing);
    EXPECT_FALSE(ReadCacheFile(dir / "none", 100, out, &missing));
    EXPECT_TRUE(missing);
    EXPECT_FALSE(ReadCacheFile(dir, 100, out, &missing));  // a folder
    EXPECT_FALSE(ReadCacheFile("/dev/zero", 100, out, &missing));
    const fs::path pipe = fifo(dir / "pipe");
    EXPECT_TRUE(returnsPromptly(pipe, [&] { EXPECT_FALSE(ReadCacheFile(pipe, 100, out)); }));
}

TEST_F(Scratch, OnANearlyFullDiskTheCachesGiveWayAndTheGameStillSaves) {
    // The disk is said to have 1 MiB left: below what caches may take.
    SetFreeSpaceProbe([](const fs::path&) -> uint64_t { return 1u << 20; });
    enginetest::HeadlessScript run("nearly-full");
    int code = -1;
    run.Run("LEVEL 1",
            "{\"at\": 0.5, \"cmd\": \"set_pref\", \"key\": \"Best\", \"value\": 77}\n"
            "{\"at\": 1.0, \"cmd\": \"quit\"}\n",
            &code);
    EXPECT_EQ(code, 0);
    auto filesIn = [&](const char* folder) {
        std::error_code ec;
        size_t n = 0;
        for (fs::directory_iterator it(run.dir() / "data" / folder, ec), end; !ec && it != end; it.increment(ec)) ++n;
        return n;
    };
    EXPECT_EQ(filesIn("sound-cache"), 0u);
    EXPECT_EQ(filesIn("font-cache"), 0u);
    EXPECT_TRUE(fs::exists(run.dir() / "data" / "prefs.db"));
    std::vector<enginetest::Json> dumps =
        run.Run("LEVEL 1", "{\"at\": 0.1, \"cmd\": \"dump\", \"prefs\": [\"Best\"]}\n{\"at\": 0.1, \"cmd\": \"quit\"}\n");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["prefs"]["Best"], 77);
}

// A file-size limit stands in for a full disk: every write past it fails as on a disk that has
// no room left (with SIGXFSZ ignored, the write returns an error).
struct FullDisk : Scratch {
    rlimit saved{};
    void (*oldHandler)(int) = nullptr;
    void SetUp() override {
        Scratch::SetUp();
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    }
    void limit(rlim_t bytes) {
        rlimit l = saved;
        l.rlim_cur = bytes;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &l), 0);
    }
    void TearDown() override {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        Scratch::TearDown();
    }
};

TEST_F(FullDisk, ACacheWriteThatFindsNoRoomRemovesTheOldestCacheFiles) {
    const fs::path cache = dir / "sound-cache";
    fs::create_directories(cache);
    const auto now = fs::file_time_type::clock::now();
    for (int i = 0; i < 4; ++i) {
        const fs::path p = cache / ("old" + std::to_string(i) + ".clip");
        std::ofstream(p, std::ios::binary) << std::string(1000, 'x');
        fs::last_write_time(p, now - std::chrono::hours(10 - i));
    }
    std::vector<std::byte> big(200 * 1024, std::byte{1});
    limit(64 * 1024);
    LogCapture log;
    EXPECT_FALSE(WriteCacheFile(cache / "new.clip", {std::span<const std::byte>(big)}, "audio", "a sound"));
    EXPECT_TRUE(log.Contains("oldest cache files were removed"));
    EXPECT_FALSE(fs::exists(cache / "old0.clip"));
    EXPECT_FALSE(fs::exists(cache / "old1.clip"));
    EXPECT_TRUE(fs::exists(cache / "old3.clip"));
    EXPECT_FALSE(fs::exists(cache / "new.clip"));
    for (const auto& e : fs::directory_iterator(cache)) EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos);
}

TEST_F(FullDisk, AScreenshotThatCannotBeWrittenWholeIsAFailure) {
    PixelImage image;
    image.width = image.height = 256;
    image.rgba.resize(256 * 256 * 4);
    uint32_t noise = 1;  // noise does not compress: the PNG is far above the limit
    for (uint8_t& b : image.rgba) b = static_cast<uint8_t>((noise = noise * 1664525u + 1013904223u) >> 24);
    limit(64 * 1024);
    LogCapture log;
    const fs::path shot = dir / "shot.png";
    EXPECT_FALSE(WritePng(image, shot.string()));
    EXPECT_TRUE(log.Contains("cannot write the file"));
    EXPECT_FALSE(fs::exists(shot));
}

TEST(ScriptTimes, ALineFarInTheFutureIsAFaultOfTheScriptNotAnEndlessRun) {
    ScriptRunner script;
    std::vector<std::string> errors;
    EXPECT_FALSE(script.LoadText("{\"at\": 1e300, \"cmd\": \"quit\"}\n{\"at\": 1000001, \"cmd\": \"quit\"}\n"
                                 "{\"at\": 1000000, \"cmd\": \"quit\"}\n",
                                 errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("script line 1"), std::string::npos);
    EXPECT_NE(errors[1].find("at most 1000000 seconds"), std::string::npos);

    // The whole run: refused at once with the script's exit code.
    enginetest::HeadlessScript run("far-at");
    int code = -1;
    const auto started = std::chrono::steady_clock::now();
    run.Run("Sample", "{\"at\": 1e300, \"cmd\": \"quit\"}\n", &code);
    EXPECT_EQ(code, 2);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
}

TEST(ScriptKeys, AFloodOfKeyPressesAtOneInstantTakesLinearTime) {
    std::string text;
    constexpr int kPresses = 200000;
    text.reserve(kPresses * 40);
    for (int i = 0; i < kPresses; ++i) text += "{\"at\": 0, \"cmd\": \"key\", \"key\": \"J\"}\n";
    ScriptRunner script;
    std::vector<std::string> errors;
    ASSERT_TRUE(script.LoadText(text, errors));
    World world;
    LogCapture log;
    std::vector<std::string> dumps;
    const auto started = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 3; ++frame) {
        script.RunDue(world, dumps, log);
        world.Step(1.0f / 60);
    }
    // Releasing them one by one from the front of a list took seconds (minutes under ASan).
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_LT(seconds, 1.5);
}

TEST(LogLines, OutsideTextCannotEndALineOrCarryControlBytes) {
    LogCapture log;
    LogWarning("automation", std::string("unknown key 'J\0\n\x1b[2Jforged: line'", 30));
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string line = log.Lines()[0];
    EXPECT_EQ(line.find('\0'), std::string::npos);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(line.find('\x1b'), std::string::npos);
    EXPECT_EQ(LogText(std::string(300, 'a')).size(), 203u);  // capped, with "..."

    // A scene and a key named by a script, as the log file receives them.
    World world;
    ScriptRunner script;
    std::vector<std::string> errors;
    ASSERT_TRUE(script.LoadText("{\"at\": 0, \"cmd\": \"key\", \"key\": \"A\\u0000B\\u0007\"}\n"
                                "{\"at\": 0, \"cmd\": \"scene\", \"name\": \"X\\u0000\\nscene: forged\"}\n",
                                errors));
    log.Clear();
    std::vector<std::string> dumps;
    script.RunDue(world, dumps, log);
    world.Step(1.0f / 60);
    ASSERT_FALSE(log.Lines().empty());
    for (const std::string& l : log.Lines()) {
        EXPECT_EQ(l.find('\0'), std::string::npos) << l;
        EXPECT_EQ(l.find('\n'), std::string::npos) << l;
        EXPECT_EQ(l.find('\a'), std::string::npos) << l;
    }
    EXPECT_TRUE(log.Contains("unknown key 'A?B?'"));
}

}  // namespace

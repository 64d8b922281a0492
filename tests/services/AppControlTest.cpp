/*
 * Exercises the application-control service: which addresses may be opened, how a quit is
 * recorded, and how foreground and background changes are announced. The fixture builds a world,
 * takes its services and loads a small link list, and a recording backend then shows what got past
 * the service's own checks. State reports may come from another thread, but subscribers hear them
 * only when the world steps, so those tests step before checking delivery. The last test swaps the
 * recorder for the system backend and a fake opener script found through PATH.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/RecordingAppBackend.h"
#include "platform/services/Services.h"

namespace servicestest {
namespace {

using namespace engine;
namespace fs = std::filesystem;

// Six entries of which two survive loading. Plain, Script and Local fail on their scheme, while
// Spaced is https but has a space in its address.
ServiceSettings TestLinks() {
    ServiceSettings s;
    s.links = {{"PrivacyPolicy", "https://freezebrawl.example.com/privacy"},
               {"Support", "mailto:help@freezebrawl.example.com"},
               {"Plain", "http://freezebrawl.example.com/insecure"},
               {"Script", "javascript:alert(1)"},
               {"Local", "file:///etc/passwd"},
               {"Spaced", "https://freezebrawl.example.com/a b"}};
    return s;
}

// Members are initialised in the order they are declared, so the log is already capturing when the
// world and its services are built, and the references below stay valid for the whole test.
struct App : ::testing::Test {
    LogCapture log;
    World world;
    Services& services = Services::Of(world);
    AppControl& app = services.app();
    RecordingAppBackend& recorder = *services.recordingApp();
    void SetUp() override { services.Configure(TestLinks()); }
};

TEST_F(App, OnlyTheBuildsHttpsAndMailtoLinksAreOpened) {
    // Links of other schemes or forms never make it into the list.
    ASSERT_EQ(app.links().size(), 2u);
    for (const char* name : {"Plain", "Script", "Local", "Spaced"})
        EXPECT_TRUE(log.Contains(std::string("link '") + name + "'")) << name;

    struct Case {
        const char* url;
        bool opens;
        const char* reason;
    };
    // The reasons pin down the order of the checks. The http address is in the settings yet is
    // refused for its scheme, and the trailing newline is reported before the list is consulted.
    // Matching is exact: an added query or a change of case is enough to miss the list.
    const Case cases[] = {
        {"https://freezebrawl.example.com/privacy", true, ""},
        {"mailto:help@freezebrawl.example.com", true, ""},
        {"https://freezebrawl.example.com/privacy?x=1", false, "it is not one of this build's links"},
        {"HTTPS://FREEZEBRAWL.EXAMPLE.COM/PRIVACY", false, "it is not one of this build's links"},
        {"https://evil.example.org/", false, "it is not one of this build's links"},
        {"http://freezebrawl.example.com/insecure", false, "only https: and mailto: links are opened"},
        {"javascript:alert(1)", false, "only https: and mailto: links are opened"},
        {"file:///etc/passwd", false, "only https: and mailto: links are opened"},
        {"https://freezebrawl.example.com/privacy\n", false, "spaces or control characters"},
        {"", false, "it is empty"},
    };
    for (const Case& c : cases) {
        // Several rows share a reason, so a line left from an earlier row could satisfy this one.
        log.Clear();
        EXPECT_EQ(app.OpenUrl(c.url), c.opens) << c.url;
        if (!c.opens) {
            EXPECT_TRUE(log.Contains("services: refused to open '")) << c.url;
            EXPECT_TRUE(log.Contains(c.reason)) << c.url << " gave " << ::testing::PrintToString(log.Lines());
        }
    }
    // Exactly the allowed ones reached the backend, in order; the dump lists both kinds.
    EXPECT_EQ(recorder.opened, (std::vector<std::string>{"https://freezebrawl.example.com/privacy",
                                                        "mailto:help@freezebrawl.example.com"}));
    EXPECT_EQ(app.openedUrls(), recorder.opened);
    // Ten cases less the two opened; links dropped while loading are not counted as refusals.
    EXPECT_EQ(app.refusedUrls().size(), 8u);
}

TEST_F(App, LinksAreOpenedByNameAndAnUnknownNameIsLogged) {
    EXPECT_TRUE(app.OpenLink("PrivacyPolicy"));
    EXPECT_FALSE(app.OpenLink("Plain"));  // dropped from the list at load
    EXPECT_TRUE(log.Contains("services: no link named 'Plain' in this build"));
    EXPECT_EQ(recorder.opened, (std::vector<std::string>{"https://freezebrawl.example.com/privacy"}));
    // A system that cannot open it says so through the result.
    recorder.openSucceeds = false;
    EXPECT_FALSE(app.OpenLink("Support"));
}

TEST_F(App, QuitIsRecordedAndEndsTheRunUnlessTheStandInHoldsIt) {
    recorder.holdQuit = true;
    app.Quit();
    // A held quit still counts as a request, which is why the next one brings the total to 2.
    EXPECT_EQ(app.quitRequests(), 1);
    EXPECT_FALSE(app.quitRequested());
    recorder.holdQuit = false;
    app.Quit();
    EXPECT_EQ(app.quitRequests(), 2);
    EXPECT_EQ(recorder.quits, 2);
    EXPECT_TRUE(app.quitRequested());
}

TEST_F(App, LifecycleReportsFromAnyThreadReachSubscribersAtTheNextFrameOnlyOnAChange) {
    GameObject* listener = world.CreateGameObject("Listener");
    std::vector<AppState> heard, heardByGone;
    std::thread::id heardOn;
    app.stateChanged.Subscribe(listener, [&](AppState s) {
        heard.push_back(s);
        heardOn = std::this_thread::get_id();
    });
    GameObject* gone = world.CreateGameObject("Gone");
    app.stateChanged.Subscribe(gone, [&](AppState s) { heardByGone.push_back(s); });
    world.Destroy(gone);
    world.Step(0.02f);

    std::thread system([&] {
        app.ReportState(AppState::Background);
        app.ReportState(AppState::Background);  // said twice: announced once
    });
    // Joining first means both reports have been made, so the empty list shows that delivery waits
    // for the step and is not merely late.
    system.join();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(app.state(), AppState::Foreground);
    world.Step(0.02f);
    EXPECT_EQ(heard, (std::vector<AppState>{AppState::Background}));
    // The callback ran on the thread that steps the world, not on the one that reported.
    EXPECT_EQ(heardOn, std::this_thread::get_id());
    EXPECT_EQ(app.state(), AppState::Background);

    app.ReportState(AppState::Foreground);
    world.Step(0.02f);
    EXPECT_EQ(heard, (std::vector<AppState>{AppState::Background, AppState::Foreground}));
    EXPECT_TRUE(heardByGone.empty());
}

// The system backend really hands the address to the desktop's opener: a stand-in xdg-open
// early on PATH writes down what it was given.
TEST_F(App, OpenedAddressesAreKeptBoundedAndCountedInFull) {
    // Three times the history is more than the bound of twice the history checked below, so the
    // recorder must have discarded entries while its total kept counting.
    const int opens = 3 * static_cast<int>(RecordingAppBackend::kHistory);
    for (int i = 0; i < opens; ++i) app.OpenLink("PrivacyPolicy");
    EXPECT_EQ(recorder.openedTotal, opens);
    EXPECT_LE(recorder.opened.size(), 2 * RecordingAppBackend::kHistory);
    EXPECT_LE(app.openedUrls().size(), 2 * AppControl::kUrlHistory);
    EXPECT_EQ(recorder.opened.back(), "https://freezebrawl.example.com/privacy");
}

TEST(SystemAppBackend, HandsTheAddressToTheDesktopOpener) {
    fs::path dir = fs::path(FB_TEST_BINARY_DIR) / ("opener-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path seen = dir / "seen.txt";
    {
        // The inner block closes the stream, so the script is complete on disk and no longer open
        // for writing when it is run.
        std::ofstream script(dir / "xdg-open");
        // The script writes to a temporary name and then renames it, so the polling loop never
        // reads half an address.
        script << "#!/bin/sh\nprintf '%s' \"$1\" > '" << seen.string() << ".tmp' && mv '" << seen.string() << ".tmp' '"
               << seen.string() << "'\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    // Copied into a string because setenv may invalidate the pointer getenv returned.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The folder goes first so this xdg-open is found before a real one; the old entries stay
    // because the script needs mv.
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

    std::unique_ptr<AppBackend> system = CreateSystemAppBackend();
    EXPECT_STREQ(system->Name(), "system");
    const std::string url = "https://freezebrawl.example.com/privacy";
    EXPECT_TRUE(system->OpenUrl(url));
    setenv("PATH", oldPath.c_str(), 1);

    // The opener runs detached from us; give it a moment.
    std::string got;
    // Up to 500 tries 10 ms apart, about five seconds. Until the file exists the read leaves the
    // string empty and the loop goes on.
    for (int i = 0; i < 500 && got.empty(); ++i) {
        std::ifstream in(seen);
        std::getline(in, got);
        if (got.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(got, url);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace servicestest

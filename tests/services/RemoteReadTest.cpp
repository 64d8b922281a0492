/*
 * Exercises remote record reads from endpoint and path checks through transfer to delivery. Most
 * tests pick a network backend and an endpoint, start a read and step the world until nothing is
 * pending, because callbacks run only during a frame. Real transfers go to a local server or a
 * file, while the recording backend lets a test choose the moment of the answer. Further tests
 * cover requesters that are destroyed, a world that ends during a read, and lookups inside a
 * record.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "LocalHttpServer.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/RecordingRemoteBackend.h"
#include "platform/services/Services.h"

namespace servicestest {
namespace {

using namespace engine;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kShortTimeout = 0.4;  // seconds; the stall case waits this long

// Has no behaviour; it only gives a read an owner whose destruction can be tested.
class Requester : public Component {
    FB_COMPONENT(Requester, Component)
public:
    static void describe(TypeBuilder<Requester>&) {}
};
FB_REGISTER_COMPONENT(Requester)

struct Remote : ::testing::Test {
    LogCapture log;
    World world;
    Services& services = Services::Of(world);
    RemoteRecords& remote = services.remote();

    // Call this before ReadNow, since the fixture otherwise keeps the recording backend, which
    // answers only on cue. The short time-out keeps the stalled cases quick.
    void UseNetwork(const std::string& endpoint) {
        remote.UseBackend(CreateNetworkRemoteBackend());
        ASSERT_TRUE(remote.SetEndpoint(endpoint));
        remote.SetTimeout(kShortTimeout);
    }
    // Steps frames until every read has completed (or a generous wall-clock limit passes).
    void StepUntilSettled() {
        // The limit is measured on a real clock because stepping advances only the world's time.
        // The 2 ms sleep in each round gives the worker thread time to make progress.
        const auto limit = Clock::now() + std::chrono::seconds(20);
        while (remote.pendingCount() > 0 && Clock::now() < limit) {
            world.Step(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(remote.pendingCount(), 0u) << "a read never completed";
    }
    // Turns the callback into a return value. The optional stays empty if the callback never ran,
    // which differs from a result that arrived with ok false.
    std::optional<RemoteResult> ReadNow(const std::string& path) {
        std::optional<RemoteResult> got;
        remote.Read(path, nullptr, [&](const RemoteResult& r) { got = r; });
        StepUntilSettled();
        return got;
    }
};

TEST_F(Remote, EveryAnswerOfTheServerCompletesWithTheRightOutcome) {
    struct Case {
        const char* what;
        HttpAnswer answer;
        bool ok;
        const char* error;  // part of the reason
    };
    // The error column holds a fragment to look for in the full reason. Both huge bodies are
    // 10485760 bytes, 160 times the 65536 limit; one announces its length and the other does not,
    // so the limit must hold without a Content-Length. The last case is valid JSON of only 200
    // bytes, so it can fail on depth alone.
    const Case cases[] = {
        {"a good record", HttpAnswer::Body(200, R"({"Banner": "b-1", "Interstitial": "i-1"})"), true, ""},
        {"no answer", HttpAnswer::Stall(), false, "no answer within 0.4 s"},
        {"10 MB announced", HttpAnswer::Huge(10u << 20, true), false, "larger than 65536 bytes"},
        {"10 MB unannounced", HttpAnswer::Huge(10u << 20, false), false, "larger than 65536 bytes"},
        {"a redirect", HttpAnswer::Redirect("http://127.0.0.1:1/elsewhere.json"), false,
         "HTTP status 302 (redirects are not followed)"},
        {"not found", HttpAnswer::Body(404, R"({"error": "not here"})"), false, "HTTP status 404"},
        {"a server fault", HttpAnswer::Body(500, "oops"), false, "HTTP status 500"},
        {"broken JSON", HttpAnswer::Body(200, R"({"Banner": "b-1",)"), false, "the answer is not JSON"},
        {"an empty body", HttpAnswer::Body(200, ""), false, "the answer is not JSON"},
        {"JSON nested too deep", HttpAnswer::Body(200, std::string(100, '[') + std::string(100, ']')), false, "nested deeper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh server for each case gives a new port and an empty request list, which is what
        // lets the check at the end expect exactly one line.
        LocalHttpServer server(c.answer);
        UseNetwork(server.url() + "/db");
        log.Clear();
        std::optional<RemoteResult> got = ReadNow("Admob");
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->ok, c.ok);
        // For the good record the fragment is empty, and find returns 0 for that, so this line
        // only restricts the failing cases.
        EXPECT_NE(got->error.find(c.error), std::string::npos) << got->error;
        if (c.ok) {
            EXPECT_EQ(got->record.Child("Banner").Text(), "b-1");
            EXPECT_EQ(got->record.Child("Interstitial").Text(), "i-1");
        } else {
            EXPECT_TRUE(log.Contains("services: remote read of 'Admob' failed: " + got->error));
        }
        // One request per read, for the record's own path: the redirect was not followed.
        EXPECT_EQ(server.requests(), (std::vector<std::string>{"GET /db/Admob.json HTTP/1.1"}));
    }
}

TEST_F(Remote, AFileEndpointServesTheRecordAtThePathOfOneDatabaseFile) {
    fs::path dir = fs::path(FB_TEST_BINARY_DIR) / ("remote-file-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // it is read.
    std::ofstream(dir / "db.json") << R"({"Admob": {"Banner": "b-2", "Interstitial": "i-2"}, "Count": 3})";
    // With its brackets and quotes this is 70004 bytes of valid JSON, so size is the only reason
    // to refuse it.
    std::ofstream(dir / "big.json") << "[\"" << std::string(70000, 'x') << "\"]";
    UseNetwork("file://" + (dir / "db.json").string());

    std::optional<RemoteResult> admob = ReadNow("Admob");
    ASSERT_TRUE(admob && admob->ok) << (admob ? admob->error : "no result");
    EXPECT_EQ(admob->record.Child("Interstitial").Text(), "i-2");
    EXPECT_EQ(admob->record.Keys(), (std::vector<std::string>{"Banner", "Interstitial"}));
    // The path goes on into the record, so a single text value can be read as a record of its own.
    std::optional<RemoteResult> banner = ReadNow("Admob/Banner");
    EXPECT_EQ(banner->record.Text(), "b-2");
    // Nothing at a path is an answer, not a fault: an absent record.
    std::optional<RemoteResult> missing = ReadNow("Admob/Video");
    EXPECT_TRUE(missing->ok);
    EXPECT_FALSE(missing->record.exists());
    // Children of an absent record can still be asked for; they are absent as well and yield the
    // fallback.
    EXPECT_EQ(missing->record.Child("Anything").Text("fallback"), "fallback");
    EXPECT_EQ(ReadNow("Count")->record.Number(), 3.0);

    UseNetwork("file://" + (dir / "big.json").string());
    // The limit on size applies to files as it does to network answers.
    EXPECT_NE(ReadNow("Admob")->error.find("larger than 65536"), std::string::npos);
    UseNetwork("file://" + (dir / "gone.json").string());
    EXPECT_NE(ReadNow("Admob")->error.find("cannot read"), std::string::npos);
    fs::remove_all(dir);
}

TEST_F(Remote, TheEmbeddedDatabaseHoldsTheAdRecord) {
    UseNetwork("file:remote/Database.json");
    std::optional<RemoteResult> admob = ReadNow("Admob");
    ASSERT_TRUE(admob && admob->ok) << (admob ? admob->error : "no result");
    // Only checks that the values are present, so the embedded ids can change without touching
    // this test.
    EXPECT_FALSE(admob->record.Child("Banner").Text().empty());
    EXPECT_FALSE(admob->record.Child("Interstitial").Text().empty());
}

TEST_F(Remote, EndpointsPathsAndTimeOutsAreCheckedBeforeAnythingIsFetched) {
    struct EndpointCase {
        const char* endpoint;
        bool accepted;
    };
    for (const EndpointCase& c : {EndpointCase{"https://db.freezebrawl.example.com", true},
                                  {"http://127.0.0.1:8080/db", true},
                                  {"http://localhost/db", true},
                                  {"http://[::1]:9/db", true},
                                  {"http://db.freezebrawl.example.com", false},
                                  {"http://127.0.0.1.evil.example/db", false},
                                  {"ftp://db.freezebrawl.example.com", false},
                                  {"https://", false},
                                  {"file:remote/Database.json", true},
                                  {"file:///srv/db.json", true},
                                  {"file:../outside.json", false},
                                  {"file://otherhost/db.json", false},
                                  {"https://db.example.com/a b", false}})
        EXPECT_EQ(remote.SetEndpoint(c.endpoint), c.accepted) << c.endpoint;

    for (const char* good : {"Admob", "Admob/Banner", "a_b-9/C"}) EXPECT_TRUE(RemoteRecords::ValidPath(good)) << good;
    // Segments are made of letters, digits, "_" and "-", joined by single slashes. Empty segments,
    // dots, blanks, "?" and "%" are refused, which keeps a path from changing the address it is
    // added to.
    for (const char* bad : {"", "/Admob", "Admob/", "a//b", "../x", "a b", "a?b", "a.json", "a%2F"})
        EXPECT_FALSE(RemoteRecords::ValidPath(bad)) << bad;

    EXPECT_EQ(RemoteRecords::ClampTimeout(0.25), 0.25);
    EXPECT_EQ(RemoteRecords::ClampTimeout(10), 10);
    EXPECT_EQ(RemoteRecords::ClampTimeout(30), 10);
    // Zero, negative and NaN values become the 10 second maximum rather than an immediate
    // time-out.
    EXPECT_EQ(RemoteRecords::ClampTimeout(0), 10);
    EXPECT_EQ(RemoteRecords::ClampTimeout(-1), 10);
    EXPECT_EQ(RemoteRecords::ClampTimeout(std::nan("")), 10);
    ServiceSettings slow;
    // The same cap applies to a time-out from the settings: 60 becomes 10.
    slow.remoteTimeoutSeconds = 60;
    services.Configure(slow);
    EXPECT_EQ(remote.timeout(), 10);

    // A bad path or a refused endpoint fails through the usual route, never inside Read.
    remote.SetEndpoint("file:remote/Database.json");
    std::optional<RemoteResult> got;
    remote.Read("../etc", nullptr, [&](const RemoteResult& r) { got = r; });
    // Still empty straight after Read: even a failure known at once waits for the next frame, so
    // callers need not expect a callback inside their own call.
    EXPECT_FALSE(got);
    world.Step(0.02f);
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->ok);
    remote.SetEndpoint("ftp://x");
    got.reset();
    remote.Read("Admob", nullptr, [&](const RemoteResult& r) { got = r; });
    world.Step(0.02f);
    ASSERT_TRUE(got);
    EXPECT_NE(got->error.find("no usable remote endpoint"), std::string::npos);
    // Neither refused read got as far as the backend.
    EXPECT_EQ(services.recordingRemote()->started(), 0);
}

TEST_F(Remote, AResultWhoseRequesterWasDestroyedIsDropped) {
    // With the stand-in: the answer arrives on cue, after the requester is gone.
    RecordingRemoteBackend& standIn = *services.recordingRemote();
    GameObject* a = world.CreateGameObject("A");
    GameObject* b = world.CreateGameObject("B");
    int heardA = 0, heardB = 0;
    remote.Read("Admob", a->AddComponent<Requester>(), [&](const RemoteResult&) { ++heardA; });
    remote.Read("Admob", b->AddComponent<Requester>(), [&](const RemoteResult&) { ++heardB; });
    // Both reads are for "Admob", so one transfer serves two callbacks.
    EXPECT_EQ(standIn.started(), 1) << "a second read of a waiting path joins the first";
    world.Destroy(a);
    world.Step(0.02f);
    ASSERT_TRUE(standIn.Reply("Admob", R"({"Banner": "x"})"));
    EXPECT_EQ(heardB, 0) << "results reach game code only at the start of a frame";
    world.Step(0.02f);
    EXPECT_EQ(heardA, 0);
    EXPECT_EQ(heardB, 1);
    // Two callers had joined the read, but only the surviving one counts as delivered.
    EXPECT_EQ(remote.recent().back().delivered, 1);

    // Different paths each take a transfer, up to a bound; past it a read fails at once.
    std::vector<std::string> errors;
    // The loop runs one past the bound on purpose: with 8 allowed, Slot0 to Slot7 start and Slot8
    // is the one that fails.
    for (size_t i = 0; i <= RemoteRecords::kMaxReadsUnderWay; ++i)
        remote.Read("Slot" + std::to_string(i), nullptr, [&](const RemoteResult& r) { errors.push_back(r.error); });
    world.Step(0.02f);
    EXPECT_EQ(errors, (std::vector<std::string>{"too many reads under way (8 paths)"}));
    EXPECT_EQ(standIn.pending().size(), RemoteRecords::kMaxReadsUnderWay);

    // With a real worker: the requester dies while the server is still thinking.
    LocalHttpServer server(HttpAnswer::Stall());
    // Replaces the recording backend, so standIn must not be used from here on.
    UseNetwork(server.url());
    GameObject* c = world.CreateGameObject("C");
    int heardC = 0;
    remote.Read("Admob", c->AddComponent<Requester>(), [&](const RemoteResult&) { ++heardC; });
    world.Destroy(c);
    // The server never answers, so the read settles through the 0.4 s time-out. It completes
    // normally but has nobody to deliver to.
    StepUntilSettled();
    EXPECT_EQ(heardC, 0);
    EXPECT_EQ(remote.recent().back().delivered, 0);
}

TEST(RemoteShutdown, AWorldEndingWithAReadInFlightStopsItsWorker) {
    // Declared outside the block, as is heard, so both outlive the world and the read that uses
    // them.
    LocalHttpServer server(HttpAnswer::Stall());
    int heard = 0;
    {
        World world;
        RemoteRecords& remote = Services::Of(world).remote();
        remote.UseBackend(CreateNetworkRemoteBackend());
        ASSERT_TRUE(remote.SetEndpoint(server.url()));
        remote.SetTimeout(10);  // the full time-out: only cancelling ends it early
        remote.Read("Admob", nullptr, [&](const RemoteResult&) { ++heard; });
        // Waits up to 50 * 10 ms, half a second, for the request to arrive, so that the world
        // really ends in the middle of a transfer. No frame is stepped in between.
        for (int i = 0; i < 50 && server.requests().empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(server.requests().size(), 1u);
    }
    EXPECT_EQ(heard, 0);  // nobody is left to hear it
}

TEST(RemoteRecordLookup, ChildrenAndPathsOfARecord) {
    RemoteRecord r(nlohmann::json::parse(R"({"Admob": {"Banner": "b", "Ids": {"Deep": "d"}}, "On": true})"));
    // At walks a slash-separated path and gives the same result as chained Child calls.
    EXPECT_EQ(r.At("Admob/Ids/Deep").Text(), "d");
    EXPECT_EQ(r.Child("Admob").Child("Banner").Text(), "b");
    EXPECT_TRUE(r.Child("Admob").HasChildren());
    EXPECT_FALSE(r.At("Admob/Banner/More").exists());  // below a text value
    EXPECT_EQ(r.Child("On").Bool(), true);
    // A value that is not text is not converted; Text returns the fallback even though the record
    // exists.
    EXPECT_EQ(r.Child("On").Text("no text"), "no text");
    EXPECT_EQ(RemoteRecord().Dump(), "null");
}

}  // namespace
}  // namespace servicestest

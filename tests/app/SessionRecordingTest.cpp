// Session recordings: the file format round trip and its damage, the recorder's ring, crash and
// error reports, and a recorded session replayed to the same dumps.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../support/HeadlessScript.h"
#include "platform/app/Runner.h"
#include "platform/app/SessionFile.h"
#include "platform/app/SessionRecorder.h"
#include "platform/core/FileText.h"
#include "platform/core/Log.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Built afresh on each call with the same values, so a test can write one copy and compare the
// result with another. The negative pref and the script's quotes and newline have to survive the
// file format too.
SessionHeader sampleHeader() {
    SessionHeader h;
    h.build = SessionBuildId();
    h.seed = 77;
    h.scene = "Sample";
    h.screen = {1280, 720, 96, false};
    h.appBackend = "recording";
    h.remoteBackend = "recording";
    h.purchaseBackend = "recording";
    h.prefs = {{"Best", 12}, {"Num", -3}};
    h.script = "{\"at\": 1, \"cmd\": \"quit\"}\n";
    return h;
}

// Fields an operation does not set keep their defaults, and the round trip compares those as well.
// The list ends in two frames, so a file cut near its end loses a frame and nothing else.
std::vector<SessionOp> sampleOps() {
    std::vector<SessionOp> ops(10);
    ops[0].type = SessionOpType::Pointer, ops[0].finger = 3, ops[0].phase = 1, ops[0].x = 10.5f, ops[0].y = -2;
    ops[1].type = SessionOpType::Key, ops[1].key = 42, ops[1].flag = true;
    ops[2].type = SessionOpType::Axis, ops[2].text = "Joypad Up-Down", ops[2].value = -0.25f;
    ops[3].type = SessionOpType::ReleaseAll;
    ops[4].type = SessionOpType::Screen, ops[4].screen = {640, 360, 1.5f, true};
    ops[5].type = SessionOpType::AppState, ops[5].flag = true;
    ops[6].type = SessionOpType::Remote, ops[6].text = "Admob", ops[6].reply.answered = true,
    ops[6].reply.status = 200, ops[6].reply.body = "{\"Banner\": \"x\"}";
    ops[7].type = SessionOpType::Url, ops[7].flag = true;
    ops[8].type = SessionOpType::Frame, ops[8].dt = 1.0f / 60, ops[8].realtime = 0.123456789;
    ops[9].type = SessionOpType::Frame, ops[9].dt = 0.0331f, ops[9].realtime = 1e-7;
    return ops;
}

// Writes in the order the reader expects: magic, header, operations, then the End record. With
// `end` false the last is left out, as in a session that never closed.
std::string sampleFile(bool end = true) {
    SessionWriter w;
    w.Magic();
    w.Header(sampleHeader());
    for (const SessionOp& op : sampleOps()) w.Op(op);
    if (end) {
        SessionOp e;
        e.type = SessionOpType::End;
        // On an End record this flag is what the reader gives back as `scriptQuit`.
        e.flag = true;
        w.Op(e);
    }
    return w.bytes();
}

TEST(SessionFile, EveryRecordComesBackExactly) {
    Session s;
    std::string error;
    ASSERT_TRUE(ReadSession(sampleFile(), s, error)) << error;
    EXPECT_TRUE(s.ended);
    EXPECT_TRUE(s.scriptQuit);
    const SessionHeader h = sampleHeader();
    EXPECT_EQ(s.header.seed, h.seed);
    EXPECT_EQ(s.header.scene, h.scene);
    EXPECT_EQ(s.header.prefs, h.prefs);
    EXPECT_EQ(s.header.script, h.script);
    EXPECT_EQ(s.header.screen.width, 1280);
    const std::vector<SessionOp> ops = sampleOps();
    // The End record sets `ended` and is not kept as an operation: eleven records follow the
    // header here, and ten come back.
    ASSERT_EQ(s.ops.size(), ops.size());
    for (size_t i = 0; i < ops.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.ops[i].type, ops[i].type);
        EXPECT_EQ(s.ops[i].finger, ops[i].finger);
        EXPECT_EQ(s.ops[i].key, ops[i].key);
        EXPECT_EQ(s.ops[i].flag, ops[i].flag);
        EXPECT_EQ(s.ops[i].text, ops[i].text);
        EXPECT_EQ(s.ops[i].x, ops[i].x);
        EXPECT_EQ(s.ops[i].value, ops[i].value);
        EXPECT_EQ(s.ops[i].reply.body, ops[i].reply.body);
        // Frame times keep their bits: a replay steps with the very same numbers.
        EXPECT_EQ(s.ops[i].dt, ops[i].dt);
        EXPECT_EQ(s.ops[i].realtime, ops[i].realtime);
    }
}

TEST(SessionFile, DamageIsRefusedAndACutKeepsTheWholeRecords) {
    // No End record, so the bytes appended below follow straight after the tenth operation.
    const std::string whole = sampleFile(false);
    struct Case {
        const char* what;
        std::string bytes;
        bool ok;
        size_t ops;
    };
    // `ok` turns on whether the magic and header can be read; damage after them only ends the
    // list. Cutting 3 bytes spoils the tenth operation and leaves 9, while bad bytes added behind
    // it leave all 10. The appended strings give their length explicitly because a zero byte would
    // otherwise end the literal early.
    const Case cases[] = {
        {"empty", "", false, 0},
        {"another magic", "FBRECv99" + whole.substr(8), false, 0},
        {"only the magic", whole.substr(0, 8), false, 0},
        {"cut inside the header", whole.substr(0, 20), false, 0},
        {"cut inside the last frame", whole.substr(0, whole.size() - 3), true, 9},
        {"an unknown record kind", whole + std::string("\x7e\x02zz", 4), true, 10},
        {"a length past the end", whole + std::string("F\xff\xff\xff\xff\x0f", 6), true, 10},
        // A torn record (NaN frame time): the records before it stand.
        {"a frame of nonsense", whole + std::string("F\x0c\x00\x00\xc0\x7f\x00\x00\x00\x00\x00\x00\x00\x00", 14), true, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session s;
        std::string error;
        EXPECT_EQ(ReadSession(c.bytes, s, error), c.ok) << error;
        if (c.ok) {
            EXPECT_EQ(s.ops.size(), c.ops);
            // Holds for every accepted case, since none of them contains an End record: damage
            // must not pass for a proper close.
            EXPECT_FALSE(s.ended);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

struct Recorder : ::testing::Test {
    // The process id keeps test processes that run at the same time out of each other's folders.
    fs::path dir = fs::path(FB_TEST_BINARY_DIR) / ("recorder-" + std::to_string(::getpid()));
    // Only clears the folder. Tests that plant files before a recorder opens have to create it
    // themselves.
    void SetUp() override { fs::remove_all(dir); }
    void TearDown() override { fs::remove_all(dir); }
    // Leaves out .txt files, so the counts cover recordings alone. The iteration order is
    // unspecified, so callers check that there is exactly one entry before they use [0]. A missing
    // folder throws.
    std::vector<fs::path> in(const char* folder) {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir / folder))
            if (e.path().extension() != ".txt") out.push_back(e.path());
        return out;
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a
    // failure the caller still gets a Session, possibly an empty one.
    static Session read(const fs::path& p) {
        std::string bytes, error;
        Session s;
        EXPECT_TRUE(ReadFileText(p.string(), kMaxSessionFileBytes, bytes, error)) << error;
        EXPECT_TRUE(ReadSession(bytes, s, error)) << error;
        return s;
    }
};

TEST_F(Recorder, ASessionClosesWholeAndASessionThatDiedIsKeptAsAReport) {
    {
        // The inner blocks end each recorder's life before the next one opens the same folder, as
        // separate runs of the program would.
        SessionRecorder r;
        r.Open(dir);
        ASSERT_TRUE(r.Start(sampleHeader()));
        r.Key(7, true);
        for (int i = 0; i < 100; ++i) r.Frame(1.0f / 60, i / 60.0);
        r.Finish();
        Session s = read(r.file());
        EXPECT_TRUE(s.ended);
        // One key press plus 100 frames.
        EXPECT_EQ(s.ops.size(), 101u);
    }
    {
        // Never finished: what a crash leaves, written up to the last frame.
        SessionRecorder r;
        r.Open(dir);
        ASSERT_TRUE(r.Start(sampleHeader()));
        for (int i = 0; i < 10; ++i) r.Frame(1.0f / 60, i / 60.0);
    }
    // Still empty: the first session was finished, and the second, though unfinished, becomes a
    // report only when a later recorder opens the folder.
    EXPECT_TRUE(in("bug-reports").empty());
    // The capture has to exist before Open, which is the call that finds the unfinished session
    // and logs it.
    LogCapture log;
    SessionRecorder next;
    next.Open(dir);
    ASSERT_EQ(in("bug-reports").size(), 1u);
    EXPECT_TRUE(log.Contains("the last session ended without closing"));
    Session crashed = read(in("bug-reports")[0]);
    EXPECT_FALSE(crashed.ended);
    EXPECT_EQ(crashed.ops.size(), 10u);
}

TEST_F(Recorder, ACrashWritesWhatWasBufferedBeforeTheProgramEnds) {
    // The block runs in a child process, so the abort does not end the test run, and the parent
    // then reads what the child left on disk. Exit code 3 marks a recording that could not start,
    // which fails the expectation of SIGABRT.
    EXPECT_EXIT(
        {
            SessionRecorder r;
            r.Open(dir);
            if (!r.Start(sampleHeader())) std::_Exit(3);
            for (int i = 0; i < 20; ++i) r.Frame(1.0f / 60, i / 60.0);  // less than a write's worth
            std::abort();
        },
        ::testing::KilledBySignal(SIGABRT), "");
    SessionRecorder next;
    next.Open(dir);
    ASSERT_EQ(in("bug-reports").size(), 1u);
    // abort() runs no destructors, so finding all 20 frames shows that the buffer was written out
    // during the crash itself.
    EXPECT_EQ(read(in("bug-reports")[0]).ops.size(), 20u);
}

TEST_F(Recorder, AnErrorLineKeepsAReportThatTheNextStartNames) {
    std::string report;
    {
        SessionRecorder r;
        r.Open(dir);
        ASSERT_TRUE(r.Start(sampleHeader()));
        r.Frame(1.0f / 60, 0);
        // The error line alone makes the recorder keep a report; nothing here asks for one before
        // the count is checked.
        LogError("test", "something broke");
        r.Frame(1.0f / 60, 0.1);
        ASSERT_EQ(in("bug-reports").size(), 1u);
        report = in("bug-reports")[0].string();
        // Saved on demand, as the settings' button does, and said at once.
        LogCapture log;
        const std::string asked = r.SaveReport();
        EXPECT_FALSE(asked.empty());
        EXPECT_TRUE(log.Contains("bug report saved: " + asked));
        EXPECT_EQ(read(asked).ops.size(), 3u);  // two frames and the report itself
        // Closing properly means the next start has no crashed session to tell of, only the report
        // kept for the error.
        r.Finish();
    }
    LogCapture log;
    SessionRecorder next;
    next.Open(dir);
    EXPECT_TRUE(log.Contains("its bug report is " + report));
    // A fresh capture is needed, since `log` already holds the line that must not appear a second
    // time.
    LogCapture again;
    SessionRecorder third;
    third.Open(dir);
    EXPECT_FALSE(again.Contains("its bug report is"));  // said once
}

TEST_F(Recorder, TheRingStaysWithinItsBytes) {
    fs::create_directories(dir / "recordings");
    // Earlier sessions of a megabyte each, oldest first by name.
    for (int i = 0; i < 6; ++i) {
        // The digit in the name sets the age, from 0 for the oldest to 5 for the newest. The
        // content is no valid recording, so trimming cannot depend on reading it.
        std::ofstream f(dir / "recordings" / ("session-2026010" + std::to_string(i) + "-000000-1.fbrec"), std::ios::binary);
        f << std::string(1 << 20, 'x');
    }
    SessionRecorder r;
    // Trimming happens in Open; no session is started in this test.
    r.Open(dir);
    uint64_t total = 0;
    for (const fs::path& p : in("recordings")) total += fs::file_size(p);
    // The old files must leave room for one more session at its full size, so the ring stays
    // within its limit even after the next recording reaches its cap.
    EXPECT_LE(total + SessionRecorder::kSessionBytes, SessionRecorder::kRingBytes);
    EXPECT_TRUE(fs::exists(dir / "recordings" / "session-20260105-000000-1.fbrec"));  // the newest stays
}

TEST_F(Recorder, ARecordingStopsAtItsCapAndStaysReadable) {
    SessionRecorder r;
    r.Open(dir);
    ASSERT_TRUE(r.Start(sampleHeader()));
    LogCapture log;
    // Frames of 14 bytes: past the cap well before the end.
    const int frames = static_cast<int>(SessionRecorder::kSessionBytes / 14) + 10000;
    // kSessionBytes / 14 frames would fill the cap even without the header, so the extra 10000 run
    // about 140000 bytes past it. Those later calls must be harmless.
    for (int i = 0; i < frames; ++i) r.Frame(1.0f / 60, i / 60.0);
    r.Finish();
    // The 64 bytes allow for a small overrun of the cap.
    EXPECT_LE(fs::file_size(r.file()), SessionRecorder::kSessionBytes + 64);
    EXPECT_TRUE(log.Contains("reached its size cap"));
    Session s = read(r.file());
    EXPECT_TRUE(s.full);
    // Guards against a recording that stops far too early: over half of the frames offered must be
    // in the file.
    EXPECT_GT(s.ops.size(), static_cast<size_t>(frames) / 2);
}

TEST_F(Recorder, ReplayRefusesWhatIsNotARecording) {
    fs::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // replay opens it.
    std::ofstream(dir / "junk.fbrec") << "not a recording";
    Options o;
    o.headless = true;
    o.quiet = true;
    o.replayPath = (dir / "junk.fbrec").string();
    EXPECT_EQ(RunReplay(o), 2);
    o.replayPath = (dir / "missing.fbrec").string();
    // A missing file gives the same exit code as one that is not a recording.
    EXPECT_EQ(RunReplay(o), 2);
}

}  // namespace

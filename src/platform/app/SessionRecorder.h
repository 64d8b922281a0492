#pragma once
// Records a windowed session into the data folder as it is played, so that any session can be
// replayed exactly (--replay FILE) and a bug report is a reproduction, not a description.
//
//   <data>/recordings/   the ring: this session's recording and the latest earlier ones,
//                        kRingBytes together at most (oldest removed first)
//   <data>/bug-reports/  reports: a session that crashed (found at the next start), a session
//                        in which an error was logged, and those saved from the settings
//
// What is recorded is only what the game received (see SessionFile.h): input, frame times,
// screen and app-state changes, service answers, and the saved values it started from.
//
// The runner calls the recording operations at the edges of its loop, on the main thread
// (AppState may come from the system's thread and is locked). The bytes reach the file about
// once a second; on a crash signal whatever is buffered is written before the program ends.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>

#include "platform/app/SessionFile.h"
#include "platform/core/Log.h"

namespace engine {

class SessionRecorder {
public:
    // The ring's size on disk, this session included, and one session's share of it: about an
    // hour of play at 60 frames a second.
    static constexpr uint64_t kRingBytes = 4u << 20;
    static constexpr uint64_t kSessionBytes = 3u << 20;
    static constexpr int kMaxReports = 8;

    SessionRecorder();
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // At start-up, before anything else is logged: keeps the recording of an earlier session
    // that did not close as a report, says where the reports of earlier sessions are, and
    // trims the ring.
    void Open(const std::filesystem::path& dataDir);
    // Starts this session's file. False (logged) when nothing can be recorded; the game plays
    // on regardless.
    bool Start(const SessionHeader& header);
    bool recording() const { return fd_ >= 0; }

    void Pointer(int finger, int phase, float x, float y);
    void Key(int key, bool down);
    void Axis(std::string_view name, float value);
    void ReleaseAll();
    void Screen(const SessionScreen& screen);
    void AppState(bool background);
    void Remote(std::string_view path, const RemoteReply& reply);
    void Url(bool opened);
    // Before each World::Step. Writes the buffer now and then, and keeps a report once an
    // error has been logged.
    void Frame(float dt, double realtime);
    // Writes what is buffered (the system may end the app without a word: going to the
    // background, or told it terminates). Thread-safe.
    void Flush() { writeBuffer(); }
    // Closes the recording as a whole session; `scriptQuit`: the loop ended when the script's
    // due lines quit, after the last frame.
    void Finish(bool scriptQuit = false);

    // Copies the recording so far into bug-reports/ and returns the copy's path (empty, logged,
    // when there is nothing to copy). `announceLater`: the path is said at the next start
    // rather than now.
    std::string SaveReport(bool announceLater = false);

    const std::filesystem::path& file() const { return path_; }
    const std::filesystem::path& reportsDir() const { return reports_; }

private:
    class ErrorWatch : public LogSink {
    public:
        void Write(LogLevel level, std::string_view line) override;
        std::atomic<bool> seen{false};
    };

    void op(const SessionOp& op);
    bool writeBuffer();
    void keepUnclosedSessions();
    void announceReports();
    void trimRing();
    static void onCrash(int signal);

    std::mutex mutex_;
    SessionWriter writer_;
    std::filesystem::path dir_, reports_, path_;
    std::atomic<int> fd_{-1};
    uint64_t written_ = 0;
    std::atomic<int> framesSinceWrite_{0};
    int errorReports_ = 0;
    ErrorWatch errors_;
};

// What the player hears of a bug report saved on demand (a replay says the same).
void LogBugReportSaved(const std::string& path);

// The build that made a recording: a replay by another build may differ.
const char* SessionBuildId();
// A hash of every file of the assets folder (names and bytes): a replay over other scenes or
// templates may differ too.
uint64_t AssetsFingerprint();

}  // namespace engine

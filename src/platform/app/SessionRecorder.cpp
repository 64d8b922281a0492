/*
 * Writes a session's input and frame times to a file while it runs, and keeps copies as bug
 * reports when something went wrong. Open deals with what earlier runs left and must come before
 * Start, which creates the file. The recording calls each build a SessionOp, op appends it to the
 * writer's buffer under the mutex, and writeBuffer moves that buffer to disk. fd_ is the switch
 * they share: while it is -1, operations are dropped. The file name ends in .open until Finish
 * renames it, which is how a later start finds sessions that never closed.
 */
#include "platform/app/SessionRecorder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <signal.h>

#include <csignal>
#include <iterator>
#include <ctime>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/core/CacheFile.h"
#include "platform/core/FileText.h"
#include "platform/data/Resources.h"

#ifndef FB_VERSION
#define FB_VERSION "dev"
#endif

namespace engine {
namespace fs = std::filesystem;
namespace {

// Comes after kSuffix in the name, so a search for kSuffix does not match a recording still being
// written, by this or another instance.
constexpr const char* kOpenSuffix = ".open";
constexpr const char* kSuffix = ".fbrec";
// One report path per line, appended by SaveReport(true) and read then deleted by announceReports
// at the next start.
constexpr const char* kNotices = "unannounced.txt";
// A report copies the recording; more than this many per session would only repeat the first.
constexpr int kMaxErrorReports = 3;
// Bytes kept in memory between writes: about a second of frames, far less under heavy input.
constexpr size_t kBufferBytes = 64 * 1024;
constexpr int kFramesPerWrite = 60;

// The recorder whose buffer the crash handler writes out, null when there is none. Atomic because
// the handler can interrupt the program anywhere.
std::atomic<SessionRecorder*> gActive{nullptr};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// The handlers found at installation, at the same indices as kCrashSignals.
struct sigaction gPrevious[std::size(kCrashSignals)];

// UTC in a fixed-width form, so sorting names as text also sorts them by time, whatever the time
// zone.
std::string stamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char s[32];
    std::strftime(s, sizeof s, "%Y%m%d-%H%M%S", &tm);
    return s;
}

bool endsWith(const std::string& s, std::string_view suffix) {
    // The length test comes first: without it the subtraction would wrap around for a name shorter
    // than the suffix.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A folder that is missing or cannot be read gives an empty list, or what was found up to the
// error.
std::vector<fs::path> filesEnding(const fs::path& dir, std::string_view suffix) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && endsWith(it->path().filename().string(), suffix)) out.push_back(it->path());
    // Names start with the time: sorted by name is oldest first.
    std::sort(out.begin(), out.end());
    return out;
}

bool copyFile(const fs::path& from, const fs::path& to) {
    std::string bytes, error;
    if (!ReadFileText(from.string(), kMaxSessionFileBytes, bytes, error)) return false;
    return WriteFileWhole(to, {std::as_bytes(std::span<const char>(bytes))}, "recording", "the bug report");
}

// Removes the first files in name order until `keep` remain: with 10 files and keep 8, indices 0
// and 1 go. Adding on the left avoids an unsigned wrap when there are fewer files than keep.
void trimTo(const fs::path& dir, std::string_view suffix, size_t keep) {
    std::vector<fs::path> files = filesEnding(dir, suffix);
    std::error_code ec;
    for (size_t i = 0; i + keep < files.size(); ++i) fs::remove(files[i], ec);
}

}  // namespace

// The literals join at compile time, so FB_VERSION must be a string literal; the default gives
// "freezebrawl dev".
const char* SessionBuildId() { return "freezebrawl " FB_VERSION; }

uint64_t AssetsFingerprint() {
    const fs::path root = Resources::Root();
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    // Directory order differs between file systems, and the hash depends on order.
    std::sort(files.begin(), files.end());
    uint64_t h = kHashSeed;
    std::string bytes;
    for (const fs::path& f : files) {
        if (!ReadCacheFile(f, kMaxDataFileBytes, bytes)) continue;
        // Each file's hash seeds the next. The path is taken relative to the root and with forward
        // slashes, so the same assets in another place give the same value.
        h = HashParts({fs::relative(f, root, ec).generic_string(), bytes}, h);
    }
    return h;
}

// Only raises a flag that Frame picks up later. writeBuffer logs while it holds mutex_, so
// recording or saving from here could lock that mutex twice.
void SessionRecorder::ErrorWatch::Write(LogLevel level, std::string_view) {
    if (level == LogLevel::Error) seen = true;
}

SessionRecorder::SessionRecorder() = default;

SessionRecorder::~SessionRecorder() {
    // First of all, so that a crash during destruction does not reach into a recorder that is
    // going away.
    if (gActive.load() == this) gActive = nullptr;
    RemoveLogSink(&errors_);
    // Not finished: the file stays as a session that did not close, as after a crash.
    if (fd_ >= 0) {
        writeBuffer();
        ::close(fd_);
    }
}

void SessionRecorder::Open(const fs::path& dataDir) {
    if (dataDir.empty()) return;
    dir_ = dataDir / "recordings";
    reports_ = dataDir / "bug-reports";
    std::error_code ec;
    fs::create_directories(dir_, ec);
    fs::create_directories(reports_, ec);
    // Before trimRing, so that the crash reports made here count towards kMaxReports.
    keepUnclosedSessions();
    announceReports();
    trimRing();
}

bool SessionRecorder::Start(const SessionHeader& header) {
    if (dir_.empty()) return false;
    if (DiskNearlyFull(dir_)) {
        LogWarning("recording", "the disk is nearly full; this session is not recorded");
        return false;
    }
    // The process id keeps two instances started in the same second from sharing a file.
    path_ = dir_ / ("session-" + stamp() + "-" + std::to_string(::getpid()) + kSuffix + kOpenSuffix);
    // O_CLOEXEC also matters for the lock below: a child process that inherited the descriptor
    // would hold the lock after the game had died.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0) {
        LogWarning("recording", "cannot write " + path_.string() + "; this session is not recorded");
        return false;
    }
    written_ = 0;
    framesSinceWrite_ = 0;
    writer_.bytes().clear();
    // Held while the session runs: a later start tells a running session from a crashed one.
    ::flock(fd_, LOCK_EX | LOCK_NB);
    writer_.Magic();
    writer_.Header(header);
    // The header goes to disk at once, so even a session that crashes before its first periodic
    // write has a beginning. On failure neither the log sink nor the crash handler has been told
    // of this recorder.
    if (!writeBuffer()) return false;
    AddLogSink(&errors_);
    gActive = this;
    // Once per process: a second installation would store onCrash itself in gPrevious, and the
    // handler would then hand the signal back to itself.
    static bool installed = false;
    if (!installed) {
        installed = true;
        struct sigaction a{};
        a.sa_handler = &SessionRecorder::onCrash;
        sigemptyset(&a.sa_mask);
        for (size_t i = 0; i < std::size(kCrashSignals); ++i) ::sigaction(kCrashSignals[i], &a, &gPrevious[i]);
    }
    return true;
}

void SessionRecorder::onCrash(int signal) {
    // Only what is safe in a signal handler: the buffer to the file with write(2). The main
    // thread, which alone fills the buffer, is the one that crashed or is stopped meanwhile.
    if (SessionRecorder* r = gActive.exchange(nullptr); r && r->fd_ >= 0) {
        // Read without mutex_, because the interrupted thread may be holding it and waiting here
        // would hang the program.
        const std::string& b = r->writer_.bytes();
        if (!b.empty() && ::write(r->fd_, b.data(), b.size()) < 0) {}
    }
    // Then whatever handled it before (the default, or a sanitizer's report).
    for (size_t i = 0; i < std::size(kCrashSignals); ++i)
        if (kCrashSignals[i] == signal) ::sigaction(signal, &gPrevious[i], nullptr);
    // The signal is blocked while its own handler runs, so this one is delivered on return and
    // goes to the restored handler.
    std::raise(signal);
}

void SessionRecorder::keepUnclosedSessions() {
    for (const fs::path& p : filesEnding(dir_, kOpenSuffix)) {
        // O_NOFOLLOW makes the open fail on a symbolic link, and such an entry is skipped.
        const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        // Another instance of the game still writes this one.
        const bool running = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        ::close(fd);
        if (running) continue;
        std::string name = p.filename().string();
        // Drops ".open", so session-X.fbrec.open becomes crash-session-X.fbrec and trimTo counts
        // it among the reports.
        name.resize(name.size() - std::string_view(kOpenSuffix).size());
        const fs::path report = reports_ / ("crash-" + name);
        std::error_code ec;
        fs::rename(p, report, ec);
        if (ec) {
            // A recording that cannot be moved is deleted, or each later start would come across
            // it again.
            fs::remove(p, ec);
            continue;
        }
        LogWarning("recording", "the last session ended without closing; its recording is kept as " +
                                    report.string() + " (replay it with --replay)");
    }
}

void SessionRecorder::announceReports() {
    const fs::path notices = reports_ / kNotices;
    std::string text, error;
    if (!ReadFileText(notices.string(), 64 * 1024, text, error)) return;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && fs::exists(line))
            LogWarning("recording", "an error was logged in an earlier session; its bug report is " + line);
    std::error_code ec;
    // Deleted once read, so each report is announced a single time.
    fs::remove(notices, ec);
}

void SessionRecorder::trimRing() {
    // Earlier sessions keep what this one leaves of the ring, the newest first.
    std::vector<fs::path> files = filesEnding(dir_, kSuffix);
    uint64_t total = 0;
    std::error_code ec;
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        total += fs::file_size(*it, ec);
        // Leaves room for a full session: 4 MiB less 3 MiB is 1 MiB for earlier ones. With files
        // of 0.4, 0.5 and 0.3 MiB, newest first, the totals are 0.4, 0.9 and 1.2, so the third is
        // removed.
        if (total + kSessionBytes > kRingBytes) fs::remove(*it, ec);
    }
    trimTo(reports_, kSuffix, kMaxReports);
}

void SessionRecorder::op(const SessionOp& o) {
    std::lock_guard lock(mutex_);
    // Tested under the lock, since writeBuffer may close the file from another thread.
    if (fd_ < 0) return;
    writer_.Op(o);
}

// Like the other recording calls, sets only the fields its type uses and leaves the rest at their
// defaults.
void SessionRecorder::Pointer(int finger, int phase, float x, float y) {
    SessionOp o;
    o.type = SessionOpType::Pointer;
    o.finger = finger;
    o.phase = static_cast<uint8_t>(phase);
    o.x = x;
    o.y = y;
    op(o);
}

void SessionRecorder::Key(int key, bool down) {
    SessionOp o;
    o.type = SessionOpType::Key;
    o.key = key;
    o.flag = down;
    op(o);
}

void SessionRecorder::Axis(std::string_view name, float value) {
    SessionOp o;
    o.type = SessionOpType::Axis;
    o.text = std::string(name);
    o.value = value;
    op(o);
}

void SessionRecorder::ReleaseAll() {
    SessionOp o;
    o.type = SessionOpType::ReleaseAll;
    op(o);
}

void SessionRecorder::Screen(const SessionScreen& screen) {
    SessionOp o;
    o.type = SessionOpType::Screen;
    o.screen = screen;
    op(o);
}

void SessionRecorder::AppState(bool background) {
    SessionOp o;
    o.type = SessionOpType::AppState;
    o.flag = background;
    op(o);
}

void SessionRecorder::Remote(std::string_view path, const RemoteReply& reply) {
    SessionOp o;
    o.type = SessionOpType::Remote;
    o.text = std::string(path);
    o.reply = reply;
    op(o);
}

void SessionRecorder::Url(bool opened) {
    SessionOp o;
    o.type = SessionOpType::Url;
    o.flag = opened;
    op(o);
}

void SessionRecorder::Frame(float dt, double realtime) {
    SessionOp o;
    o.type = SessionOpType::Frame;
    o.dt = dt;
    o.realtime = realtime;
    op(o);
    if (fd_ < 0) return;
    // Whichever limit comes first: 60 frames, or 64 KiB when input is heavy.
    if (++framesSinceWrite_ >= kFramesPerWrite || writer_.bytes().size() >= kBufferBytes) writeBuffer();
    // The exchange clears the flag even when the limit of reports is reached, and several errors
    // within one frame make one report.
    if (errors_.seen.exchange(false) && errorReports_ < kMaxErrorReports) {
        ++errorReports_;
        SaveReport(true);
    }
}

bool SessionRecorder::writeBuffer() {
    // Held for the whole write: an operation appended meanwhile could reallocate the string that p
    // points into.
    std::lock_guard lock(mutex_);
    framesSinceWrite_ = 0;
    if (fd_ < 0) return false;
    std::string& b = writer_.bytes();
    // With 3145000 bytes written and 1000 buffered, the sum of 3146000 exceeds 3145728, so the
    // whole buffer is replaced by one Full operation.
    if (written_ + b.size() > kSessionBytes) {
        // The cap: the session so far stays replayable, the rest goes unrecorded.
        b.clear();
        SessionOp full;
        full.type = SessionOpType::Full;
        writer_.Op(full);
        LogWarning("recording", "this session's recording reached its size cap; the rest is not recorded");
    }
    const char* p = b.data();
    size_t left = b.size();
    // write may accept only part of the data, so p and left advance by what was taken. An
    // interrupted call is repeated; any other failure ends the recording.
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            LogWarning("recording", "cannot write " + path_.string() + "; the rest of this session is not recorded");
            ::close(fd_);
            fd_ = -1;
            b.clear();
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
        written_ += static_cast<uint64_t>(n);
    }
    // An operation's first byte is read as its type. The marker is alone in the buffer, so the
    // file is closed after it reaches the disk.
    const bool full = !b.empty() && static_cast<SessionOpType>(b[0]) == SessionOpType::Full;
    b.clear();
    if (full) {
        ::close(fd_);
        fd_ = -1;
    }
    return true;
}

void LogBugReportSaved(const std::string& path) {
    if (path.empty()) LogWarning("recording", "no bug report could be saved: this session is not recorded");
    else LogWarning("recording", "bug report saved: " + path + " (replay it with --replay)");
}

std::string SessionRecorder::SaveReport(bool announceLater) {
    const bool usable = !path_.empty() && !DiskNearlyFull(reports_);
    const fs::path report = reports_ / ("report-" + stamp() + "-" + std::to_string(::getpid()) + "-" +
                                        std::to_string(errorReports_) + kSuffix);
    if (!announceLater) {
        // The game shows the outcome: noted before the copy, so the report replays it too.
        SessionOp o;
        o.type = SessionOpType::Report;
        o.text = usable ? report.string() : std::string();
        op(o);
    }
    // An already closed file is copied as it stands; an open one first gets the buffered
    // operations, or the copy would lack the latest frames.
    bool saved = usable && (fd_ < 0 || writeBuffer()) && copyFile(path_, report);
    if (saved) trimTo(reports_, kSuffix, kMaxReports);
    const std::string where = saved ? report.string() : std::string();
    if (!announceLater) LogBugReportSaved(where);
    else if (saved) std::ofstream(reports_ / kNotices, std::ios::app) << where << "\n";
    return where;
}

void SessionRecorder::Finish(bool scriptQuit) {
    if (gActive.load() == this) gActive = nullptr;
    RemoveLogSink(&errors_);
    if (fd_ < 0) return;
    SessionOp end;
    end.type = SessionOpType::End;
    end.flag = scriptQuit;
    op(end);
    writeBuffer();
    // writeBuffer may have closed the file itself, and then there is nothing left to close or
    // rename.
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
        fs::path closed = path_;
        closed.replace_extension();  // drops ".open"
        std::error_code ec;
        fs::rename(path_, closed, ec);
        // Follows the rename only if it worked, so file() and SaveReport keep pointing at a file
        // that exists.
        if (!ec) path_ = closed;
    }
}

}  // namespace engine

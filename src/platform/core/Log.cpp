/*
 * Cleans each log line and hands it to standard error, an optional file and the registered sinks.
 * The public logging functions add a module tag or format their arguments, then meet in emit,
 * which replaces control bytes and broken UTF-8 before writing. One Logger, shared by the whole
 * process, holds the sinks and the file, and its mutex keeps lines from different threads whole.
 * LogCapture is a sink that registers itself when made and stores lines under a second mutex of
 * its own.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

struct Logger {
    std::mutex mutex;
    std::vector<LogSink*> sinks;
    bool toStderr = true;
    std::FILE* file = nullptr;
    bool fileFailed = false;  // a line did not reach the file (or it could not be opened)
};

// Built on first use, so code running during static initialisation can log too; C++ makes that
// first construction thread-safe.
Logger& logger() {
    static Logger instance;
    return instance;
}

// Length of the valid UTF-8 sequence at the start of `s`, 0 when it is not one (overlong forms,
// surrogates and code points past U+10FFFF are not).
size_t utf8Length(std::string_view s) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    // Reads the first byte without a size check, so callers must pass a non-empty view.
    unsigned char c = byte(0);
    if (c < 0x80) return 1;
    // The lead byte fixes the length: 0xE2 gives 3. Continuation bytes and 0xC0, 0xC1 (which could
    // only start overlong forms) give 0.
    size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (n == 0 || s.size() < n) return 0;
    for (size_t i = 1; i < n; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    if (c == 0xE0 && byte(1) < 0xA0) return 0;   // overlong
    if (c == 0xED && byte(1) > 0x9F) return 0;   // surrogate
    if (c == 0xF0 && byte(1) < 0x90) return 0;   // overlong
    if (c == 0xF4 && byte(1) > 0x8F) return 0;   // past U+10FFFF
    return n;
}

// Log lines carry outside text (file names, command-line values) and end up in JSON dumps and
// files that other tools read: bytes that are not UTF-8 become U+FFFD.
std::string validUtf8(std::string_view line) {
    std::string out;
    out.reserve(line.size() + 8);
    while (!line.empty()) {
        size_t n = utf8Length(line);
        if (n == 0) {
            // Skipping a single bad byte lets decoding resume at the next one, so "a", 0xFF, "b"
            // becomes five bytes: both letters with a three-byte mark between them.
            out += "\xEF\xBF\xBD";
            n = 1;
        } else {
            out.append(line.substr(0, n));
        }
        line.remove_prefix(n);
    }
    return out;
}

bool isValidUtf8(std::string_view line) {
    for (size_t i = 0; i < line.size();) {
        size_t n = utf8Length(line.substr(i));
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and count as
// controls.
bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

// One line is one line: a control byte from outside text (a NUL, a line break, a terminal
// escape) would end it early, forge the next one or drive the terminal.
std::string withoutControls(std::string_view line) {
    std::string out(line);
    for (char& c : out)
        if (isControl(c)) c = (c == '\n' || c == '\r' || c == '\t') ? ' ' : '?';
    return out;
}

// The common clean line is written straight from the caller's view; a copy is made only when
// something needs repair.
void emit(LogLevel level, std::string_view raw) {
    std::string repaired;
    if (std::any_of(raw.begin(), raw.end(), isControl)) {
        repaired = withoutControls(raw);
        raw = repaired;
    }
    if (!isValidUtf8(raw)) repaired = validUtf8(raw);
    std::string_view line = repaired.empty() ? raw : std::string_view(repaired);
    Logger& l = logger();
    // Held through the sink calls as well, so a sink must not log or add or remove sinks from
    // within Write: the mutex is not recursive.
    std::lock_guard lock(l.mutex);
    if (l.toStderr) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (l.file) {
        bool written = std::fwrite(line.data(), 1, line.size(), l.file) == line.size();
        // The call stands before "&& written" so that the newline and the flush are still
        // attempted after a short write.
        written = std::fputc('\n', l.file) != EOF && written;
        written = std::fflush(l.file) == 0 && written;
        if (!written) l.fileFailed = true;
    }
    for (LogSink* sink : l.sinks) sink->Write(level, line);
}

std::string tagged(std::string_view module, std::string_view text) {
    std::string line;
    line.reserve(module.size() + 2 + text.size());
    line.append(module).append(": ").append(text);
    return line;
}

std::string vformat(const char* fmt, va_list args) {
    va_list copy;
    // The measuring pass uses up its argument list, so it gets a copy and the real pass keeps the
    // original.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n), '\0');
    // The extra byte is for the terminating NUL, which lands on the string's own terminator.
    std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    return out;
}

}  // namespace

std::string LogText(std::string_view outside) {
    constexpr size_t kMax = 200;
    // The cut counts bytes and may split a UTF-8 sequence; emit turns the leftover bytes into
    // U+FFFD.
    std::string out = withoutControls(outside.substr(0, kMax));
    if (outside.size() > kMax) out += "...";
    return out;
}

void Log(std::string_view line) { emit(LogLevel::Info, line); }
void LogWarning(std::string_view module, std::string_view text) { emit(LogLevel::Warning, tagged(module, text)); }
void LogError(std::string_view module, std::string_view text) { emit(LogLevel::Error, tagged(module, text)); }

void LogWarningf(const char* module, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = vformat(fmt, args);
    va_end(args);
    LogWarning(module, text);
}

void LogErrorf(const char* module, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = vformat(fmt, args);
    va_end(args);
    LogError(module, text);
}

void AddLogSink(LogSink* sink) {
    Logger& l = logger();
    std::lock_guard lock(l.mutex);
    l.sinks.push_back(sink);
}

void RemoveLogSink(LogSink* sink) {
    Logger& l = logger();
    std::lock_guard lock(l.mutex);
    std::erase(l.sinks, sink);
}

void SetLogToStderr(bool on) {
    Logger& l = logger();
    std::lock_guard lock(l.mutex);
    l.toStderr = on;
}

bool OpenLogFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (!f) {
        // Logged before the lock is taken, since emit locks the same mutex. A file opened earlier
        // stays in use.
        LogErrorf("log", "cannot open log file %s", path.c_str());
        std::lock_guard lock(logger().mutex);
        logger().fileFailed = true;
        return false;
    }
    Logger& l = logger();
    std::lock_guard lock(l.mutex);
    if (l.file) std::fclose(l.file);
    l.file = f;
    // The failure flag now speaks for the new file; until this point a failure stays recorded,
    // even after closing.
    l.fileFailed = false;
    return true;
}

void CloseLogFile() {
    Logger& l = logger();
    std::lock_guard lock(l.mutex);
    if (l.file && std::fclose(l.file) != 0) l.fileFailed = true;
    l.file = nullptr;
}

bool LogFileFailed() {
    Logger& l = logger();
    std::lock_guard lock(l.mutex);
    return l.fileFailed;
}

struct LogCapture::Impl {
    mutable std::mutex mutex;
    std::vector<std::string> lines;
    size_t taken = 0;
};

LogCapture::LogCapture() : impl_(new Impl) { AddLogSink(this); }
LogCapture::~LogCapture() {
    // Unregistering comes first: it waits for any line being delivered, so no Write can reach
    // impl_ once it is deleted.
    RemoveLogSink(this);
    delete impl_;
}

void LogCapture::Write(LogLevel, std::string_view line) {
    std::lock_guard lock(impl_->mutex);
    impl_->lines.emplace_back(line);
}

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->lines;
}

// Moves a mark rather than erasing: after three lines and a Take, a fourth line makes the next
// Take return just that one, while Lines, Contains and Count still see all four.
std::vector<std::string> LogCapture::Take() {
    std::lock_guard lock(impl_->mutex);
    std::vector<std::string> out(impl_->lines.begin() + static_cast<long>(impl_->taken), impl_->lines.end());
    impl_->taken = impl_->lines.size();
    return out;
}

bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(impl_->mutex);
    return std::any_of(impl_->lines.begin(), impl_->lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

int LogCapture::Count(std::string_view exactLine) const {
    std::lock_guard lock(impl_->mutex);
    return static_cast<int>(std::count(impl_->lines.begin(), impl_->lines.end(), exactLine));
}

void LogCapture::Clear() {
    std::lock_guard lock(impl_->mutex);
    impl_->lines.clear();
    // The mark must go back with the lines, or the next Take would start past the end of the
    // vector.
    impl_->taken = 0;
}

}  // namespace engine

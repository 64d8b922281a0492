#pragma once
// One logger for the whole program. Game code writes its plain lines with Log(); the engine
// tags its own diagnostics with the module that raised them ("store: ..."). Every line goes to
// all sinks: standard error (unless silenced), an optional file and any captures.
//
// Thread-safe: the remote-config worker thread may log.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// A game log line, printed exactly as given.
void Log(std::string_view line);
// Engine diagnostics: "<module>: <text>".
void LogWarning(std::string_view module, std::string_view text);
void LogError(std::string_view module, std::string_view text);
// printf-style engine diagnostics.
void LogWarningf(const char* module, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void LogErrorf(const char* module, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// Outside text (a name from a script, a file, the command line) as it goes into a log line: at
// most 200 bytes, control bytes shown as '?'. Every line is also cleaned of control bytes when
// it is written, so nothing outside can end a line early or forge one.
std::string LogText(std::string_view outside);

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

void AddLogSink(LogSink* sink);
void RemoveLogSink(LogSink* sink);
// Standard error is on by default; tests and benchmarks may silence it.
void SetLogToStderr(bool on);
// Appends every line to a file as well; returns false (and logs) when it cannot be opened.
bool OpenLogFile(const std::string& path);
void CloseLogFile();
// Whether the log file asked for last could not be opened, or a line (or its closing) failed
// to reach it: the run's output is incomplete.
bool LogFileFailed();

// Collects the lines logged while it lives. Used by tests and by the automation dump.
class LogCapture : public LogSink {
public:
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view line) override;
    std::vector<std::string> Lines() const;
    // Lines since the previous Take(), and forgets them.
    std::vector<std::string> Take();
    bool Contains(std::string_view text) const;
    int Count(std::string_view exactLine) const;
    void Clear();

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace engine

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
};

Logger& logger() {
    static Logger instance;
    return instance;
}

void emit(LogLevel level, std::string_view line) {
    Logger& l = logger();
    std::lock_guard lock(l.mutex);
    if (l.toStderr) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (l.file) {
        std::fwrite(line.data(), 1, line.size(), l.file);
        std::fputc('\n', l.file);
        std::fflush(l.file);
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
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n), '\0');
    std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    return out;
}

}  // namespace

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
        LogErrorf("log", "cannot open log file %s", path.c_str());
        return false;
    }
    Logger& l = logger();
    std::lock_guard lock(l.mutex);
    if (l.file) std::fclose(l.file);
    l.file = f;
    return true;
}

void CloseLogFile() {
    Logger& l = logger();
    std::lock_guard lock(l.mutex);
    if (l.file) std::fclose(l.file);
    l.file = nullptr;
}

struct LogCapture::Impl {
    mutable std::mutex mutex;
    std::vector<std::string> lines;
    size_t taken = 0;
};

LogCapture::LogCapture() : impl_(new Impl) { AddLogSink(this); }
LogCapture::~LogCapture() {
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
    impl_->taken = 0;
}

}  // namespace engine

/*
 * Filters the addresses the game may open, and passes openings and quits on to a replaceable
 * backend. An address is judged twice by formFault: when SetLinks builds the list, and again in
 * OpenUrl, which also wants it in that list. OpenLink only turns a name into an address and goes
 * through OpenUrl, so both paths meet the same checks. State reports take a detour through the
 * main-thread queue before they touch any member.
 */
#include "platform/services/AppControl.h"

#include <algorithm>
#include <cctype>

#include "platform/core/History.h"
#include "platform/core/Log.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/RecordingAppBackend.h"

namespace engine {
namespace {

// Only s is folded to lower case, so the prefix must be given in lower case.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// Why an address may not be opened at all; empty when its form is acceptable.
std::string formFault(std::string_view url) {
    if (url.empty()) return "it is empty";
    if (url.size() > 2048) return "it is longer than 2048 characters";
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and would be
    // refused as control characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return "it holds spaces or control characters";
    if (startsWithNoCase(url, "https://")) return url.size() > 8 ? "" : "it names no host";
    if (startsWithNoCase(url, "mailto:")) return url.size() > 7 ? "" : "it names no address";
    return "only https: and mailto: links are opened";
}

// Addresses come from data and code: log them without control characters and at a sane length.
std::string printable(std::string_view url) {
    std::string out;
    for (char c : url.substr(0, 200)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    if (url.size() > 200) out += "...";
    return out;
}

}  // namespace

std::string AppControl::SaveBugReport() {
    if (!bugReport_) {
        LogWarning("services", "no bug report: this run is not recorded (only windowed sessions are)");
        return {};
    }
    return bugReport_();
}

const char* AppStateName(AppState state) { return state == AppState::Background ? "background" : "foreground"; }

AppControl::AppControl(MainThreadQueue& queue) : queue_(queue), backend_(std::make_unique<RecordingAppBackend>()) {}

AppControl::~AppControl() = default;

void AppControl::UseBackend(std::unique_ptr<AppBackend> backend) {
    // A null is ignored, which keeps backend_ valid for the calls that use it unchecked.
    if (backend) backend_ = std::move(backend);
}

void AppControl::SetLinks(const std::vector<ServiceLink>& links) {
    links_.clear();
    for (const ServiceLink& l : links) {
        if (std::string fault = formFault(l.url); !fault.empty()) {
            LogWarning("services", "link '" + l.name + "' (" + printable(l.url) + ") is left out: " + fault);
            continue;
        }
        links_.push_back(l);
    }
}

std::string AppControl::LinkUrl(std::string_view name) const {
    for (const ServiceLink& l : links_)
        if (l.name == name) return l.url;
    return {};
}

bool AppControl::OpenUrl(std::string_view url) {
    std::string fault = formFault(url);
    if (fault.empty() &&
        std::none_of(links_.begin(), links_.end(), [&](const ServiceLink& l) { return l.url == url; }))
        fault = "it is not one of this build's links";
    if (!fault.empty()) {
        LogWarning("services", "refused to open '" + printable(url) + "': " + fault);
        AppendToHistory(refused_, std::string(url), kUrlHistory);
        return false;
    }
    // Recorded before the backend answers, so opened_ also holds addresses the system then failed
    // to open.
    AppendToHistory(opened_, std::string(url), kUrlHistory);
    return backend_->OpenUrl(std::string(url));
}

bool AppControl::OpenLink(std::string_view name) {
    std::string url = LinkUrl(name);
    // SetLinks drops empty addresses, so an empty result here can only mean an unknown name.
    if (url.empty()) {
        LogWarning("services", "no link named '" + printable(name) + "' in this build");
        return false;
    }
    return OpenUrl(url);
}

void AppControl::Quit() {
    ++quitRequests_;
    if (backend_->Quit()) quitRequested_ = true;
}

void AppControl::ReportState(AppState state) {
    // The queued call holds this, so the object must still exist when the queue drains.
    queue_.Post([this, state] { applyState(state); });
}

void AppControl::applyState(AppState state) {
    if (state == state_) return;
    // Set before raising, so a handler that reads state() sees the new value.
    state_ = state;
    stateChanged.Raise(state);
}

}  // namespace engine

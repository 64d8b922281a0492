#pragma once
// App control: quitting, opening the build's outside links, and the app's life cycle.
//
//   Services::Of(world()).app().OpenLink("PrivacyPolicy");
//   Services::Of(world()).app().Quit();
//   Services::Of(world()).app().stateChanged.Subscribe(this, &Pause::OnAppState);
//
// Links: only https: and mailto: addresses listed in the build's configuration are opened;
// anything else is refused with the log line "services: refused to open '<url>': ..." and
// OpenUrl returns false. The check is an exact match against the list, so data or a remote
// record cannot make the game open an address of its own choosing.
//
// Quit: recorded at once; the runner ends after the current frame and saves as on any exit.
//
// Life cycle: Background when the app stops running frames (the system moved it away, or the
// window lost focus), Foreground when it runs them again. Raised on the main thread between
// frames or at the start of a frame, only on a change, never twice in a row with one state.
//
// @warning Everything here is for the main thread except ReportState, which the system may
// call from its own thread.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/services/AppBackend.h"
#include "platform/services/ServiceSettings.h"

namespace engine {

class MainThreadQueue;

enum class AppState { Foreground, Background };
const char* AppStateName(AppState state);

class AppControl {
public:
    explicit AppControl(MainThreadQueue& queue);
    ~AppControl();
    AppControl(const AppControl&) = delete;
    AppControl& operator=(const AppControl&) = delete;

    void UseBackend(std::unique_ptr<AppBackend> backend);
    AppBackend& backend() { return *backend_; }
    const AppBackend& backend() const { return *backend_; }

    // The build's links. Entries that are not https: or mailto:, or that hold spaces or
    // control characters, are dropped with a log line.
    void SetLinks(const std::vector<ServiceLink>& links);
    const std::vector<ServiceLink>& links() const { return links_; }
    // The address of a link by name; empty when there is none.
    std::string LinkUrl(std::string_view name) const;

    // Opens a listed address in the system's browser (or store, or mail client).
    bool OpenUrl(std::string_view url);
    // OpenUrl(LinkUrl(name)); an unknown name is logged.
    bool OpenLink(std::string_view name);
    // The addresses opened and refused, in order (the latest kUrlHistory at least).
    static constexpr size_t kUrlHistory = 256;
    const std::vector<std::string>& openedUrls() const { return opened_; }
    const std::vector<std::string>& refusedUrls() const { return refused_; }

    void Quit();
    // Whether the run should end (a quit that the backend did not hold).
    bool quitRequested() const { return quitRequested_; }
    int quitRequests() const { return quitRequests_; }

    // Keeps the recording of this session so far as a bug report, for the settings' "save a bug
    // report" (the windowed runner records every session). Returns the report's path; empty,
    // logged, when this run records nothing.
    std::string SaveBugReport();
    void SetBugReportHandler(std::function<std::string()> handler) { bugReport_ = std::move(handler); }

    AppState state() const { return state_; }
    Event<AppState> stateChanged;
    // Thread-safe: delivered through the main-thread queue, so the change is raised on the main
    // thread at its next drain.
    void ReportState(AppState state);

private:
    void applyState(AppState state);

    MainThreadQueue& queue_;
    std::unique_ptr<AppBackend> backend_;
    std::vector<ServiceLink> links_;
    std::vector<std::string> opened_;
    std::vector<std::string> refused_;
    int quitRequests_ = 0;
    bool quitRequested_ = false;
    AppState state_ = AppState::Foreground;
    std::function<std::string()> bugReport_;
};

}  // namespace engine

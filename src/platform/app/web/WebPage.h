#pragma once
// The page around the game in the web build: what the browser tells about the page's life, and
// the saved data's copy in the browser's own storage. The page's script (tools/web/pre.js)
// mounts IndexedDB over the data folder before main() and calls in here when the page is hidden
// or closed (visibilitychange, pagehide): a phone's browser may end a hidden tab without a word,
// so that is the moment to save. Off the web every call does nothing.

#include <functional>

namespace engine {

struct PageHandlers {
    std::function<void()> hidden;  // the page is hidden or going away: save now
    std::function<void()> shown;   // visible again
};

// Replaces the handlers (empty ones: nothing is called). Main thread.
void SetPageHandlers(PageHandlers handlers);

// Copies the data folder to IndexedDB (asynchronous; a copy asked for while one runs follows it).
void SyncSavedData();

// The first frame is on screen: the page drops its loading screen.
void NotifyFirstFrame();

}  // namespace engine

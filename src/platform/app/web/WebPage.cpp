/*
 * Keeps one set of page handlers and calls them when the page's script reports the page hidden or
 * shown. Saving and first-frame notices go the other way, to optional functions on Module.
 */
#include "platform/app/web/WebPage.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#endif

namespace engine {
namespace {

PageHandlers& handlers() {
    static PageHandlers h;
    return h;
}

}  // namespace

void SetPageHandlers(PageHandlers h) { handlers() = std::move(h); }

#if defined(__EMSCRIPTEN__)

void SyncSavedData() {
    EM_ASM({
        if (Module.fbSyncSaves) Module.fbSyncSaves();
    });
}

void NotifyFirstFrame() {
    EM_ASM({
        if (Module.fbFirstFrame) Module.fbFirstFrame();
    });
}

#else

void SyncSavedData() {}
void NotifyFirstFrame() {}

#endif

}  // namespace engine

// Called by the page's script (pre.js), outside any frame.
extern "C" {
#if defined(__EMSCRIPTEN__)
EMSCRIPTEN_KEEPALIVE
#endif
void fb_page_hidden() {
    if (engine::handlers().hidden) engine::handlers().hidden();
    // After the handler, so that files it has just written are part of the copy.
    engine::SyncSavedData();
}

#if defined(__EMSCRIPTEN__)
EMSCRIPTEN_KEEPALIVE
#endif
void fb_page_shown() {
    if (engine::handlers().shown) engine::handlers().shown();
}
}

#pragma once
// Whether this build may start threads. The web build runs without them: threads in a browser
// need SharedArrayBuffer and with it cross-origin isolation of the page, which the third-party
// scripts of a real site (ad networks) do not survive. Work that a worker does elsewhere runs
// on the main thread there, spread over frames where it is long.

namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

}  // namespace engine

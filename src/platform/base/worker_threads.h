#pragma once
// Whether work may go to another thread. A browser page has threads only when it is
// cross-origin isolated, and the browser build asks for none: there the same work runs on the
// main thread, when its result is first wanted.

#include <future>

namespace netcord {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasWorkerThreads = false;
#else
inline constexpr bool kHasWorkerThreads = true;
#endif

// The launch policy for std::async: a thread of its own where there are threads.
inline std::launch WorkerLaunch() { return kHasWorkerThreads ? std::launch::async : std::launch::deferred; }

}  // namespace netcord

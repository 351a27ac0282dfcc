# What the browser build links instead of the host's packages: the libraries scripts/deps-web
# built from Debian's sources (NETCORD_WEB_PREFIX, from cmake/toolchains/web.cmake), and the
# header-only ones copied there from Debian's headers, each as the target the host build names.
set(netcord_web_include "${NETCORD_WEB_PREFIX}/include")
function(netcord_web_headers target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${netcord_web_include}"
                                             INTERFACE_COMPILE_DEFINITIONS "${ARGN}")
endfunction()
netcord_web_headers(fmt::fmt FMT_HEADER_ONLY)
netcord_web_headers(spdlog::spdlog SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
netcord_web_headers(glm::glm "")
netcord_web_headers(nlohmann_json::nlohmann_json "")
netcord_web_headers(CLI11::CLI11 "")

# SDL2's headers ahead of the SDL 1 headers that emscripten puts on every compiler's path, and
# C++20's <coroutine> where emscripten's C++ library has only its experimental form.
include_directories(BEFORE "${netcord_web_include}/SDL2" "${PROJECT_SOURCE_DIR}/src/platform/web/compat")

# protobuf's lite runtime only; protoc is the host's (the same 3.21 release).
set(Protobuf_INCLUDE_DIR "${netcord_web_include}" CACHE PATH "")
set(Protobuf_LIBRARY "${NETCORD_WEB_PREFIX}/lib/libprotobuf-lite.a" CACHE FILEPATH "")
set(Protobuf_LITE_LIBRARY "${NETCORD_WEB_PREFIX}/lib/libprotobuf-lite.a" CACHE FILEPATH "")
find_program(Protobuf_PROTOC_EXECUTABLE protoc REQUIRED)

# C++ exceptions are caught (the command line, a failed frame), with WebAssembly's own exception
# handling: emscripten's older JavaScript form sends every call that may throw through a
# JavaScript wrapper, which costs the frame and the start a good part of their time. The browser
# build has no threads, so it needs no cross-origin isolation: the work of worker threads runs on
# the main thread.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# A routine that resumes another (co_await handing over its coroutine) is a tail call: WebAssembly's
# tail calls, which current browsers and node run.
add_compile_options(-mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-mtail-call)

# The browser build: Debian's emscripten, with the libraries that scripts/deps-web compiles from
# Debian's source packages into a cache outside the clone (built once per machine, on the first
# configure). Nothing of emscripten's own "ports" is used: they download at build time.
if(NOT NETCORD_WEB_PREFIX)
  execute_process(
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/../../scripts/deps-web --prefix
    OUTPUT_VARIABLE netcord_web_prefix
    OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE netcord_web_result)
  if(NOT netcord_web_result EQUAL 0 OR NOT EXISTS "${netcord_web_prefix}/.complete")
    message(FATAL_ERROR "scripts/deps-web could not provide the browser build's libraries")
  endif()
  set(NETCORD_WEB_PREFIX "${netcord_web_prefix}" CACHE PATH "The browser build's libraries (scripts/deps-web)")
endif()
# try_compile projects read this file again: they get the folder instead of asking the script.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES NETCORD_WEB_PREFIX)

# The wrappers give Debian's emscripten the NODE_PATH it needs to find its acorn.
set(CMAKE_C_COMPILER "${NETCORD_WEB_PREFIX}/bin/emcc")
set(CMAKE_CXX_COMPILER "${NETCORD_WEB_PREFIX}/bin/em++")
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Libraries and headers from the cache only; programs (protoc, the asset generators) from the host.
list(APPEND CMAKE_FIND_ROOT_PATH "${NETCORD_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${NETCORD_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
# Its SDL2 before the CMake file of emscripten's SDL2 "port" in the compiler's own folders.
set(SDL2_DIR "${NETCORD_WEB_PREFIX}/lib/cmake/SDL2" CACHE PATH "SDL2 built from Debian's source" FORCE)
list(PREPEND CMAKE_FIND_ROOT_PATH "${NETCORD_WEB_PREFIX}")

# The game ships as one executable, and on a phone every byte of it is downloaded and kept.
# Release builds (the `release` and `arm64` presets) therefore:
#  - put every function and every datum in a section of its own, so that the linker drops what
#    nothing calls (a header-only library brings far more than the game uses);
#  - link `netcord` with link-time optimisation (GCC), which drops, folds and inlines across the
#    whole program. Objects stay "fat" (machine code beside the optimiser's form), so the tests
#    and benchmarks link as usual, without the extra minute each link-time optimisation costs;
#  - pack the relative relocations of the position-independent executable (DT_RELR, glibc 2.36;
#    on Android lld's --pack-dyn-relocs=relr does the same), a few bytes each instead of 24;
#  - compile the code that runs once or on a tap (menus, dialogs, the command line, files, the
#    store and ad code) for size; the match, the physics and drawing keep full speed.
# None of it changes a result: floating point stays as written (-ffp-contract=off, no fast-math),
# so `netcord sim` plays the same games, byte for byte.
option(NETCORD_SMALL_BINARY "Release builds: drop unused code, optimise at link time, cold code for size" ON)
set(NETCORD_LTO_JOBS 4 CACHE STRING "Threads of the link-time optimisation of netcord")

if(NETCORD_SMALL_BINARY AND CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT NETCORD_SANITIZE)
  add_compile_options(-ffunction-sections -fdata-sections)
  add_link_options(-Wl,--gc-sections)
  include(CheckLinkerFlag)
  if(NOT EMSCRIPTEN)  # WebAssembly has no relocations at run time; its linker ignores the flag
    check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" NETCORD_LINKER_PACKS_RELOCS)
  endif()
  if(NETCORD_LINKER_PACKS_RELOCS)
    add_link_options(-Wl,-z,pack-relative-relocs)
  endif()
  set(NETCORD_LTO OFF)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_AR AND CMAKE_CXX_COMPILER_RANLIB)
    set(NETCORD_LTO ON)
    add_compile_options(-flto=${NETCORD_LTO_JOBS} -ffat-lto-objects)
    # Archives indexed by the compiler's own ar, so the link-time optimiser finds their symbols.
    set(CMAKE_CXX_ARCHIVE_CREATE "\"${CMAKE_CXX_COMPILER_AR}\" qc <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_CXX_ARCHIVE_APPEND "\"${CMAKE_CXX_COMPILER_AR}\" q <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_CXX_ARCHIVE_FINISH "\"${CMAKE_CXX_COMPILER_RANLIB}\" <TARGET>")
  endif()
endif()

# Called once every target exists: `netcord` optimised at link time; the COLD_TARGETS and the
# sources of the TARGETS that lie in one of the COLD_FOLDERS (of the source tree) built for size.
function(netcord_small_binary)
  cmake_parse_arguments(ARG "" "" "TARGETS;COLD_FOLDERS;COLD_TARGETS" ${ARGN})
  if(NOT NETCORD_SMALL_BINARY OR NOT CMAKE_BUILD_TYPE STREQUAL "Release" OR NETCORD_SANITIZE)
    return()
  endif()
  if(NETCORD_LTO)
    target_link_options(netcord PRIVATE -flto=${NETCORD_LTO_JOBS})
  endif()
  foreach(target ${ARG_COLD_TARGETS})
    target_compile_options(${target} PRIVATE -Os)
  endforeach()
  foreach(target ${ARG_TARGETS})
    get_target_property(sources ${target} SOURCES)
    get_target_property(targetDir ${target} SOURCE_DIR)
    foreach(source ${sources})
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${targetDir}" NORMALIZE OUTPUT_VARIABLE path)
      foreach(folder ${ARG_COLD_FOLDERS})
        string(FIND "${path}" "${PROJECT_SOURCE_DIR}/${folder}/" at)
        if(at EQUAL 0)
          set_property(SOURCE "${source}" TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS -Os)
          break()
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()

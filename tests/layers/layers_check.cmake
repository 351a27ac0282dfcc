# The layers of the game's sources point one way: a file may include headers of its own layer and
# of the layers below it, never of a layer above. Lists every include that runs upward and fails;
# fails as well on a source in no layer and on a run that found nothing to check.
#   cmake -DSRC=<the src folder> -P layers_check.cmake
#
# Layers, lowest first, each a folder of src/ (a file belongs to the longest folder listed that
# holds it). Two layers on the same rank know nothing of each other. The same order is the
# build's: every layer is a library that links only layers below it (cmake/layers.cmake).
cmake_minimum_required(VERSION 3.25)

set(layers
  "platform/base:0"
  "platform/device:1"
  "platform/engine:2"
  "platform/rigid_body:3" "platform/toolkit:3" "platform/backend/headless:3"
  "match/records:4" "localisation:4"
  "services:5"
  "persistence:6"
  "career:7"
  "physics:8"
  "players:9"
  "match:10"
  "ui:11"
  "menus:12" "promo:12" "replay:12"
  # The window is opened by main() alone.
  "sim:13" "platform/backend/sdl:13"
  "app:14")

if(NOT SRC)
  message(FATAL_ERROR "layers_check: SRC must name the src folder")
endif()
# A relative SRC is taken from the folder the check runs in.
get_filename_component(SRC "${SRC}" ABSOLUTE)
if(NOT IS_DIRECTORY "${SRC}")
  message(FATAL_ERROR "layers_check: SRC must name the src folder (got '${SRC}')")
endif()

set(folders "")
foreach(entry IN LISTS layers)
  string(REPLACE ":" ";" pair "${entry}")
  list(GET pair 0 name)
  list(GET pair 1 rank)
  set(rank_${name} ${rank})
  list(APPEND folders "${name}")
endforeach()

# The layer of a path relative to src/ ("players/player_base.h"), or "" outside every layer.
function(layer_of path out)
  set(found "")
  foreach(folder IN LISTS folders)
    string(LENGTH "${folder}" length)
    string(LENGTH "${found}" foundLength)
    if(path MATCHES "^${folder}/" AND length GREATER foundLength)
      set(found "${folder}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.hpp" "${SRC}/*.cpp" "${SRC}/*.cc")
set(violations "")
set(unlisted "")
set(checked 0)
foreach(source IN LISTS sources)
  layer_of("${source}" from)
  if(from STREQUAL "")
    get_filename_component(dir "${source}" DIRECTORY)
    list(APPEND unlisted "src/${dir}/")
    continue()
  endif()
  get_filename_component(sourceDir "${source}" DIRECTORY)
  file(STRINGS "${SRC}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS includes)
    string(REGEX MATCH "include[ \t]*[\"<]([^\">]+)[\">]" _ "${line}")
    set(target "${CMAKE_MATCH_1}")
    if(target MATCHES "\\.\\.")
      list(APPEND violations "${source}: ${target} (name the header from src/, without ..)")
      continue()
    endif()
    # A bare name next to the including file is a header of the same folder.
    if(NOT target MATCHES "/" AND EXISTS "${SRC}/${sourceDir}/${target}")
      set(target "${sourceDir}/${target}")
    endif()
    layer_of("${target}" to)
    if(to STREQUAL "" OR to STREQUAL from)
      continue()
    endif()
    math(EXPR checked "${checked} + 1")
    if(NOT rank_${to} LESS rank_${from})
      list(APPEND violations "${source} (${from}) includes ${target} (${to})")
    endif()
  endforeach()
endforeach()

set(failures "")
if(unlisted)
  list(REMOVE_DUPLICATES unlisted)
  list(JOIN unlisted "\n  " text)
  list(APPEND failures "Folders in no layer (give each a rank in layers_check.cmake):\n  ${text}")
endif()
if(violations)
  list(JOIN violations "\n  " text)
  list(APPEND failures "Includes that run up the layers:\n  ${text}")
endif()
if(checked EQUAL 0)
  list(APPEND failures "Nothing was checked: no include across layers under\n  ${SRC}")
endif()
if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
list(LENGTH sources sourceCount)
message(STATUS "layers_check: ${checked} includes across layers in ${sourceCount} files, all pointing down")

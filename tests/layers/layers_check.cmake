# The layers of the game's sources point one way: a file may include headers of its own layer and
# of the layers below it, never of a layer above. Lists every include that runs upward and fails.
#   cmake -DSRC=<the src folder> -P layers_check.cmake
#
# Layers, lowest first. Each is a folder of src/, except the match's shared records: the headers
# of match/ that every layer may hold (the table, ball and parameter records, the difficulty
# values, the flag table and the referee as the ball and the players see it). Two layers on the
# same rank know nothing of each other.
cmake_minimum_required(VERSION 3.25)

set(layers
  "platform:0"
  "match-records:1" "localisation:1"
  "services:2"
  "persistence:3"
  "career:4"
  "physics:5"
  "players:6"
  "match:7"
  "ui:8"
  "menus:9" "promo:9"
  "sim:10"
  "app:11")
set(matchRecords game_constants match_records player_inventory rally_referee)

if(NOT SRC OR NOT IS_DIRECTORY "${SRC}")
  message(FATAL_ERROR "layers_check: SRC must name the src folder (got '${SRC}')")
endif()

foreach(entry IN LISTS layers)
  string(REPLACE ":" ";" pair "${entry}")
  list(GET pair 0 name)
  list(GET pair 1 rank)
  set(rank_${name} ${rank})
endforeach()

# The layer of a path relative to src/ ("players/player_base.h"), or "" outside every layer.
function(layer_of path out)
  string(REGEX MATCH "^([a-z_]+)/" folder "${path}")
  set(folder "${CMAKE_MATCH_1}")
  if(folder STREQUAL "match")
    get_filename_component(stem "${path}" NAME_WE)
    get_filename_component(dir "${path}" DIRECTORY)
    if(dir STREQUAL "match" AND stem IN_LIST matchRecords)
      set(folder "match-records")
    endif()
  endif()
  if(DEFINED rank_${folder})
    set(${out} "${folder}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.hpp" "${SRC}/*.cpp" "${SRC}/*.cc")
set(violations "")
set(checked 0)
foreach(source IN LISTS sources)
  layer_of("${source}" from)
  if(from STREQUAL "")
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

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Includes that run up the layers:\n  ${text}")
endif()
message(STATUS "layers_check: ${checked} includes across layers, all pointing down")

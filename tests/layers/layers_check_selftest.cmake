# The layer check itself: on a small source tree it must name exactly the includes that run up,
# refuse a folder that is in no layer and a run that checked nothing, and read a relative SRC
# from the folder it runs in.
#   cmake -DCHECK=<layers_check.cmake> -DWORK=<scratch folder> -P layers_check_selftest.cmake
cmake_minimum_required(VERSION 3.25)

# file|included header|upward?
set(cases
  "players/paddle.h|match/match_controller.h|up"
  "players/paddle.cpp|match/records/rally_referee.h|down"
  "players/paddle.cpp|glm/glm.hpp|down"
  "physics/ball.cpp|match/records/match_records.h|down"
  "physics/ball.cpp|players/paddle.h|up"
  "physics/trajectory.cpp|replay/ball_path_hash.h|up"
  "match/records/match_records.h|match/match_controller.h|up"
  "match/records/rally_referee.cpp|match/match_scene.h|up"
  "match/match_controller.cpp|players/paddle.h|down"
  "career/tour.cpp|match/records/game_constants.h|down"
  "career/tour.cpp|match/match_scene.h|up"
  "services/stats.cpp|career/tour.h|up"
  "menus/menu.cpp|promo/panel.h|up"
  "menus/menu.cpp|replay/viewer.h|up"
  "menus/menu.cpp|platform/backend/sdl/window.h|up"
  "replay/viewer.cpp|platform/backend/headless/headless_backend.h|down"
  "ui/display.cpp|../match/match_controller.h|up"
  "app/main.cpp|sim/runner.h|down"
  "app/main.cpp|platform/backend/sdl/window.h|down"
  "platform/device/files.cpp|platform/base/log.h|down"
  "platform/device/files.cpp|platform/engine/engine.h|up"
  "platform/engine/resources.cpp|platform/device/files.h|down"
  "platform/toolkit/sprite.cpp|platform/rigid_body/world.h|up"
  "platform/rigid_body/world.cpp|platform/engine/engine.h|down"
  "platform/engine/engine.cpp|match/records/game_constants.h|up")

# Runs the check on SRC from the folder DIR; its exit code and output in <prefix>_rc, <prefix>_out.
function(run_check prefix dir src)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DSRC=${src} -P "${CHECK}"
    WORKING_DIRECTORY "${dir}" OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
  set(${prefix}_rc "${rc}" PARENT_SCOPE)
  set(${prefix}_out "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK}")
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" c "${c}")
  list(GET c 0 file)
  list(GET c 1 header)
  file(APPEND "${WORK}/src/${file}" "#include \"${header}\"\n")
endforeach()
file(TOUCH "${WORK}/src/match/match_scene.h")

run_check(tree "${WORK}" "${WORK}/src")
if(tree_rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with upward includes:\n${tree_out}")
endif()
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" c "${c}")
  list(GET c 0 file)
  list(GET c 1 header)
  list(GET c 2 direction)
  if(header MATCHES "/")
    set(named "${header}")
  else()
    get_filename_component(dir "${file}" DIRECTORY)
    set(named "${dir}/${header}")
  endif()
  set(reported FALSE)
  string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" fileRe "${file}")
  string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" namedRe "${named}")
  if(tree_out MATCHES "${fileRe}[^\n]*${namedRe}")
    set(reported TRUE)
  endif()
  if(direction STREQUAL "up" AND NOT reported)
    message(FATAL_ERROR "${file} -> ${header} runs up but was not reported:\n${tree_out}")
  elseif(direction STREQUAL "down" AND reported)
    message(FATAL_ERROR "${file} -> ${header} points down but was reported:\n${tree_out}")
  endif()
endforeach()
if(tree_out MATCHES "no layer")
  message(FATAL_ERROR "every folder of the tree has a layer, yet the check named one:\n${tree_out}")
endif()

# The same tree named relative to the folder the check runs in: the same upward includes.
run_check(relative "${WORK}" "src")
if(relative_rc EQUAL 0 OR NOT relative_out MATCHES "physics/trajectory\\.cpp[^\n]*replay/ball_path_hash\\.h")
  message(FATAL_ERROR "with a relative SRC the check missed what it found with an absolute one:\n${relative_out}")
endif()

# A tree whose includes all point down passes, relative or not, and says how many it checked.
file(MAKE_DIRECTORY "${WORK}/clean/src/players" "${WORK}/clean/src/match/records")
file(WRITE "${WORK}/clean/src/players/paddle.cpp" "#include \"match/records/rally_referee.h\"\n")
file(WRITE "${WORK}/clean/src/match/records/rally_referee.h" "#include \"platform/base/log.h\"\n")
run_check(clean "${WORK}/clean" "src")
if(NOT clean_rc EQUAL 0 OR NOT clean_out MATCHES "2 includes across layers")
  message(FATAL_ERROR "a tree that points down did not pass with its includes counted:\n${clean_out}")
endif()

# A source in a folder that is in no layer fails the check by its folder's name.
file(WRITE "${WORK}/clean/src/gadgets/widget.cpp" "#include \"players/paddle.h\"\n")
file(WRITE "${WORK}/clean/src/platform/widget.h" "")
run_check(unlisted "${WORK}/clean" "src")
if(unlisted_rc EQUAL 0 OR NOT unlisted_out MATCHES "in no layer"
   OR NOT unlisted_out MATCHES "\n *src/gadgets/\n" OR NOT unlisted_out MATCHES "\n *src/platform/\n")
  message(FATAL_ERROR "folders in no layer passed or were not named:\n${unlisted_out}")
endif()

# A run that finds nothing to check fails instead of passing.
file(MAKE_DIRECTORY "${WORK}/empty/src")
run_check(empty "${WORK}/empty" "src")
if(empty_rc EQUAL 0 OR NOT empty_out MATCHES "Nothing was checked")
  message(FATAL_ERROR "a run that checked nothing passed:\n${empty_out}")
endif()

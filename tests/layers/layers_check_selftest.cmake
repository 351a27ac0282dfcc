# The layer check itself: on a small source tree it must name exactly the includes that run up.
#   cmake -DCHECK=<layers_check.cmake> -DWORK=<scratch folder> -P layers_check_selftest.cmake
cmake_minimum_required(VERSION 3.25)

# file|included header|upward?
set(cases
  "players/paddle.h|match/match_controller.h|up"
  "players/paddle.cpp|match/rally_referee.h|down"
  "players/paddle.cpp|glm/glm.hpp|down"
  "physics/ball.cpp|match/match_records.h|down"
  "physics/ball.cpp|players/paddle.h|up"
  "match/match_records.h|match/match_controller.h|up"
  "match/rally_referee.cpp|match_scene.h|up"
  "match/match_controller.cpp|players/paddle.h|down"
  "career/tour.cpp|match/game_constants.h|down"
  "career/tour.cpp|match/match_scene.h|up"
  "services/stats.cpp|career/tour.h|up"
  "menus/menu.cpp|promo/panel.h|up"
  "ui/display.cpp|../match/match_controller.h|up"
  "app/main.cpp|sim/runner.h|down")

file(REMOVE_RECURSE "${WORK}")
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" c "${c}")
  list(GET c 0 file)
  list(GET c 1 header)
  file(APPEND "${WORK}/src/${file}" "#include \"${header}\"\n")
endforeach()
file(TOUCH "${WORK}/src/match/match_scene.h")

execute_process(COMMAND "${CMAKE_COMMAND}" -DSRC=${WORK}/src -P "${CHECK}"
  OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with upward includes:\n${out}")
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
  if(out MATCHES "${fileRe}[^\n]*${namedRe}")
    set(reported TRUE)
  endif()
  if(direction STREQUAL "up" AND NOT reported)
    message(FATAL_ERROR "${file} -> ${header} runs up but was not reported:\n${out}")
  elseif(direction STREQUAL "down" AND reported)
    message(FATAL_ERROR "${file} -> ${header} points down but was reported:\n${out}")
  endif()
endforeach()

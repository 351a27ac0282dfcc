# `netcord sim` from the command line: the same seed prints the same games without an error, the scratch data
# directory it makes without --data-dir is gone afterwards (one given is kept), and a
# --difficulty that league and tournament games would ignore is refused, as is a --type outside
# tournaments; --fps plays finished games, the same ones for the same seed; --language changes
# only the reward's text.
#   cmake -DNETCORD=<netcord binary> -DWORK=<scratch folder> -P sim_command_check.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/tmp")

function(run_sim out err rc)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "TMPDIR=${WORK}/tmp" ${EMULATOR} "${NETCORD}" sim ${ARGN}
    OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr RESULT_VARIABLE code)
  set(${out} "${stdout}" PARENT_SCOPE)
  set(${err} "${stderr}" PARENT_SCOPE)
  set(${rc} "${code}" PARENT_SCOPE)
endfunction()

# The games' lines of a run (the summary's wall-clock figures differ from run to run).
function(game_lines text out)
  string(REGEX REPLACE "\n\\{\"game_seconds\"[^\n]*\"summary\":true[^\n]*\n?$" "" games "${text}")
  set(${out} "${games}" PARENT_SCOPE)
endfunction()

run_sim(first err rc --matches 1 --seed 9 --json)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "netcord sim exited with ${rc}:\n${first}${err}")
endif()
# A finished game moves on to the next scene the match asks for; a plain run has nothing to report.
if(err MATCHES "\\[error\\]")
  message(FATAL_ERROR "a plain run logged an error:\n${err}")
endif()
run_sim(second err rc --matches 1 --seed 9 --json)
game_lines("${first}" firstGames)
game_lines("${second}" secondGames)
if(NOT firstGames MATCHES "\"finished\":true" OR NOT firstGames STREQUAL secondGames)
  message(FATAL_ERROR "the same seed played different games:\n${first}\n---\n${second}")
endif()
file(GLOB left "${WORK}/tmp/*")
if(left)
  message(FATAL_ERROR "sim left its scratch directory behind: ${left}")
endif()

run_sim(out err rc --matches 1 --seed 9 --data-dir "${WORK}/career")
if(NOT rc EQUAL 0 OR NOT EXISTS "${WORK}/career/player.bytes")
  message(FATAL_ERROR "a given data directory must keep the career (exit ${rc}):\n${out}${err}")
endif()

foreach(mode league tournament)
  run_sim(out err rc --matches 1 --mode ${mode} --difficulty hard)
  if(rc EQUAL 0 OR NOT err MATCHES "--difficulty")
    message(FATAL_ERROR "--difficulty with --mode ${mode} was accepted (exit ${rc}):\n${out}${err}")
  endif()
endforeach()
run_sim(out err rc --matches 1 --mode league --seed 9)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "a league game without --difficulty failed (exit ${rc}):\n${out}${err}")
endif()

# --type names a kind of tournament: in any other mode it would mean nothing, and says so.
foreach(mode "" "--mode;arcade" "--mode;league")
  run_sim(out err rc --matches 1 --type world ${mode})
  if(NOT rc EQUAL 2 OR NOT err MATCHES "--mode tournament")
    message(FATAL_ERROR "--type world with '${mode}' was not a usage error (exit ${rc}):\n${out}${err}")
  endif()
endforeach()

# --fps cuts the same real time into other frames: the games still finish, and the same seed at
# the same rate plays the same games.
run_sim(slow err rc --matches 1 --seed 9 --fps 20 --json)
run_sim(slowAgain err rc2 --matches 1 --seed 9 --fps 20 --json)
game_lines("${slow}" slowGames)
game_lines("${slowAgain}" slowAgainGames)
if(NOT rc EQUAL 0 OR NOT rc2 EQUAL 0 OR NOT slowGames MATCHES "\"finished\":true" OR NOT slowGames STREQUAL slowAgainGames)
  message(FATAL_ERROR "sim --fps 20 did not play the same finished game twice (exit ${rc}, ${rc2}):\n${slow}\n---\n${slowAgain}${err}")
endif()

# --language changes what the panel says and nothing else: the same game, its reward in German;
# a language the game does not ship is a usage error.
run_sim(english err rc --matches 1 --seed 9 --json)
run_sim(german err rc2 --matches 1 --seed 9 --json --language de)
game_lines("${english}" englishGames)
game_lines("${german}" germanGames)
string(JSON englishText GET "${englishGames}" reward text)
string(JSON germanText GET "${germanGames}" reward text)
string(REPLACE "\"text\":\"${englishText}\"" "" englishRest "${englishGames}")
string(REPLACE "\"text\":\"${germanText}\"" "" germanRest "${germanGames}")
if(NOT rc EQUAL 0 OR NOT rc2 EQUAL 0 OR englishText STREQUAL germanText OR NOT englishRest STREQUAL germanRest)
  message(FATAL_ERROR "sim --language de played another game or kept the English reward:\n${english}\n---\n${german}${err}")
endif()
run_sim(out err rc --matches 1 --language tlh)
if(NOT rc EQUAL 2 OR NOT err MATCHES "--language")
  message(FATAL_ERROR "sim --language tlh was not a usage error (exit ${rc}):\n${out}${err}")
endif()

# Without a display the game plays one headless match and names the command that plays it again,
# point by point: that command gives the same score after the same game seconds.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY "TMPDIR=${WORK}/tmp" ${EMULATOR}
    "${NETCORD}" --autopilot 0.7 --seed 3 --offline --data-dir "${WORK}/no-display"
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
string(REGEX MATCH "`netcord sim ([^`]*)`" named "${err}")
set(command "${CMAKE_MATCH_1}")
string(REGEX MATCH "you ([0-9]+) - computer ([0-9]+) after ([0-9]+) game seconds \\([0-9.]+ minutes of play: the game clock runs at twice real time\\)" said "${out}")
set(score "${CMAKE_MATCH_1}-${CMAKE_MATCH_2}")
set(gameSeconds "${CMAKE_MATCH_3}")
if(NOT rc EQUAL 0 OR NOT err MATCHES "needs a display" OR NOT err MATCHES "skill 0.7\\)" OR NOT command OR NOT said)
  message(FATAL_ERROR "the game without a display did not say what it played and how to see it (exit ${rc}):\n${out}${err}")
endif()
set(shown "${command}")
separate_arguments(command UNIX_COMMAND "${command}")
run_sim(again err rc ${command})
string(REGEX MATCH "^[^\n]*" game "${again}")
string(JSON human GET "${game}" score 0)
string(JSON computer GET "${game}" score 1)
string(JSON seconds GET "${game}" game_seconds)
string(REGEX MATCH "^[0-9]+" whole "${seconds}")
math(EXPR low "${gameSeconds} - 1")
if(NOT rc EQUAL 0 OR NOT "${human}-${computer}" STREQUAL score OR whole LESS low OR whole GREATER gameSeconds)
  message(FATAL_ERROR "`netcord sim ${shown}` did not play the headless match (${score} after ${gameSeconds} s):\n${again}${err}")
endif()

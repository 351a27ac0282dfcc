# Values the game cannot use are usage errors (exit 2, a message naming the limits), caught
# before anything runs, with a display or without one. Output that cannot be written (a full
# disk) is a failure: exit code not 0 and one line on stderr, whatever the command.
#   cmake [-DEMULATOR=...] -DNETCORD=<netcord> -DUI=<generated UI art> -DASSETS=<assets folder> -DWORK=<scratch> -P command_line_check.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# arguments (';'-separated) | what stderr must say
set(usage
  "sim,--seed,18446744073709551616|--seed: wants a whole number from 0 to 18446744073709551615"
  "sim,--seed,-5|--seed: wants a whole number from 0 to 18446744073709551615"
  "sim,--seed=|--seed: .*0..18446744073709551615"
  "sim,--skill,nan|--skill: wants a number from 0 to 1, not \"nan\""
  "sim,--skill,inf|--skill: wants a number from 0 to 1"
  "--autopilot,nan,--offline|--autopilot: wants a number from 0 to 1"
  "--speed,0.5,--offline|--speed: wants a number from 1 to 8, not \"0.5\""
  "--speed,9,--offline|--speed: wants a number from 1 to 8"
  "--scene,Nope,--offline|no scene \"Nope\" .*SplashScene, MenuScene, MatchScene or gallery"
  "--ad-endpoint,file:///etc/passwd|--ad-endpoint: wants https://HOST\\[:PORT\\], or http://HOST\\[:PORT\\] for a server on this machine"
  "--ad-endpoint,gopher://127.0.0.1:70|--ad-endpoint: wants https://HOST"
  "--ad-endpoint=|--ad-endpoint: "
  "--ad-endpoint,http://ads.example.com|--ad-endpoint: wants https://HOST"
  "--ad-endpoint,https://ads.example.com/elsewhere?x=1|--ad-endpoint: wants https://HOST"
  "--ad-ca,${WORK}/none.pem|--ad-ca: wants a file that can be read"
  "replay,${WORK}/none.replay,--exit-after,-5|--exit-after: wants a number of seconds from 0 to 86400, not \"-5\"")
foreach(row ${usage})
  string(FIND "${row}" "|" bar)
  string(SUBSTRING "${row}" 0 ${bar} args)
  string(REPLACE "," ";" args "${args}")
  math(EXPR from "${bar} + 1")
  string(SUBSTRING "${row}" ${from} -1 want)
  string(REPLACE ";" " " shown "${args}")
  # No display either way: a usage error must not wait for one.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY ${EMULATOR} "${NETCORD}" ${args}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 60)
  if(NOT rc EQUAL 2 OR NOT err MATCHES "${want}")
    message(SEND_ERROR "netcord ${shown}: exit ${rc}, expected 2 with '${want}':\n${out}${err}")
  endif()
endforeach()

# The accepted forms still are.
foreach(row "sim,--matches,1,--seed,18446744073709551615" "sim,--matches,1,--seed,0,--skill,1")
  string(REPLACE "," ";" args "${row}")
  execute_process(COMMAND ${EMULATOR} "${NETCORD}" ${args} OUTPUT_QUIET ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(SEND_ERROR "netcord ${args} exited with ${rc}:\n${err}")
  endif()
endforeach()

# Something to print for each command: a recording and a bundle.
execute_process(COMMAND ${EMULATOR} "${NETCORD}" sim --matches 1 --record "${WORK}/rec" OUTPUT_QUIET RESULT_VARIABLE rc)
file(MAKE_DIRECTORY "${WORK}/bundle")
file(COPY_FILE "${UI}/ads.png" "${WORK}/bundle/ads.png")
file(COPY_FILE "${UI}/ads.txt" "${WORK}/bundle/ads.txt")
file(COPY_FILE "${ASSETS}/config/netcord.json" "${WORK}/bundle/ads.json")
execute_process(COMMAND ${EMULATOR} "${NETCORD}" adbundle pack "${WORK}/bundle" "${WORK}/ads.zip" OUTPUT_QUIET RESULT_VARIABLE packed)
if(NOT rc EQUAL 0 OR NOT packed EQUAL 0)
  message(FATAL_ERROR "could not make a recording (${rc}) or a bundle (${packed})")
endif()
set(outputs
  "sim,--matches,3"
  "sim,--matches,3,--json"
  "saves,--json,--data-dir,${WORK}"
  "adbundle,check,${WORK}/ads.zip,--json"
  "replay,${WORK}/rec/game-0001.replay,--json"
  "--help")
foreach(row IN LISTS outputs)
  string(REPLACE "," ";" args "${row}")
  # Each succeeds when its output can be written...
  execute_process(COMMAND ${EMULATOR} "${NETCORD}" ${args} OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(SEND_ERROR "netcord ${args} exited with ${rc}")
  endif()
  # ... and fails, saying so once, when it cannot.
  execute_process(COMMAND ${EMULATOR} "${NETCORD}" ${args} OUTPUT_FILE /dev/full ERROR_VARIABLE err RESULT_VARIABLE rc)
  string(STRIP "${err}" err)
  string(REGEX MATCHALL "\n" breaks "${err}")
  if(rc EQUAL 0 OR breaks OR NOT err MATCHES "^netcord: the output could not be written(: No space left on device)?$")
    message(SEND_ERROR "netcord ${args} > /dev/full: exit ${rc}, expected a failure and one line:\n${err}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")

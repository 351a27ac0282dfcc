# `netcord saves` reports each record file and touches none of them.
#   cmake [-DEMULATOR=<runner of a cross build>] -DNETCORD=<netcord binary> -DCORPUS=<fuzz corpus folder> -DWORK=<scratch folder> -P saves_command_check.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY_FILE "${CORPUS}/player_model/example" "${WORK}/player.bytes")
file(COPY_FILE "${CORPUS}/ad_log/log" "${WORK}/AdLog.bytes")
file(WRITE "${WORK}/league.bytes" "not a league")
file(GLOB before RELATIVE "${WORK}" "${WORK}/*")
file(SHA256 "${WORK}/league.bytes" leagueBefore)

execute_process(COMMAND ${EMULATOR} "${NETCORD}" saves --data-dir "${WORK}" --json
  OUTPUT_VARIABLE out RESULT_VARIABLE rc)
# The league file cannot be read: the report says so and the exit code tells scripts.
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "netcord saves exited with ${rc}, expected 1 for an unreadable file")
endif()

string(JSON count LENGTH "${out}" files)
if(NOT count EQUAL 4)
  message(FATAL_ERROR "expected four record files, got ${count}:\n${out}")
endif()
set(expected "player.bytes=decoded" "league.bytes=unreadable" "tournamentScores.bytes=missing" "AdLog.bytes=decoded")
foreach(i RANGE 3)
  string(JSON name GET "${out}" files ${i} file)
  string(JSON status GET "${out}" files ${i} status)
  list(GET expected ${i} want)
  if(NOT "${name}=${status}" STREQUAL "${want}")
    message(FATAL_ERROR "file ${i}: ${name}=${status}, expected ${want}\n${out}")
  endif()
endforeach()
string(JSON score GET "${out}" files 0 content score)
string(JSON reason GET "${out}" files 1 reason)
if(NOT score EQUAL 1 OR NOT reason MATCHES "invalid wire type")
  message(FATAL_ERROR "unexpected content:\n${out}")
endif()


# Without the unreadable file everything reads: exit code 0.
file(RENAME "${WORK}/league.bytes" "${WORK}/../league.bytes.saved")
execute_process(COMMAND ${EMULATOR} "${NETCORD}" saves --data-dir "${WORK}" OUTPUT_VARIABLE text RESULT_VARIABLE rc)
file(RENAME "${WORK}/../league.bytes.saved" "${WORK}/league.bytes")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "netcord saves exited with ${rc} on readable files\n${text}")
endif()

file(GLOB after RELATIVE "${WORK}" "${WORK}/*")
file(SHA256 "${WORK}/league.bytes" leagueAfter)
if(NOT "${before}" STREQUAL "${after}" OR NOT leagueBefore STREQUAL leagueAfter)
  message(FATAL_ERROR "saves changed the directory: ${before} -> ${after}")
endif()
file(REMOVE_RECURSE "${WORK}")

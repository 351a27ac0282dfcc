# `netcord adbundle pack` builds the built-in bundle into an archive that `adbundle check`
# accepts with all its ads and sprites; a spoiled archive is refused with its reason.
#   cmake -DNETCORD=<netcord> -DUI=<generated UI art> -DASSETS=<assets folder> -DWORK=<scratch> -P adbundle_command_check.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/bundle")
file(COPY_FILE "${UI}/ads.png" "${WORK}/bundle/ads.png")
file(COPY_FILE "${UI}/ads.txt" "${WORK}/bundle/ads.txt")
file(COPY_FILE "${ASSETS}/config/netcord.json" "${WORK}/bundle/ads.json")

execute_process(COMMAND ${EMULATOR} "${NETCORD}" adbundle pack "${WORK}/bundle" "${WORK}/netcord.zip" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "adbundle pack exited with ${rc}: ${out}${err}")
endif()
execute_process(COMMAND ${EMULATOR} "${NETCORD}" adbundle check "${WORK}/netcord.zip" --json RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "adbundle check refused the packed built-in bundle (${rc}):\n${out}")
endif()
string(JSON ads LENGTH "${out}" model adConfig)
string(JSON sprites LENGTH "${out}" sprites)
string(JSON warnings LENGTH "${out}" warnings)
if(NOT ads EQUAL 5 OR NOT sprites EQUAL 6 OR NOT warnings EQUAL 0)
  message(FATAL_ERROR "expected 5 ads, 6 sprites and no warnings:\n${out}")
endif()

# A file that is not there fails the check (1), as a refused one does; 2 is for usage errors.
execute_process(COMMAND ${EMULATOR} "${NETCORD}" adbundle check "${WORK}/no-such.zip" RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "a missing archive should fail with exit code 1, got ${rc}:\n${err}")
endif()

# Half an archive is not a bundle.
execute_process(COMMAND head -c 2000 "${WORK}/netcord.zip" OUTPUT_FILE "${WORK}/half.zip")
execute_process(COMMAND ${EMULATOR} "${NETCORD}" adbundle check "${WORK}/half.zip" RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 1 OR NOT out MATCHES "refused: ")
  message(FATAL_ERROR "a cut archive should be refused with exit code 1, got ${rc}:\n${out}")
endif()

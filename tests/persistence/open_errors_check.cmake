# Errors of the system while a record is opened or read, injected with strace at the exact
# call: a passing error never costs the player the career. The file stays as it was (never
# set aside, never saved over), one line says why and the run exits with 1; an interrupted
# open is simply tried again. A failed flush of the directory after a save is a failed save.
#   cmake [-DEMULATOR=<runner of a cross build>] -DNETCORD=<netcord binary> -DCORPUS=<fuzz corpus folder> -DWORK=<scratch folder> -P open_errors_check.cmake
# Skipped (the line "SKIP:") where strace is missing or may not trace.
cmake_minimum_required(VERSION 3.25)
if(EMULATOR)
  message("SKIP: strace cannot reach the calls of a program run under ${EMULATOR}")
  return()
endif()
find_program(STRACE strace)
if(NOT STRACE)
  message("SKIP: strace is not installed")
  return()
endif()
execute_process(COMMAND "${STRACE}" -qq -o /dev/null true RESULT_VARIABLE traced OUTPUT_QUIET ERROR_QUIET)
if(NOT traced EQUAL 0)
  message("SKIP: strace may not trace here (ptrace refused)")
  return()
endif()
# LeakSanitizer cannot run under ptrace.
set(ENV{ASAN_OPTIONS} "detect_leaks=0")

# what | traced path | call | errno | exit code | line on stderr (empty: none)
set(cases
  "too many open files|player.bytes|openat|EMFILE|1|player.bytes cannot be read \\(cannot open [^)]*: Too many open files\\)"
  "I/O error on open|player.bytes|openat|EIO|1|player.bytes cannot be read \\(cannot open [^)]*: Input/output error\\)"
  "permission denied|player.bytes|openat|EACCES|1|player.bytes cannot be read \\(cannot open [^)]*: Permission denied\\)"
  "I/O error on read|player.bytes|read|EIO|1|player.bytes cannot be read \\(cannot read [^)]*: Input/output error\\)"
  "interrupted open|player.bytes|openat|EINTR|0|"
  "directory flush|.|fsync|EIO|1|Save of [^ ]*/[a-zA-Z]+.bytes failed.*cannot flush the directory")

foreach(row IN LISTS cases)
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 what)
  list(GET row 1 traced)
  list(GET row 2 call)
  list(GET row 3 errno)
  list(GET row 4 wantRc)
  list(GET row 5 wantLine)
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}")
  file(COPY_FILE "${CORPUS}/player_model/example" "${WORK}/player.bytes")
  file(SHA256 "${WORK}/player.bytes" before)
  if(traced STREQUAL ".")
    set(path "${WORK}")
  else()
    set(path "${WORK}/${traced}")
  endif()
  execute_process(
    COMMAND "${STRACE}" -f -qq -o /dev/null -P "${path}" -e trace=${call} -e inject=${call}:error=${errno}:when=1
            "${NETCORD}" sim --mode league --matches 1 --data-dir "${WORK}"
    OUTPUT_QUIET ERROR_VARIABLE err RESULT_VARIABLE rc)
  file(SHA256 "${WORK}/player.bytes" after)
  file(GLOB aside "${WORK}/*.unreadable*")
  if(NOT rc EQUAL wantRc)
    message(SEND_ERROR "${what}: exit code ${rc}, expected ${wantRc}\n${err}")
  endif()
  if(aside)
    message(SEND_ERROR "${what}: a record was set aside: ${aside}")
  endif()
  string(STRIP "${err}" err)
  if(wantLine STREQUAL "")
    if(NOT err STREQUAL "")
      message(SEND_ERROR "${what}: expected nothing on stderr, got:\n${err}")
    endif()
    if(before STREQUAL after)
      message(SEND_ERROR "${what}: the profile was not saved after the game")
    endif()
  else()
    if(NOT err MATCHES "${wantLine}")
      message(SEND_ERROR "${what}: expected a line matching '${wantLine}', got:\n${err}")
    endif()
    if(call STREQUAL "openat" OR call STREQUAL "read")
      string(REGEX MATCHALL "\n" breaks "${err}")
      if(breaks)
        message(SEND_ERROR "${what}: expected one line on stderr, got:\n${err}")
      endif()
      if(NOT before STREQUAL after)
        message(SEND_ERROR "${what}: the profile that could not be read was saved over")
      endif()
    endif()
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")

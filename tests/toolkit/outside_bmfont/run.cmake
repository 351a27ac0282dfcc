# The fonts read by an outside BMFont reader (parse-bmfont-ascii from npm). Skipped (77) where
# Node.js or the package cannot be had: it checks the art, not the machine.
find_program(NODE node)
find_program(NPM npm)
if(NOT NODE OR NOT NPM)
  message("no Node.js here: skipped")
  cmake_language(EXIT 77)
endif()
set(modules "${WORK_DIR}/node_modules/parse-bmfont-ascii")
if(NOT EXISTS "${modules}/index.js")
  file(MAKE_DIRECTORY "${WORK_DIR}")
  execute_process(COMMAND ${NPM} install --no-audit --no-fund --no-save --prefix "${WORK_DIR}" parse-bmfont-ascii@1.0.6
                  RESULT_VARIABLE installed OUTPUT_QUIET ERROR_QUIET TIMEOUT 120)
  if(NOT installed EQUAL 0 OR NOT EXISTS "${modules}/index.js")
    message("parse-bmfont-ascii could not be installed: skipped")
    cmake_language(EXIT 77)
  endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env "NODE_PATH=${WORK_DIR}/node_modules"
                        ${NODE} "${SCRIPT}" "${ART_DIR}" "${TEXT_DIR}"
                RESULT_VARIABLE checked)
if(NOT checked EQUAL 0)
  message(FATAL_ERROR "the outside reader found faults in the fonts")
endif()

# Converts a sample translation file for the web console and compares the module with the one
# expected. Called by CTest with SCRIPT, WORK and FOLDER (this folder) set.
execute_process(COMMAND ${CMAKE_COMMAND} -DTS_FILE=${FOLDER}/translations-sample.ts
  -DOUTPUT=${WORK}/translations.js -P ${SCRIPT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The conversion failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/translations.js
  ${FOLDER}/translations-expected.js RESULT_VARIABLE different)
if(different)
  file(READ ${WORK}/translations.js made)
  message(FATAL_ERROR "The module differs from translations-expected.js:\n${made}")
endif()

# cmake -DLUPDATE=lupdate -DOPTIONS="..." -DSOURCES=src -DTS_FILE=vorlix_en.ts -DWORK=dir -P UpdateTranslations.cmake
# Brings the texts of the sources into TS_FILE. lupdate's JavaScript reader knows no modules, so
# the web console's scripts go to its C++ reader, which reads their UiText() calls as it reads the
# core's, as copies in WORK with an extension that reader takes.
file(REMOVE_RECURSE ${WORK}/console)
file(GLOB scripts ${SOURCES}/integration/console/*.js)
foreach(script ${scripts})
  get_filename_component(script_name ${script} NAME)
  configure_file(${script} ${WORK}/console/${script_name}.mjs COPYONLY)
endforeach()
separate_arguments(options UNIX_COMMAND "${OPTIONS}")
execute_process(COMMAND ${LUPDATE} ${options} -extensions cpp,h,mjs ${SOURCES} ${WORK}/console -ts ${TS_FILE}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0 OR output MATCHES ":[0-9]+: (Unterminated|Unbalanced|Excess)|error:")
  message(FATAL_ERROR "lupdate failed:\n${output}")
endif()
message(STATUS "${output}")

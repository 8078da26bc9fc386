# Runs lupdate over the sources into a copy of the translation file and fails when a text of the
# window has no finished translation, or when the file keeps translations of texts gone from the
# sources. Called by CTest with LUPDATE, OPTIONS, SOURCES, TS_FILE and WORK set.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
get_filename_component(name ${TS_FILE} NAME)
file(COPY ${TS_FILE} DESTINATION ${WORK})
set(TS_FILE ${WORK}/${name})
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/UpdateTranslations.cmake)
file(READ ${TS_FILE} updated)
foreach(kind unfinished vanished obsolete)
  string(REGEX MATCHALL "<source>[^<]*</source>[^<]*<translation type=\"${kind}\"" entries "${updated}")
  list(LENGTH entries count)
  if(count GREATER 0)
    string(REPLACE ";" "\n" entries "${entries}")
    message(SEND_ERROR "${count} ${kind} entries in ${name}; run the target update_translations and translate:\n${entries}")
  endif()
endforeach()

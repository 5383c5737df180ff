# Builds the release archive with CPack into a folder of its own and fails unless it holds exactly
# SKSE/Plugins/Veerbolt.dll, the layout that mod managers install into the game's Data folder.
# cmake -DCPACK=<cpack> -DCONFIG=<CPackConfig.cmake> -DOUT=<folder> -DARCHIVE=<file name> -P <this>
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${CPACK} --config ${CONFIG} -B ${OUT} RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "cpack failed")
endif()
if(NOT EXISTS ${OUT}/${ARCHIVE})
    file(GLOB made RELATIVE ${OUT} ${OUT}/*.zip)
    message(FATAL_ERROR "cpack wrote [${made}], not ${ARCHIVE}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${OUT}/${ARCHIVE} OUTPUT_VARIABLE listing
                RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${ARCHIVE} can't be listed")
endif()
string(REPLACE "\n" ";" entries "${listing}")
list(FILTER entries EXCLUDE REGEX "(^$|/$)") # directory entries
if(NOT entries STREQUAL "SKSE/Plugins/Veerbolt.dll")
    message(FATAL_ERROR "${ARCHIVE} holds [${entries}]; expected exactly SKSE/Plugins/Veerbolt.dll")
endif()
message(STATUS "${ARCHIVE}: ${listing}")

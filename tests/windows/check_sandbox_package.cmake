# Builds both release archives with CPack into a folder of its own and fails unless the sandbox's
# holds exactly its files, its Veerbolt.dll is the mod archive's byte for byte, and, unzipped into
# a fresh folder of the Wine prefix named like a Windows user's (C:\Users\Zoë\My Mods\...), it plays
# a shipped scenario from there with nothing else: the JSON report it writes into that folder is
# the pinned one (tests/sandbox/expected/).
#
#   cmake -DCPACK=<cpack> -DCONFIG=<CPackConfig.cmake> -DOUT=<folder> -DVERSION=<version>
#         -DSCENARIOS=<folder> -DEXPECTED=<folder> -DEMULATOR=<wine-run.sh> -DPREFIX=<wine prefix>
#         -P <this>
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${CPACK} --config ${CONFIG} -B ${OUT} RESULT_VARIABLE failed
                OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(failed)
    message(FATAL_ERROR "cpack failed: ${said}")
endif()
set(mod ${OUT}/Veerbolt-${VERSION}.zip)
set(archive ${OUT}/Veerbolt-Sandbox-${VERSION}-win64.zip)
if(NOT EXISTS ${archive})
    file(GLOB made RELATIVE ${OUT} ${OUT}/*.zip)
    message(FATAL_ERROR "cpack wrote [${made}], not Veerbolt-Sandbox-${VERSION}-win64.zip")
endif()

# Exactly these files.
execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${archive} OUTPUT_VARIABLE listing)
string(REPLACE "\n" ";" entries "${listing}")
list(FILTER entries EXCLUDE REGEX "(^$|/$)")
list(SORT entries)
set(expected README.txt Veerbolt.dll fixsight.dll host_startup.dll veerbolt-sandbox.dll
             veerbolt-sandbox.exe)
file(GLOB scenarios RELATIVE ${SCENARIOS} ${SCENARIOS}/*.json)
foreach(scenario ${scenarios})
    get_filename_component(name ${scenario} NAME_WE)
    list(APPEND expected scenarios/${scenario} replays/${name}.html)
endforeach()
list(SORT expected)
if(NOT entries STREQUAL expected)
    message(FATAL_ERROR "The sandbox archive holds [${entries}]; expected [${expected}]")
endif()

# The mod's very DLL.
foreach(zip mod archive)
    file(MAKE_DIRECTORY ${OUT}/${zip})
    execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${${zip}} WORKING_DIRECTORY ${OUT}/${zip})
endforeach()
file(SHA256 ${OUT}/mod/SKSE/Plugins/Veerbolt.dll shipped)
file(SHA256 ${OUT}/archive/Veerbolt.dll beside)
if(NOT shipped STREQUAL beside)
    message(FATAL_ERROR "The sandbox archive's Veerbolt.dll is not the mod archive's")
endif()
# Read as text, the carriage returns are left out: one for each line feed.
file(READ ${OUT}/archive/README.txt readme)
file(SIZE ${OUT}/archive/README.txt bytes)
string(LENGTH "${readme}" characters)
string(REGEX MATCHALL "\n" line_feeds "${readme}")
list(LENGTH line_feeds lines)
math(EXPR returns "${bytes} - ${characters}")
if(lines EQUAL 0 OR NOT returns EQUAL lines)
    message(FATAL_ERROR "README.txt must end its lines in CR LF, for Notepad")
endif()

# Unzipped where a Windows user keeps things, and played from there.
set(folder "${PREFIX}/drive_c/users/Zoë/My Mods/Veerbolt Sandbox")
file(REMOVE_RECURSE "${folder}")
file(MAKE_DIRECTORY "${folder}")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${archive} WORKING_DIRECTORY "${folder}")
set(windows_folder "C:\\Users\\Zoë\\My Mods\\Veerbolt Sandbox")
execute_process(COMMAND ${EMULATOR} "${windows_folder}\\veerbolt-sandbox.exe"
                        "${windows_folder}\\scenarios\\pursuit.json" --quiet
                        --json "${windows_folder}\\pursuit report.json"
                WORKING_DIRECTORY ${OUT} INPUT_FILE /dev/null OUTPUT_VARIABLE report
                ERROR_VARIABLE errors RESULT_VARIABLE exit_code)
if(NOT exit_code EQUAL 0)
    message(FATAL_ERROR "The unzipped sandbox exited with ${exit_code}: ${errors}")
endif()
if(NOT errors MATCHES "wrote C:\\\\Users\\\\Zoë\\\\My Mods\\\\Veerbolt Sandbox\\\\pursuit report\\.json")
    message(FATAL_ERROR "The unzipped sandbox did not say it wrote its report: ${errors}")
endif()
file(READ "${folder}/pursuit report.json" written)
file(READ ${EXPECTED}/pursuit.report.json pinned)
if(NOT written STREQUAL pinned)
    message(FATAL_ERROR "The unzipped sandbox's JSON report is not the pinned "
                        "tests/sandbox/expected/pursuit.report.json")
endif()
file(REMOVE_RECURSE "${folder}")

# Builds both release archives with CPack into a folder of its own and fails unless the sandbox's
# holds exactly its files, its Veerbolt.dll is the mod archive's byte for byte, and, unzipped into
# a fresh folder of the Wine prefix named like a Windows user's (C:\Users\Zoë\My Mods\...), it plays
# a shipped scenario from there with nothing else: the JSON report it writes into that folder is
# the pinned one (tests/sandbox/expected/). It is self-sufficient for writing a scenario: its guide
# (made from docs/sandbox.md) and README.txt are there in CR LF, its schema is the one its own
# program writes, and what that program prints, like every scenario it ships, follows the schema
# (judged by Debian's python3-jsonschema on the build machine).
#
#   cmake -DCPACK=<cpack> -DCONFIG=<CPackConfig.cmake> -DOUT=<folder> -DVERSION=<version>
#         -DSCENARIOS=<folder> -DEXPECTED=<folder> -DEMULATOR=<wine-run.sh> -DPREFIX=<wine prefix>
#         -DPYTHON=<python3> -DSCHEMA_VERDICTS=<schema_verdicts.py> -P <this>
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
             veerbolt-sandbox.exe scenario.schema.json "Writing a scenario.txt")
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
foreach(text README.txt "Writing a scenario.txt")
    file(READ "${OUT}/archive/${text}" read)
    file(SIZE "${OUT}/archive/${text}" bytes)
    string(LENGTH "${read}" characters)
    string(REGEX MATCHALL "\n" line_feeds "${read}")
    list(LENGTH line_feeds lines)
    math(EXPR returns "${bytes} - ${characters}")
    if(lines EQUAL 0 OR NOT returns EQUAL lines)
        message(FATAL_ERROR "${text} must end its lines in CR LF, for Notepad")
    endif()
endforeach()
# The guide is the docs' "Writing a scenario", every field and its schema; README.txt names both.
file(READ "${OUT}/archive/Writing a scenario.txt" guide)
foreach(part "## Writing a scenario" "### In an editor" "### `actors[]`" "| `typeCode` |"
             "### `timeline[]`" "scenario.schema.json")
    string(FIND "${guide}" "${part}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "\"Writing a scenario.txt\" lacks \"${part}\" of docs/sandbox.md")
    endif()
endforeach()
string(FIND "${guide}" "](" link)
if(NOT link EQUAL -1)
    message(FATAL_ERROR "\"Writing a scenario.txt\" holds a Markdown link, which leads nowhere")
endif()
file(READ ${OUT}/archive/README.txt readme)
foreach(part "\"Writing a scenario.txt\"" "scenario.schema.json")
    string(FIND "${readme}" "${part}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "README.txt does not point to ${part}")
    endif()
endforeach()

# The schema is the one the archive's own program writes, and what that program prints follows it,
# as do the scenarios it ships.
foreach(print schema default)
    execute_process(COMMAND ${EMULATOR} ${OUT}/archive/veerbolt-sandbox.exe --print-${print}
                    WORKING_DIRECTORY ${OUT} INPUT_FILE /dev/null
                    OUTPUT_FILE ${OUT}/printed-${print}.json RESULT_VARIABLE exit_code)
    if(NOT exit_code EQUAL 0)
        message(FATAL_ERROR "The archive's program exited with ${exit_code} on --print-${print}")
    endif()
endforeach()
file(SHA256 ${OUT}/printed-schema.json printed)
file(SHA256 ${OUT}/archive/scenario.schema.json shipped)
if(NOT printed STREQUAL shipped)
    message(FATAL_ERROR "The archive's scenario.schema.json is not what its program's "
                        "--print-schema writes")
endif()
file(GLOB shipped_scenarios ${OUT}/archive/scenarios/*.json)
execute_process(COMMAND ${PYTHON} ${SCHEMA_VERDICTS} ${OUT}/archive/scenario.schema.json
                        ${OUT}/printed-default.json ${shipped_scenarios}
                OUTPUT_VARIABLE verdicts ERROR_VARIABLE errors RESULT_VARIABLE exit_code)
list(LENGTH shipped_scenarios count)
math(EXPR count "${count} + 1")
string(REPEAT "valid\n" ${count} all_valid)
if(NOT exit_code EQUAL 0 OR NOT verdicts STREQUAL all_valid)
    message(FATAL_ERROR "The archive's schema does not take what its program prints and the "
                        "scenarios it ships (python3-jsonschema, exit ${exit_code}):\n"
                        "${verdicts}${errors}")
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

# Plays the built-in scenario and every shipped one with the sandbox, and fails unless each JSON
# report and CSV is byte for byte the pinned one in tests/sandbox/expected/, and the built-in
# scenario's picture and animated picture are the README's (docs/sandbox-default.svg,
# docs/sandbox-default-animated.svg). The Linux build and the Windows build under Wine run this
# same check against the same files, so both give the same answers.
# scripts/update-sandbox-expected.sh pins the files anew from the Linux build.
#
#   cmake -DPROGRAM=<veerbolt-sandbox> [-DEMULATOR=<wine-run.sh>] [-DDRIVE=Z:]
#         -DSCENARIOS=<folder> -DEXPECTED=<folder> -DDOCS=<folder> -DOUT=<folder>
#         -P expected_outputs.cmake
#
# DRIVE is put in front of the scenario's absolute path: how a Windows program under Wine reaches
# the build machine's files.
cmake_minimum_required(VERSION 3.25)

# The line where two texts first differ, as "line N:\n  expected: ...\n  written:  ...".
function(first_difference expected written result)
    string(LENGTH "${expected}" expected_length)
    string(LENGTH "${written}" written_length)
    # The longest common start, by halving.
    set(low 0)
    if(expected_length LESS written_length)
        set(high ${expected_length})
    else()
        set(high ${written_length})
    endif()
    while(low LESS high)
        math(EXPR middle "(${low} + ${high} + 1) / 2")
        string(SUBSTRING "${expected}" 0 ${middle} a)
        string(SUBSTRING "${written}" 0 ${middle} b)
        if(a STREQUAL b)
            set(low ${middle})
        else()
            math(EXPR high "${middle} - 1")
        endif()
    endwhile()
    string(SUBSTRING "${expected}" 0 ${low} same)
    string(FIND "${same}" "\n" line_start REVERSE)
    math(EXPR line_start "${line_start} + 1")
    string(REGEX MATCHALL "\n" breaks "${same}")
    list(LENGTH breaks line)
    math(EXPR line "${line} + 1")
    foreach(side expected written)
        string(SUBSTRING "${${side}}" ${line_start} -1 rest)
        string(FIND "${rest}" "\n" line_end)
        string(SUBSTRING "${rest}" 0 ${line_end} ${side}_line)
    endforeach()
    set(${result} "line ${line}:\n  expected: ${expected_line}\n  written:  ${written_line}"
        PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
file(GLOB scenarios ${SCENARIOS}/*.json)
set(failures "")
foreach(scenario built-in ${scenarios})
    if(scenario STREQUAL "built-in")
        set(name built-in)
        set(arguments --svg sandbox-default.svg --animated-svg sandbox-default-animated.svg)
    else()
        get_filename_component(name ${scenario} NAME_WE)
        set(arguments ${DRIVE}${scenario})
    endif()
    execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${arguments} --quiet --json ${name}.report.json
                            --csv ${name}.csv
                    WORKING_DIRECTORY ${OUT} RESULT_VARIABLE exit_code OUTPUT_QUIET
                    ERROR_VARIABLE errors)
    if(NOT exit_code EQUAL 0)
        string(APPEND failures "${name}: the sandbox exited with ${exit_code}: ${errors}\n")
        continue()
    endif()
    set(pinned ${EXPECTED}/${name}.report.json ${EXPECTED}/${name}.csv)
    if(name STREQUAL "built-in")
        list(APPEND pinned ${DOCS}/sandbox-default.svg ${DOCS}/sandbox-default-animated.svg)
    endif()
    foreach(path ${pinned})
        get_filename_component(output ${path} NAME)
        if(NOT EXISTS ${path})
            string(APPEND failures "${output}: nothing pinned at ${path}\n")
            continue()
        endif()
        file(READ ${path} expected)
        file(READ ${OUT}/${output} written)
        if(NOT expected STREQUAL written)
            first_difference("${expected}" "${written}" where)
            string(APPEND failures "${output} differs from the pinned one at ${where}\n")
        endif()
    endforeach()
endforeach()
if(failures)
    message(FATAL_ERROR "${failures}If the change is meant, scripts/update-sandbox-expected.sh "
                        "pins the outputs anew from the Linux build.")
endif()

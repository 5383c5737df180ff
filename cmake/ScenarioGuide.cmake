# The guide to writing a scenario that the sandbox's Windows archive carries: the section "Writing a
# scenario" of docs/sandbox.md, taken from it whenever it changes, as plain text that Notepad
# reads (CR LF line ends, links as their words), so that the archive describes every field without
# the source and never differs from the docs.

# Writes the guide to `output`; the project is configured again when the docs change.
function(veerbolt_scenario_guide output)
    set(docs "${PROJECT_SOURCE_DIR}/docs/sandbox.md")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${docs}")
    file(READ "${docs}" text)
    string(FIND "${text}" "\n## Writing a scenario\n" start)
    if(start EQUAL -1)
        message(FATAL_ERROR "docs/sandbox.md has no section \"Writing a scenario\" for the guide")
    endif()
    math(EXPR start "${start} + 1")
    string(SUBSTRING "${text}" ${start} -1 section)
    string(FIND "${section}" "\n## " end)
    string(SUBSTRING "${section}" 0 ${end} section)
    # [words](where) reads as its words.
    string(REGEX REPLACE "\\[([^]\n]*)\\]\\([^)\n]*\\)" "\\1" section "${section}")
    set(guide "Veerbolt sandbox ${PROJECT_VERSION}: writing a scenario\n")
    string(APPEND guide "(the section \"Writing a scenario\" of docs/sandbox.md in Veerbolt's source; "
                        "the schema it speaks of is scenario.schema.json, beside this file)\n\n")
    string(APPEND guide "${section}")
    string(REPLACE "\n" "\r\n" guide "${guide}")
    if(EXISTS "${output}")
        file(READ "${output}" written)
    endif()
    if(NOT written STREQUAL guide)
        file(WRITE "${output}" "${guide}")
    endif()
endfunction()

# Run at the install of the sandbox's archive (Packaging.cmake): the replay page of each shipped
# scenario, replays/<scenario>.html, made by the staged veerbolt-sandbox.exe itself under Wine, so
# that the pages show what the archive's own Veerbolt.dll does. Standard input is empty: a program
# under Wine that reads a terminal would take it for a window of its own.
set(staged "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
file(MAKE_DIRECTORY "${staged}/replays")
file(GLOB scenarios "${staged}/scenarios/*.json")
foreach(scenario ${scenarios})
    get_filename_component(name "${scenario}" NAME_WE)
    execute_process(COMMAND "${VEERBOLT_EMULATOR}" "${staged}/veerbolt-sandbox.exe"
                            "scenarios/${name}.json" --quiet --html "replays/${name}.html"
                    WORKING_DIRECTORY "${staged}" INPUT_FILE /dev/null OUTPUT_QUIET
                    RESULT_VARIABLE exit_code ERROR_VARIABLE errors)
    if(NOT exit_code EQUAL 0 OR NOT EXISTS "${staged}/replays/${name}.html")
        message(FATAL_ERROR "The sandbox could not make the replay page of ${name}.json "
                            "(exit ${exit_code}): ${errors}")
    endif()
endforeach()

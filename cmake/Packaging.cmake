# The release archives, `cmake --build --preset windows-mingw --target package`:
#
# - Veerbolt-<version>.zip, the mod, laid out as mod managers install it into the game's Data
#   folder: SKSE/Plugins/Veerbolt.dll.
# - Veerbolt-Sandbox-<version>-win64.zip, the sandbox for Windows users, one folder that runs where
#   it is unzipped: veerbolt-sandbox.exe and its veerbolt-sandbox.dll, the very Veerbolt.dll of the
#   mod's archive, the companion double, the shipped scenarios, the replay page of each (made by
#   the archive's own program under Wine, see SandboxReplays.cmake), the scenario's JSON Schema
#   beside the program (where the shipped scenarios' "../scenario.schema.json" and a printed one's
#   "scenario.schema.json" find it), the guide to writing a scenario made from docs/sandbox.md
#   (ScenarioGuide.cmake) and a README.txt.
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Veerbolt)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME Veerbolt-${PROJECT_VERSION})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
# One archive per component, each named here.
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL mod)
set(CPACK_ARCHIVE_MOD_FILE_NAME Veerbolt-${PROJECT_VERSION})

# The DLL that ships, stripped once here, so that both archives hold the very same bytes (each
# strip stamps the time into the file).
set(VEERBOLT_SHIPPED_DLL ${CMAKE_BINARY_DIR}/shipped/Veerbolt.dll)
add_custom_command(OUTPUT ${VEERBOLT_SHIPPED_DLL}
                   COMMAND ${CMAKE_STRIP} -o ${VEERBOLT_SHIPPED_DLL} $<TARGET_FILE:Veerbolt>
                   DEPENDS Veerbolt
                   COMMENT "Stripping the Veerbolt.dll that ships")
add_custom_target(veerbolt_shipped_dll ALL DEPENDS ${VEERBOLT_SHIPPED_DLL})
install(FILES ${VEERBOLT_SHIPPED_DLL} DESTINATION SKSE/Plugins COMPONENT mod)

if(TARGET veerbolt-sandbox AND CMAKE_CROSSCOMPILING_EMULATOR)
    list(APPEND CPACK_COMPONENTS_ALL sandbox)
    set(CPACK_ARCHIVE_SANDBOX_FILE_NAME Veerbolt-Sandbox-${PROJECT_VERSION}-win64)
    install(TARGETS veerbolt-sandbox veerbolt_sandbox_program fixsight host_startup
            RUNTIME DESTINATION . COMPONENT sandbox
            LIBRARY DESTINATION . COMPONENT sandbox)
    install(FILES ${VEERBOLT_SHIPPED_DLL} DESTINATION . COMPONENT sandbox)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/sandbox/scenarios/ DESTINATION scenarios
            COMPONENT sandbox FILES_MATCHING PATTERN "*.json")
    install(FILES ${PROJECT_SOURCE_DIR}/sandbox/scenario.schema.json DESTINATION .
            COMPONENT sandbox)
    include(${CMAKE_CURRENT_LIST_DIR}/ScenarioGuide.cmake)
    veerbolt_scenario_guide("${CMAKE_BINARY_DIR}/sandbox-archive/Writing a scenario.txt")
    install(FILES "${CMAKE_BINARY_DIR}/sandbox-archive/Writing a scenario.txt" DESTINATION .
            COMPONENT sandbox)
    # Notepad and every Windows editor read CR LF.
    configure_file(${PROJECT_SOURCE_DIR}/sandbox/windows_host/README.txt.in
                   ${CMAKE_BINARY_DIR}/sandbox-archive/README.txt @ONLY NEWLINE_STYLE CRLF)
    install(FILES ${CMAKE_BINARY_DIR}/sandbox-archive/README.txt DESTINATION . COMPONENT sandbox)
    # Last: the pages are played by the program just staged, from the scenarios staged.
    install(CODE "set(VEERBOLT_EMULATOR \"${CMAKE_CROSSCOMPILING_EMULATOR}\")
                  include(\"${CMAKE_CURRENT_LIST_DIR}/SandboxReplays.cmake\")"
            COMPONENT sandbox)
endif()

include(CPack)

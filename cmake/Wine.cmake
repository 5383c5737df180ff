# Windows programs of the cross build (the tests, and the sandbox that makes the replay pages of the
# sandbox archive) run under Wine through a wrapper script that CMake and CTest use as the
# emulator for every executable target.
find_program(VEERBOLT_WINE NAMES wine wine64)
if(NOT VEERBOLT_WINE)
    if(VEERBOLT_BUILD_TESTS)
        message(FATAL_ERROR "The Windows tests run under Wine, and no wine was found: install "
                            "wine64, or configure with -DVEERBOLT_BUILD_TESTS=OFF to build the DLL "
                            "alone.")
    endif()
    message(STATUS "No Wine: the sandbox archive, whose replay pages the Windows sandbox makes, "
                   "is not packaged")
    return()
endif()
set(VEERBOLT_WINE_ROOT ${CMAKE_BINARY_DIR}/wine)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run.sh)

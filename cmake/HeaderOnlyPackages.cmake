# nlohmann/json and CLI11, which the sandbox and its tests use, are header-only. A native build
# takes their packages. The cross build can't put the host's /usr/include on its include path
# (glibc's headers would stand in front of mingw-w64's), so it copies the two header trees into
# the build tree and makes the same targets from that copy.
if(NOT CMAKE_CROSSCOMPILING)
    find_package(nlohmann_json 3.10 REQUIRED)
    find_package(CLI11 REQUIRED)
    return()
endif()
if(TARGET nlohmann_json::nlohmann_json)
    return()
endif()

set(VEERBOLT_HOST_INCLUDE /usr/include CACHE PATH
    "The host's include folder, holding nlohmann/json.hpp and CLI/CLI.hpp")
set(copied ${CMAKE_BINARY_DIR}/header-only)
foreach(tree nlohmann CLI)
    if(NOT EXISTS ${VEERBOLT_HOST_INCLUDE}/${tree})
        message(FATAL_ERROR "The sandbox needs ${VEERBOLT_HOST_INCLUDE}/${tree}: install "
                            "nlohmann-json3-dev and libcli11-dev")
    endif()
    file(COPY ${VEERBOLT_HOST_INCLUDE}/${tree} DESTINATION ${copied})
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${copied})
add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)
set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${copied})

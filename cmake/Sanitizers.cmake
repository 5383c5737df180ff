# One switch for the sanitizers of a whole build: VEERBOLT_SANITIZERS, a list of address,
# undefined, thread and fuzzer. Every target of the build is compiled and linked with them;
# "fuzzer" instruments only (the fuzz targets link libFuzzer themselves).

set(VEERBOLT_SANITIZERS "" CACHE STRING
    "Sanitizers for every target: a list of address, undefined, thread, fuzzer")

set(VEERBOLT_CLANG_SANITIZER OFF)
if(NOT VEERBOLT_SANITIZERS)
    return()
endif()
if(MSVC)
    message(FATAL_ERROR "VEERBOLT_SANITIZERS is for GCC and Clang builds")
endif()
foreach(sanitizer IN LISTS VEERBOLT_SANITIZERS)
    if(NOT sanitizer MATCHES "^(address|undefined|thread|fuzzer)$")
        message(FATAL_ERROR "VEERBOLT_SANITIZERS: unknown sanitizer '${sanitizer}'")
    endif()
endforeach()

set(compiled ${VEERBOLT_SANITIZERS})
list(TRANSFORM compiled REPLACE "^fuzzer$" "fuzzer-no-link")
list(JOIN compiled "," compiled)
set(linked ${VEERBOLT_SANITIZERS})
list(REMOVE_ITEM linked fuzzer)
list(JOIN linked "," linked)

add_compile_options(-fsanitize=${compiled} -fno-omit-frame-pointer)
if(NOT "thread" IN_LIST VEERBOLT_SANITIZERS)
    # A finding stops the test that made it.
    add_compile_options(-fno-sanitize-recover=all)
endif()
if("fuzzer" IN_LIST VEERBOLT_SANITIZERS)
    # Calls through the game's raw tables have no function type that the check could trust.
    add_compile_options(-fno-sanitize=function)
endif()
if(linked)
    add_link_options(-fsanitize=${linked})
endif()

# Clang links a sanitizer's run-time into executables only, statically: a module's references to
# it stay open until the module is loaded, and the run-time itself defines operator new.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(VEERBOLT_CLANG_SANITIZER ON)
endif()

# Fails unless, under MSVC's ABI, each sink's virtual table has the destructor entry in slot 0 and
# HandleEvent in slot 1, and its scalar deleting destructor (slot 0) never reaches the global
# operator delete: the sinks are static objects, and the game may call slot 0 with the delete flag.
#   cmake -DCLANG=<clang> -DSOURCE=<sinks_msvc.cpp> -DSTAND_IN=<dir> -DPLUGIN_SOURCES=<src>
#         -P check_sink_layout.cmake
cmake_minimum_required(VERSION 3.25)

set(compile ${CLANG} --target=x86_64-pc-windows-msvc -std=c++20 -nostdinc++ -isystem ${STAND_IN}
            -I${PLUGIN_SOURCES} -Wall -Wextra -Werror)

execute_process(COMMAND ${compile} -S -o - -Xclang -fdump-vtable-layouts ${SOURCE}
                OUTPUT_VARIABLE layouts ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "clang failed on the sinks:\n${errors}")
endif()
# Unoptimised, so that every call the destructor entry makes stands in its body.
execute_process(COMMAND ${compile} -O0 -S -emit-llvm -o - ${SOURCE}
                OUTPUT_VARIABLE code ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "clang failed on the sinks:\n${errors}")
endif()

set(failures "")
foreach(sink PlayerBowShotEventHandler OnSpellCastEventHandler)
    # "VFTable indices for 'veerbolt::<sink>' (N entries)." then one "   <slot> | <entry>" per line.
    string(FIND "${layouts}" "VFTable indices for 'veerbolt::${sink}'" start)
    if(start LESS 0)
        string(APPEND failures "no table for ${sink}\n")
        continue()
    endif()
    string(SUBSTRING "${layouts}" ${start} -1 table)
    string(REGEX MATCHALL "[^\n]+" lines "${table}")
    list(POP_FRONT lines)
    set(slots "")
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "^ +([0-9]+) \\| (.+)$")
            break()
        endif()
        list(APPEND slots "${CMAKE_MATCH_1}=${CMAKE_MATCH_2}")
    endforeach()
    list(LENGTH slots count)
    if(NOT count EQUAL 2)
        string(APPEND failures "${sink} has ${count} slots, expected 2: ${slots}\n")
        continue()
    endif()
    list(GET slots 0 first)
    list(GET slots 1 second)
    if(NOT first MATCHES "^0=veerbolt::${sink}::~${sink}\\(\\) \\[scalar deleting\\]$")
        string(APPEND failures "${sink} slot 0 is not the destructor entry: ${first}\n")
    endif()
    if(NOT second MATCHES "^1=.*veerbolt::${sink}::HandleEvent\\(")
        string(APPEND failures "${sink} slot 1 is not HandleEvent: ${second}\n")
    endif()

    # The scalar deleting destructor is ??_G<class>, its body ends at a line of "}"; the global
    # operator delete, any of its overloads, is ??3@...
    string(REGEX MATCH "define [^\n]*@\"\\?\\?_G${sink}@veerbolt@@" definition "${code}")
    string(FIND "${code}" "${definition}" start)
    if(definition STREQUAL "" OR start LESS 0)
        string(APPEND failures "no scalar deleting destructor for ${sink} in the generated code\n")
        continue()
    endif()
    string(SUBSTRING "${code}" ${start} -1 body)
    string(FIND "${body}" "\n}\n" end)
    string(SUBSTRING "${body}" 0 ${end} body)
    if(body MATCHES "@\"\\?\\?3@")
        string(APPEND failures "${sink}'s scalar deleting destructor calls the global operator "
                               "delete:\n${body}\n")
    endif()
endforeach()

if(NOT failures STREQUAL "")
    message(FATAL_ERROR "${failures}")
endif()
message(STATUS "Under MSVC both sinks have the destructor entry in slot 0 and HandleEvent in slot "
               "1, and their destructor entries release nothing")

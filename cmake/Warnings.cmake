# Strict warnings for our own targets.
function(veerbolt_strict_warnings target)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4 /WX /permissive-)
    else()
        target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wshadow -Wconversion
                                                 -Wno-sign-conversion)
    endif()
endfunction()

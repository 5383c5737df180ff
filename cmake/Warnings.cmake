# Strict warnings for our own code, as one interface target. The plug-in's and the simulation's
# libraries carry it to every target built on them (the module, the tests, the sandbox, the
# benchmarks and the fuzzers); a target built on neither links it itself.
add_library(veerbolt_warnings INTERFACE)
if(MSVC)
    target_compile_options(veerbolt_warnings INTERFACE /W4 /WX /permissive-)
else()
    target_compile_options(veerbolt_warnings INTERFACE -Wall -Wextra -Werror -Wshadow -Wconversion
                                                       -Wno-sign-conversion)
endif()

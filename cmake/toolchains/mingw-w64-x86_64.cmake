# Cross build of the shipping DLL (and the Windows side of the simulated game) with mingw-w64.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VEERBOLT_MINGW_TRIPLE x86_64-w64-mingw32)
# The posix thread model gives std::thread and std::mutex to the tests; -static folds libwinpthread in.
find_program(CMAKE_C_COMPILER NAMES ${VEERBOLT_MINGW_TRIPLE}-gcc-posix ${VEERBOLT_MINGW_TRIPLE}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${VEERBOLT_MINGW_TRIPLE}-g++-posix ${VEERBOLT_MINGW_TRIPLE}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${VEERBOLT_MINGW_TRIPLE}-windres REQUIRED)
find_program(VEERBOLT_MINGW_OBJDUMP NAMES ${VEERBOLT_MINGW_TRIPLE}-objdump)

# Every Windows binary of this build folds libgcc, libstdc++ and libwinpthread in, so that it needs
# only system DLLs: in the game and under Wine alike.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -static)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -static)

set(CMAKE_FIND_ROOT_PATH /usr/${VEERBOLT_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the posix threads variant, so that
# std::thread and std::mutex work as on Linux):
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCONFIGUTIL_CORE_ONLY=ON
# Programs link the compiler's runtime statically, so they run without MinGW's DLLs beside them.
# Where Wine is installed, CTest runs the programs through it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CONFIGUTIL_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${CONFIGUTIL_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CONFIGUTIL_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${CONFIGUTIL_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${CONFIGUTIL_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Debian's wine64 package puts the 64-bit loader outside PATH.
find_program(CONFIGUTIL_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(CONFIGUTIL_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CONFIGUTIL_WINE})
endif()

# Cross build for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
# The "posix" flavour of the compiler carries the threads of the C++ library (std::thread,
# std::mutex). Programs are linked statically, so they need no DLL beyond Windows' own.
# Tests run under wine when it is installed (ctest uses it as the emulator).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VLUP_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VLUP_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VLUP_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${VLUP_MINGW_PREFIX}-windres)
set(CMAKE_NM ${VLUP_MINGW_PREFIX}-nm CACHE FILEPATH "")
set(CMAKE_AR ${VLUP_MINGW_PREFIX}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${VLUP_MINGW_PREFIX}-gcc-ranlib-posix CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${VLUP_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Unicode versions of the Windows calls; nothing of the old ANSI interface is used. The C
# library's thread-safe time functions (localtime_r) are declared on request.
set(CMAKE_CXX_FLAGS_INIT
    "-DUNICODE -D_UNICODE -DWIN32_LEAN_AND_MEAN -DNOMINMAX -D_POSIX_THREAD_SAFE_FUNCTIONS=200112L")

find_program(VLUP_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(VLUP_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VLUP_WINE})
endif()

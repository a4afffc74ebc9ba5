# Cross build for 64-bit Windows with Debian's mingw-w64 compiler (g++-mingw-w64-x86-64), the
# variant with POSIX threads: std::thread and std::mutex, which GoogleTest uses, need it.
#
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DTICKWRIGHT_GUI=OFF -DTICKWRIGHT_BENCH=OFF
#
# or, with the window program, with the Qt that tools/windows-qt.sh builds for Windows:
#
#   cmake ... -DTICKWRIGHT_GUI=ON -DCMAKE_PREFIX_PATH=$(tools/windows-qt.sh | tail -n 1)
#   cmake --build build-win
#
# The programs link the MinGW runtime (libstdc++, libgcc, winpthreads) statically, so each .exe
# runs on its own. The test programs run under Wine (tools/windows-test.sh); CTest starts them
# through CMAKE_CROSSCOMPILING_EMULATOR.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TW_MINGW_TRIPLET x86_64-w64-mingw32)
find_program(TW_MINGW_CXX NAMES ${TW_MINGW_TRIPLET}-g++-posix ${TW_MINGW_TRIPLET}-g++ REQUIRED)
find_program(TW_MINGW_CC NAMES ${TW_MINGW_TRIPLET}-gcc-posix ${TW_MINGW_TRIPLET}-gcc REQUIRED)
find_program(TW_MINGW_WINDRES NAMES ${TW_MINGW_TRIPLET}-windres)
set(CMAKE_CXX_COMPILER ${TW_MINGW_CXX})
# GoogleTest's project enables C as well.
set(CMAKE_C_COMPILER ${TW_MINGW_CC})
if(TW_MINGW_WINDRES)
  set(CMAKE_RC_COMPILER ${TW_MINGW_WINDRES})
endif()

# Look for libraries and headers of the target only, never in the build machine's /usr. What was
# built for the target elsewhere (the Qt of tools/windows-qt.sh) is named in CMAKE_PREFIX_PATH.
set(CMAKE_FIND_ROOT_PATH /usr/${TW_MINGW_TRIPLET} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -static takes the static winpthreads too, which -static-libstdc++ -static-libgcc alone do not.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs and the driver run under Wine when CTest starts them from the build machine.
find_program(TW_WINE NAMES wine wine64)
if(TW_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TW_WINE})
endif()

# Cross toolchain for the project's 32-bit Windows (PE32) libraries, built
# with Debian's mingw-w64 i686 compilers (package g++-mingw-w64-i686).
#
# The win32 thread model is preferred: with -static-libgcc and
# -static-libstdc++ its libraries need no winpthread DLL, so a library
# imports only what its own code names.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(KORVEL_MINGW_TRIPLET i686-w64-mingw32)

find_program(KORVEL_MINGW_CC NAMES ${KORVEL_MINGW_TRIPLET}-gcc-win32 ${KORVEL_MINGW_TRIPLET}-gcc)
find_program(KORVEL_MINGW_CXX NAMES ${KORVEL_MINGW_TRIPLET}-g++-win32 ${KORVEL_MINGW_TRIPLET}-g++)
if(NOT KORVEL_MINGW_CC OR NOT KORVEL_MINGW_CXX)
  message(FATAL_ERROR
    "The 32-bit Windows cross compiler ${KORVEL_MINGW_TRIPLET}-g++ is missing: "
    "run scripts/setup (Debian package g++-mingw-w64-i686).")
endif()

set(CMAKE_C_COMPILER ${KORVEL_MINGW_CC})
set(CMAKE_CXX_COMPILER ${KORVEL_MINGW_CXX})
find_program(CMAKE_RC_COMPILER NAMES ${KORVEL_MINGW_TRIPLET}-windres)
find_program(KORVEL_MINGW_DLLTOOL NAMES ${KORVEL_MINGW_TRIPLET}-dlltool REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${KORVEL_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# SSE2 arithmetic without contraction, so that a routine gives the same bits
# here as in the host build of the same source.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse -ffp-contract=off -fno-fast-math")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -ffp-contract=off -fno-fast-math")

# Every library sits at its preferred base 0x10000000 (the emulation never
# relocates) and carries its own copy of the GCC runtime.
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wl,--image-base,0x10000000 -static-libgcc -static-libstdc++")

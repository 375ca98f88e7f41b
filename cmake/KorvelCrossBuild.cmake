# Drives the second, cross configure that builds the project's PE32 libraries
# with toolchain-i686-mingw.cmake: the same source tree configured with
# KORVEL_PE32_BUILD=ON, built as the external project `korvel_pe32` on every
# build of the host tree.
#
# Sets, for the host targets:
#   KORVEL_RESOURCE_DIR     <build>/assets/korvel/oem, where PE32 libraries
#                           built for the application are copied
#   KORVEL_PE32_BINARY_DIR  the cross build tree
#   KORVEL_PE32_BIN_DIR     where the cross build puts every DLL and its map

include(ExternalProject)

set(KORVEL_RESOURCE_DIR ${CMAKE_BINARY_DIR}/assets/korvel/oem)
set(KORVEL_PE32_BINARY_DIR ${CMAKE_BINARY_DIR}/pe32)
set(KORVEL_PE32_BIN_DIR ${KORVEL_PE32_BINARY_DIR}/bin)

# Fail here, at configure time, rather than deep inside the build.
find_program(KORVEL_MINGW_CXX_CHECK NAMES i686-w64-mingw32-g++-win32 i686-w64-mingw32-g++)
find_program(KORVEL_MINGW_DLLTOOL_CHECK NAMES i686-w64-mingw32-dlltool)
if(NOT KORVEL_MINGW_CXX_CHECK OR NOT KORVEL_MINGW_DLLTOOL_CHECK)
  message(FATAL_ERROR
    "The 32-bit Windows cross compiler i686-w64-mingw32-g++ is missing: "
    "run scripts/setup (Debian package g++-mingw-w64-i686).")
endif()

# The libraries are built the same way in every host configuration (the
# sanitizers are host-only), so the debug and release trees run the same
# guest code.
ExternalProject_Add(korvel_pe32
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${KORVEL_PE32_BINARY_DIR}
  CMAKE_GENERATOR ${CMAKE_GENERATOR}
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/toolchain-i686-mingw.cmake
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
    -DKORVEL_PE32_BUILD=ON
    -DKORVEL_RESOURCE_DIR=${KORVEL_RESOURCE_DIR}
  BUILD_ALWAYS ON
  INSTALL_COMMAND "")

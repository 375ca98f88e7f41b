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
get_filename_component(korvel_pe32_default_dir ${CMAKE_BINARY_DIR}/../pe32 ABSOLUTE)
set(KORVEL_PE32_BINARY_DIR ${korvel_pe32_default_dir} CACHE PATH
    "The cross build tree of the PE32 libraries, shared by the host trees beside it")
set(KORVEL_PE32_BIN_DIR ${KORVEL_PE32_BINARY_DIR}/bin)
set(KORVEL_PE32_RESOURCES ${KORVEL_PE32_BINARY_DIR}/resources)

# Fail here, at configure time, rather than deep inside the build.
find_program(KORVEL_MINGW_CXX_CHECK NAMES i686-w64-mingw32-g++-win32 i686-w64-mingw32-g++)
find_program(KORVEL_MINGW_DLLTOOL_CHECK NAMES i686-w64-mingw32-dlltool)
if(NOT KORVEL_MINGW_CXX_CHECK OR NOT KORVEL_MINGW_DLLTOOL_CHECK)
  message(FATAL_ERROR
    "The 32-bit Windows cross compiler i686-w64-mingw32-g++ is missing: "
    "run scripts/setup (Debian package g++-mingw-w64-i686).")
endif()

# Debian's Xerces-C source, which the cross build compiles for the DLL's
# XML half; scripts/setup fetches it into this cache, keyed by the release
# it pins (Debian's repacked orig tarball of 3.2.4), when the cache has
# none, and again when the archive, asked once a day at most, serves a newer
# Debian revision of it.
include(KorvelSetupCache)
# Not a cache entry: a build folder configured before follows the cache's
# layout and its newest revision too (KORVEL_CACHE_DIR names another cache).
korvel_cached_source(KORVEL_XERCES_SOURCE_DIR xerces-c 3.2.4+debian)
if(NOT EXISTS ${KORVEL_XERCES_SOURCE_DIR}/src/xercesc/sax2/SAX2XMLReader.hpp)
  message(FATAL_ERROR "Xerces-C's source is missing at ${KORVEL_XERCES_SOURCE_DIR}: "
    "run scripts/setup (it fetches Debian's xerces-c source package with apt-get source).")
endif()

# Configure and build both run under the lock: a release and a debug build
# started together would otherwise drive one Ninja tree twice.
find_program(KORVEL_FLOCK flock)
set(korvel_pe32_locked)
if(KORVEL_FLOCK)
  set(korvel_pe32_locked ${KORVEL_FLOCK} ${KORVEL_PE32_BINARY_DIR}.lock)
endif()

# The libraries carry no debug information: an emulated session copies the
# whole image into guest memory, and the DWARF sections made it ninety
# megabytes, most of every session's start. The link map beside each DLL
# names the routine at any address.
ExternalProject_Add(korvel_pe32
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${KORVEL_PE32_BINARY_DIR}
  CONFIGURE_COMMAND ${korvel_pe32_locked} ${CMAKE_COMMAND}
    -G ${CMAKE_GENERATOR}
    -S ${CMAKE_SOURCE_DIR}
    -B ${KORVEL_PE32_BINARY_DIR}
    -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/toolchain-i686-mingw.cmake
    -DCMAKE_BUILD_TYPE=Release
    "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG"
    "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG"
    -DKORVEL_PE32_BUILD=ON
    -DKORVEL_XERCES_SOURCE_DIR=${KORVEL_XERCES_SOURCE_DIR}
  BUILD_COMMAND ${korvel_pe32_locked} ${CMAKE_COMMAND} --build ${KORVEL_PE32_BINARY_DIR}
  BUILD_ALWAYS ON
  INSTALL_COMMAND "")

# Each host tree takes its own copy of the libraries built for the application.
ExternalProject_Add_Step(korvel_pe32 resources
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KORVEL_PE32_RESOURCES} ${KORVEL_RESOURCE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${KORVEL_PE32_RESOURCES} ${KORVEL_RESOURCE_DIR}
  DEPENDEES build
  ALWAYS ON)

# The raw decoder, LibRaw, compiled by the project from Debian 13's (trixie)
# source package of it, LibRaw 0.21.4 with Debian's patches applied.
#
# Why not Debian 12's libraw-dev: it is LibRaw 0.20.2, from 2020, which reads
# no camera made since; the newest LibRaw Debian ships is trixie's, which
# Debian 12 cannot install as a binary package. scripts/setup fetches its
# source package into a cache outside any clone (<cache>/libraw/<release>,
# KORVEL_CACHE_DIR or /var/cache/korvel), pinned by the upstream release and
# its tarball's SHA-256, in whatever Debian revision of that release the
# archive serves: fetched when the cache has none, and again when the
# archive, asked once a day at most, serves a newer revision. The build
# reads it there (korvel_cached_source), and no copy of it is kept in the
# repository. The path is the same for every clone, so the compiler cache
# serves a fresh clone's compiles of it.
#
# What is compiled is LibRaw's thread-safe library, the sources its
# Makefile.dist puts into libraw_r.a (Makefile.am's list for libraw_r), with
# Debian's configuration of them: OpenMP, lcms2 and libjpeg (USE_LCMS2,
# USE_JPEG, USE_JPEG8), no JPEG 2000 library (Debian has no jasper, and
# LibRaw reads JPEG 2000 only for old cinema cameras it leaves out), and no
# zlib: Debian's build finds none (its package links no libz; nor did Debian
# 12's, so that Deflate DNGs stay undecoded, as the road refuses them). In
# the optimised build Debian's hardening of it too (dpkg-buildflags'
# hardening=+all where Debian's tools are present), as it reads files from
# anyone; the sanitizer build has AddressSanitizer and
# UndefinedBehaviorSanitizer see inside it, at -O1 as the project's hot loops
# are (its loaders and demosaic are the raw suites' time).
# LibRaw is LGPL-2.1 or CDDL-1.0: korvel_copy_libraw_licenses puts its
# notice and licence texts beside what links it, as the README says.
#
# Sets the static library target korvel_libraw and its alias korvel::libraw,
# whose include folder gives <libraw/libraw.h>.

# The road's checks follow this release's loaders (the CR3 and Fujifilm
# rooms, the lossless JPEG check): another release is a change to review,
# not to take as it comes (scripts/setup pins the same one, with its
# tarball's SHA-256). Debian's revisions of it are its security patches,
# taken as the archive serves them.
set(KORVEL_LIBRAW_RELEASE 0.21.4)
include(KorvelSetupCache)
# Not a cache entry: a build folder configured before follows the cache's
# layout and its newest revision too (KORVEL_CACHE_DIR names another cache).
korvel_cached_source(KORVEL_LIBRAW_SOURCE_DIR libraw ${KORVEL_LIBRAW_RELEASE})

set(korvel_libraw_changelog ${KORVEL_LIBRAW_SOURCE_DIR}/debian/changelog)
if(NOT EXISTS ${KORVEL_LIBRAW_SOURCE_DIR}/libraw/libraw.h OR NOT EXISTS ${korvel_libraw_changelog})
  message(FATAL_ERROR "LibRaw's source is missing at ${KORVEL_LIBRAW_SOURCE_DIR}: run scripts/setup "
    "(it fetches Debian's libraw source package).")
endif()
file(STRINGS ${korvel_libraw_changelog} korvel_libraw_release LIMIT_COUNT 1)
string(REPLACE "." "\\." korvel_libraw_release_pattern ${KORVEL_LIBRAW_RELEASE})
if(NOT korvel_libraw_release MATCHES "^libraw \\((${korvel_libraw_release_pattern}-[^)]+)\\)")
  message(FATAL_ERROR "LibRaw's source at ${KORVEL_LIBRAW_SOURCE_DIR} is not a Debian revision of "
    "libraw ${KORVEL_LIBRAW_RELEASE} ('${korvel_libraw_release}'): run scripts/setup.")
endif()
message(STATUS "LibRaw: Debian's libraw ${CMAKE_MATCH_1} from ${KORVEL_LIBRAW_SOURCE_DIR}")

# LibRaw's copyright notice and the texts of its two licences.
set(KORVEL_LIBRAW_LICENSE_FILES ${KORVEL_LIBRAW_SOURCE_DIR}/COPYRIGHT
    ${KORVEL_LIBRAW_SOURCE_DIR}/LICENSE.LGPL ${KORVEL_LIBRAW_SOURCE_DIR}/LICENSE.CDDL)

# korvel_copy_libraw_licenses(<target>)
#   Copies LibRaw's notice and licence texts into licenses/libraw beside
#   <target>'s file each time it is built, so that a copy of the built
#   folder handed on carries them.
function(korvel_copy_libraw_licenses target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:${target}>/licenses/libraw
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KORVEL_LIBRAW_LICENSE_FILES}
            $<TARGET_FILE_DIR:${target}>/licenses/libraw
    VERBATIM)
endfunction()

# Debian's hardening of the compile, as its own package of LibRaw is built:
# dpkg-buildflags' compile flags with hardening=+all, less what the preset
# sets itself (optimisation, debug information), the folder it is asked in
# (-ffile-prefix-map, which would make the objects differ by clone and miss
# the compiler cache) and warnings (-w silences its code). Without Debian's
# tools, the flags it gives on Debian 12.
set(korvel_libraw_hardening -D_FORTIFY_SOURCE=2 -fstack-protector-strong)
find_program(KORVEL_DPKG_BUILDFLAGS dpkg-buildflags)
if(KORVEL_DPKG_BUILDFLAGS)
  set(korvel_libraw_hardening)
  foreach(kind IN ITEMS CPPFLAGS CXXFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${KORVEL_DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE korvel_flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(korvel_flags UNIX_COMMAND "${korvel_flags}")
    list(FILTER korvel_flags EXCLUDE REGEX "^-(O.*|g.*|W.*|ffile-prefix-map=.*|fdebug-prefix-map=.*)$")
    list(APPEND korvel_libraw_hardening ${korvel_flags})
  endforeach()
endif()

find_package(OpenMP REQUIRED COMPONENTS CXX)
find_package(JPEG REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(KORVEL_LIBRAW_LCMS2 REQUIRED IMPORTED_TARGET lcms2)

set(korvel_libraw_sources
  src/libraw_c_api.cpp src/libraw_datastream.cpp
  src/decoders/canon_600.cpp src/decoders/crx.cpp src/decoders/decoders_dcraw.cpp
  src/decoders/decoders_libraw_dcrdefs.cpp src/decoders/decoders_libraw.cpp src/decoders/dng.cpp
  src/decoders/fp_dng.cpp src/decoders/fuji_compressed.cpp src/decoders/generic.cpp
  src/decoders/kodak_decoders.cpp src/decoders/load_mfbacks.cpp src/decoders/smal.cpp
  src/decoders/unpack_thumb.cpp src/decoders/unpack.cpp
  src/demosaic/aahd_demosaic.cpp src/demosaic/ahd_demosaic.cpp src/demosaic/dcb_demosaic.cpp
  src/demosaic/dht_demosaic.cpp src/demosaic/misc_demosaic.cpp src/demosaic/xtrans_demosaic.cpp
  src/integration/dngsdk_glue.cpp src/integration/rawspeed_glue.cpp
  src/metadata/adobepano.cpp src/metadata/canon.cpp src/metadata/ciff.cpp src/metadata/cr3_parser.cpp
  src/metadata/epson.cpp src/metadata/exif_gps.cpp src/metadata/fuji.cpp src/metadata/identify_tools.cpp
  src/metadata/identify.cpp src/metadata/kodak.cpp src/metadata/leica.cpp src/metadata/makernotes.cpp
  src/metadata/mediumformat.cpp src/metadata/minolta.cpp src/metadata/misc_parsers.cpp
  src/metadata/nikon.cpp src/metadata/normalize_model.cpp src/metadata/olympus.cpp
  src/metadata/hasselblad_model.cpp src/metadata/p1.cpp src/metadata/pentax.cpp
  src/metadata/samsung.cpp src/metadata/sony.cpp src/metadata/tiff.cpp
  src/postprocessing/aspect_ratio.cpp src/postprocessing/dcraw_process.cpp
  src/postprocessing/mem_image.cpp src/postprocessing/postprocessing_aux.cpp
  src/postprocessing/postprocessing_utils_dcrdefs.cpp src/postprocessing/postprocessing_utils.cpp
  src/preprocessing/ext_preprocess.cpp src/preprocessing/raw2image.cpp
  src/preprocessing/subtract_black.cpp
  src/tables/cameralist.cpp src/tables/colorconst.cpp src/tables/colordata.cpp src/tables/wblists.cpp
  src/utils/curves.cpp src/utils/decoder_info.cpp src/utils/init_close_utils.cpp src/utils/open.cpp
  src/utils/phaseone_processing.cpp src/utils/read_utils.cpp src/utils/thumb_utils.cpp
  src/utils/utils_dcraw.cpp src/utils/utils_libraw.cpp
  src/write/apply_profile.cpp src/write/file_write.cpp src/write/tiff_writer.cpp
  src/x3f/x3f_parse_process.cpp src/x3f/x3f_utils_patched.cpp)
list(TRANSFORM korvel_libraw_sources PREPEND ${KORVEL_LIBRAW_SOURCE_DIR}/)

add_library(korvel_libraw STATIC ${korvel_libraw_sources})
add_library(korvel::libraw ALIAS korvel_libraw)
# Its headers are read as a system's: the foreign code's warnings stay out
# of every unit that includes them.
target_include_directories(korvel_libraw SYSTEM PUBLIC ${KORVEL_LIBRAW_SOURCE_DIR})
target_compile_definitions(korvel_libraw PRIVATE USE_LCMS2 USE_JPEG USE_JPEG8)
# Its own code, not ours: no warnings, and the language of Debian's compile
# (GCC's default, GNU C++17).
target_compile_options(korvel_libraw PRIVATE -w -pthread)
if(KORVEL_SANITIZE)
  # Its code shifts negative values left (as GCC defines it, and C++20
  # does) all through; its dcraw-derived decoders, decoding a lossless
  # JPEG's difference of length 0, also shift by -1 a mask whose result
  # they then discard. Every other shift stays checked: a shift by a count
  # out of range elsewhere (the CR3 loader's, about a middle of no bits)
  # is a fault the road must have refused first.
  target_compile_options(korvel_libraw PRIVATE -O1 -fno-sanitize=shift-base)
  set_source_files_properties(${KORVEL_LIBRAW_SOURCE_DIR}/src/decoders/decoders_dcraw.cpp
                              PROPERTIES COMPILE_OPTIONS -fno-sanitize=shift-exponent)
else()
  target_compile_options(korvel_libraw PRIVATE ${korvel_libraw_hardening})
endif()
set_target_properties(korvel_libraw PROPERTIES CXX_STANDARD 17 CXX_EXTENSIONS ON)
# OpenMP compiles its loaders' and demosaics' loops (-fopenmp); its users
# link only the runtime, as they would link Debian's shared library.
target_link_libraries(korvel_libraw PRIVATE OpenMP::OpenMP_CXX JPEG::JPEG PkgConfig::KORVEL_LIBRAW_LCMS2 Threads::Threads)

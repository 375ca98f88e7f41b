# Xerces-C for the PE32 libraries, compiled by the cross configure from
# Debian's source package (scripts/setup fetches it with apt-get source into
# a cache outside the repository; KORVEL_XERCES_SOURCE_DIR names it).
#
# Only the part the metadata toolkit's XML half reaches is compiled: the
# SAX2 reader and what it pulls in. The list below is the set of archive
# members the linker took into KorvelIMAu.dll from a full build of the
# library; a source missing from it fails the DLL's link with the symbol
# that needs it. The configuration is Xerces-C's own for this one target
# (i686-w64-mingw32), written into its header templates here instead of
# running its configure checks:
#   - Windows transcoder (encoding names and case mapping; the registry's
#     MIME database, which the emulated process does not have, is optional),
#   - Windows file and mutex managers (the DLL's other locks are critical
#     sections too),
#   - no network accessor: a URL is never fetched,
#   - messages from the in-memory catalogue,
#   - XMLCh as char16_t, as in Debian's host build.
#
# Sets the static library target korvel_xerces, linked into each DLL of the
# imaging library's objects.

set(KORVEL_XERCES_SOURCE_DIR "" CACHE PATH "Debian's xerces-c source tree, unpacked")
if(NOT EXISTS ${KORVEL_XERCES_SOURCE_DIR}/src/xercesc/sax2/SAX2XMLReader.hpp)
  message(FATAL_ERROR "Xerces-C's source is missing at '${KORVEL_XERCES_SOURCE_DIR}': run scripts/setup "
    "(it fetches Debian's xerces-c source package).")
endif()

set(xerces_src ${KORVEL_XERCES_SOURCE_DIR}/src)
set(xerces_generated ${CMAKE_BINARY_DIR}/xerces-c)

# ---- configuration of the target ----
foreach(name IN ITEMS
    HAVE_BOOL HAVE_CPUID_H HAVE_CSTDINT HAVE_CTYPE_H HAVE_ERRNO_H HAVE_FCNTL_H HAVE_FLOAT_H HAVE_FTIME
    HAVE_GETCWD HAVE_GETTIMEOFDAY HAVE_INTTYPES_H HAVE_LIMITS_H HAVE_LOCALECONV HAVE_LOCALE_H HAVE_LSTRING
    HAVE_MBLEN HAVE_MBRLEN HAVE_MBSRTOWCS HAVE_MBSTOWCS HAVE_MEMMOVE HAVE_MEMORY_H HAVE_MEMSET
    HAVE_NAMESPACES HAVE_PATH_MAX HAVE_SETLOCALE HAVE_SNPRINTF HAVE_STDBOOL_H HAVE_STDDEF_H HAVE_STDINT_H
    HAVE_STDIO_H HAVE_STDLIB_H HAVE_STD_LIBS HAVE_STD_NAMESPACE HAVE_STRCASECMP HAVE_STRCHR HAVE_STRDUP
    HAVE_STRICMP HAVE_STRINGS_H HAVE_STRING_H HAVE_STRNCASECMP HAVE_STRNICMP HAVE_STRRCHR HAVE_STRSTR
    HAVE_STRTOL HAVE_STRTOUL HAVE_SYS_PARAM_H HAVE_SYS_STAT_H HAVE_SYS_TIMEB_H HAVE_SYS_TIME_H
    HAVE_SYS_TYPES_H HAVE_TOWLOWER HAVE_TOWUPPER HAVE_UNISTD_H HAVE_WCHAR_H HAVE_WCSICMP HAVE_WCSLWR
    HAVE_WCSNICMP HAVE_WCSRTOMBS HAVE_WCSTOMBS HAVE_WCSUPR HAVE_WCTYPE_H
    XERCES_HAS_CPP_NAMESPACE XERCES_HAVE_CPUID_INTRINSIC XERCES_HAVE_CSTDINT XERCES_HAVE_EMMINTRIN_H
    XERCES_HAVE_GETCPUID XERCES_HAVE_INTRIN_H XERCES_HAVE_INTTYPES_H XERCES_HAVE_SSE2_INTRINSIC
    XERCES_HAVE_STDINT_H XERCES_HAVE_SYS_TYPES_H XERCES_LSTRSUPPORT XERCES_NEW_IOSTREAMS
    XERCES_PATH_DELIMITER_BACKSLASH XERCES_STATIC_LIBRARY XERCES_STD_NAMESPACE
    XERCES_USE_FILEMGR_WINDOWS XERCES_USE_MSGLOADER_INMEMORY XERCES_USE_MUTEXMGR_WINDOWS
    XERCES_USE_TRANSCODER_WINDOWS
    HAVE_CONST HAVE_INLINE HAVE_VOLATILE)
  set(${name} 1)
endforeach()
set(NEED_INLINE 0)
set(ICONV_USES_CONST_POINTER 0)
set(SIZEOF_SHORT 2)
set(SIZEOF_INT 4)
set(SIZEOF_LONG 4)
set(SIZEOF_LONG_LONG 8)
set(SIZEOF___INT64 8)
set(SIZEOF_WCHAR_T 2)
foreach(bits IN ITEMS 16 32 64)
  set(XERCES_S${bits}BIT_INT int${bits}_t)
  set(XERCES_U${bits}BIT_INT uint${bits}_t)
endforeach()
set(XERCES_SIZE_T size_t)
set(XERCES_SSIZE_T ssize_t)
set(XERCES_SIZE_MAX SIZE_MAX)
set(XERCES_SSIZE_MAX SSIZE_MAX)
set(XERCES_XMLCH_T char16_t)
set(XERCES_PLATFORM_EXPORT "")
set(XERCES_PLATFORM_IMPORT "")
set(XERCES_TEMPLATE_EXTERN extern)

# The version is the source package's own.
file(STRINGS ${KORVEL_XERCES_SOURCE_DIR}/configure.ac xerces_init REGEX "^AC_INIT")
string(REGEX MATCH "([0-9]+)\\.([0-9]+)\\.([0-9]+)" xerces_version "${xerces_init}")
set(XERCES_VERSION_MAJOR ${CMAKE_MATCH_1})
set(XERCES_VERSION_MINOR ${CMAKE_MATCH_2})
set(XERCES_VERSION_REVISION ${CMAKE_MATCH_3})
file(STRINGS ${KORVEL_XERCES_SOURCE_DIR}/configure.ac xerces_level REGEX "^GRAMMAR_SERIALIZATION_LEVEL=")
string(REGEX REPLACE "^GRAMMAR_SERIALIZATION_LEVEL=" "" XERCES_GRAMMAR_SERIALIZATION_LEVEL "${xerces_level}")
set(PACKAGE xerces-c)
set(PACKAGE_NAME xerces-c)
set(PACKAGE_TARNAME xerces-c)
set(PACKAGE_VERSION ${xerces_version})
set(PACKAGE_STRING "xerces-c ${xerces_version}")
set(PACKAGE_BUGREPORT "c-dev@xerces.apache.org")
set(PACKAGE_URL "https://xerces.apache.org/xerces-c/")

configure_file(${KORVEL_XERCES_SOURCE_DIR}/config.h.cmake.in ${xerces_generated}/config.h @ONLY)
configure_file(${xerces_src}/xercesc/util/Xerces_autoconf_config.hpp.cmake.in
  ${xerces_generated}/xercesc/util/Xerces_autoconf_config.hpp @ONLY)
configure_file(${xerces_src}/xercesc/util/XercesVersion.hpp.cmake.in
  ${xerces_generated}/xercesc/util/XercesVersion.hpp @ONLY)

# ---- the sources the DLL's XML half reaches ----
include(KorvelXercesSources)
list(TRANSFORM KORVEL_XERCES_SOURCES PREPEND ${xerces_src}/)

add_library(korvel_xerces STATIC ${KORVEL_XERCES_SOURCES})
target_include_directories(korvel_xerces SYSTEM PUBLIC ${xerces_generated} ${xerces_src})
target_compile_definitions(korvel_xerces PRIVATE HAVE_CONFIG_H=1 XERCES_BUILDING_LIBRARY=1 _THREAD_SAFE=1)
# Its own code, not ours: no warnings. Entered from emulated calls whose
# stack is only 4-byte aligned, like the library's own objects.
target_compile_options(korvel_xerces PRIVATE -w -mincoming-stack-boundary=2)
set_target_properties(korvel_xerces PROPERTIES CXX_STANDARD 14 CXX_EXTENSIONS ON)

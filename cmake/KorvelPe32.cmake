# Helpers of the cross configure that builds the PE32 libraries (the second
# configure that KorvelCrossBuild.cmake drives with toolchain-i686-mingw.cmake).
#
# korvel_pe32_import_library(<name> <def-file> [DLL <file name>])
#   An import library generated from a .def file with dlltool, as the
#   IMPORTED target <name>: linking it makes a library import the .def's
#   functions from the named DLL (default: the LIBRARY line of the .def)
#   without linking any of that DLL's code.
#
# korvel_pe32_dll(<target> [RESOURCE <relative folder>])
#   Sets up a PE32 DLL target: no "lib" prefix, undecorated export names
#   (stdcall exports without "@n"), and a link map <name>.map beside the DLL.
#   With RESOURCE, the DLL and its map are copied after each link into the
#   staging folder <cross build>/resources/<relative folder>, which every host
#   tree copies into its own resource folder (KorvelCrossBuild.cmake).

set(CMAKE_C_STANDARD 11)
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
add_compile_options(-Wall -Wextra)

include(KorvelCcache)
include(KorvelDefFile)
include(KorvelXercesPe32)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)

function(korvel_pe32_import_library name def_file)
  cmake_parse_arguments(I "" "DLL" "" ${ARGN})
  get_filename_component(def_file ${def_file} ABSOLUTE)
  set(archive ${CMAKE_BINARY_DIR}/importlibs/lib${name}.a)
  set(dll_option)
  if(I_DLL)
    set(dll_option --dllname ${I_DLL})
  endif()
  add_custom_command(
    OUTPUT ${archive}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/importlibs
    COMMAND ${KORVEL_MINGW_DLLTOOL} --input-def ${def_file} --output-lib ${archive} ${dll_option}
    DEPENDS ${def_file}
    COMMENT "Import library ${name} from ${def_file}"
    VERBATIM)
  add_custom_target(${name}_importlib DEPENDS ${archive})
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${archive})
  add_dependencies(${name} ${name}_importlib)
endfunction()

function(korvel_pe32_dll target)
  cmake_parse_arguments(D "" "RESOURCE" "" ${ARGN})
  set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX ".dll")
  set(map $<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_BASE_NAME:${target}>.map)
  # The names go to the link map beside the DLL and the DLL carries none:
  # the symbol table and debugging sections were a third of the imaging
  # library's. Sections start on pages of the file as they do in memory, so
  # that a session maps them from the file instead of copying them.
  target_link_options(${target} PRIVATE -Wl,--kill-at "-Wl,-Map,${map}" -s -Wl,--file-alignment,4096)
  if(DEFINED D_RESOURCE)
    set(destination ${CMAKE_BINARY_DIR}/resources/${D_RESOURCE})
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory ${destination}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${target}> ${map} ${destination}
      VERBATIM)
  endif()
endfunction()

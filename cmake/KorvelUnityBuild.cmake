# korvel_unity_build(<target> [BATCH <n>])
#   Compiles the C++ sources of <target> as generated units of <n> sources
#   each (all of them when no batch is given), which include the sources by
#   paths relative to the build folder. CMake's own unity files name the
#   sources by absolute paths, which differ between clones, so the compiler
#   cache could not serve another clone's units; these are the same text in
#   every clone. Where Qt's code generator runs, the sources stay in the
#   target marked as not compiled on their own, so the generator still reads
#   them and their headers (such a source must then serve no other target of
#   its folder); elsewhere they leave the target. With a batch, a unit also
#   holds the sources of one folder only: a folder is one module, whose
#   file-local names are unique within it, so a target made of several
#   modules (the DLL's objects) compiles the same units as the modules do.
function(korvel_unity_build target)
  cmake_parse_arguments(U "" "BATCH" "" ${ARGN})
  get_target_property(sources ${target} SOURCES)
  # A source named twice would be compiled twice into one unit.
  list(REMOVE_DUPLICATES sources)
  get_target_property(automoc ${target} AUTOMOC)
  set(kept)
  set(units)
  set(text)
  set(count 0)
  set(folder)
  foreach(source IN LISTS sources)
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT path MATCHES "\\.(cpp|cc|cxx)$")
      list(APPEND kept ${source})
      continue()
    endif()
    if(automoc)
      set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
      list(APPEND kept ${source})
    endif()
    get_filename_component(source_folder ${path} DIRECTORY)
    if(U_BATCH AND count GREATER 0 AND NOT source_folder STREQUAL folder)
      list(APPEND units "${text}")
      set(text)
      set(count 0)
    endif()
    set(folder ${source_folder})
    file(RELATIVE_PATH relative ${CMAKE_CURRENT_BINARY_DIR} ${path})
    string(APPEND text "#include \"${relative}\"\n")
    math(EXPR count "${count} + 1")
    if(U_BATCH AND count EQUAL U_BATCH)
      list(APPEND units "${text}")
      set(text)
      set(count 0)
    endif()
  endforeach()
  if(count GREATER 0)
    list(APPEND units "${text}")
  endif()
  set_property(TARGET ${target} PROPERTY SOURCES ${kept})
  set(index 0)
  foreach(unit IN LISTS units)
    set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_unity_${index}.cpp)
    file(GENERATE OUTPUT ${file} CONTENT "// Generated: sources of ${target} compiled as one unit.\n${unit}")
    target_sources(${target} PRIVATE ${file})
    math(EXPR index "${index} + 1")
  endforeach()
endfunction()

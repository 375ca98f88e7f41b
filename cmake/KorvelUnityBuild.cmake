# korvel_unity_build(<target> [BATCH <n>] [ACROSS_FOLDERS])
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
#   ACROSS_FOLDERS lifts that for a target whose sources are one or two per
#   folder (the guest entries of every module), which would otherwise compile
#   as that many units of the same heavy headers. A source with compile
#   options of its own (an -O3 loop, a rounding mode) stays out of the units
#   and compiles alone, so that it keeps them.
function(korvel_unity_build target)
  cmake_parse_arguments(U "ACROSS_FOLDERS" "BATCH" "" ${ARGN})
  get_target_property(sources ${target} SOURCES)
  # A source named twice would be compiled twice into one unit.
  list(REMOVE_DUPLICATES sources)
  get_target_property(automoc ${target} AUTOMOC)
  set(kept)
  set(units)
  set(text)
  set(count 0)
  set(folder)
  # Per unit, the include folders its sources carry themselves, joined by
  # "|" ("-" for none), so that the list keeps one entry per unit.
  set(includes -)
  set(unit_includes)
  foreach(source IN LISTS sources)
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    # A source with options of its own (a hot loop at -O3) compiles alone.
    get_source_file_property(own_options ${source} COMPILE_OPTIONS)
    if(NOT path MATCHES "\\.(cpp|cc|cxx)$" OR own_options)
      list(APPEND kept ${source})
      continue()
    endif()
    if(automoc)
      set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
      list(APPEND kept ${source})
    endif()
    get_filename_component(source_folder ${path} DIRECTORY)
    if(U_BATCH AND NOT U_ACROSS_FOLDERS AND count GREATER 0 AND NOT source_folder STREQUAL folder)
      list(APPEND units "${text}")
      list(APPEND unit_includes "${includes}")
      set(text)
      set(count 0)
      set(includes -)
    endif()
    # Include folders set on a source alone follow it into its unit.
    get_source_file_property(source_includes ${source} INCLUDE_DIRECTORIES)
    if(source_includes)
      string(REPLACE ";" "|" source_includes "${source_includes}")
      if(includes STREQUAL "-")
        set(includes "${source_includes}")
      elseif(NOT includes STREQUAL source_includes)
        set(includes "${includes}|${source_includes}")
      endif()
    endif()
    set(folder ${source_folder})
    file(RELATIVE_PATH relative ${CMAKE_CURRENT_BINARY_DIR} ${path})
    string(APPEND text "#include \"${relative}\"\n")
    math(EXPR count "${count} + 1")
    if(U_BATCH AND count EQUAL U_BATCH)
      list(APPEND units "${text}")
      list(APPEND unit_includes "${includes}")
      set(text)
      set(count 0)
      set(includes -)
    endif()
  endforeach()
  if(count GREATER 0)
    list(APPEND units "${text}")
    list(APPEND unit_includes "${includes}")
  endif()
  set_property(TARGET ${target} PROPERTY SOURCES ${kept})
  set(index 0)
  foreach(unit IN LISTS units)
    set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_unity_${index}.cpp)
    file(GENERATE OUTPUT ${file} CONTENT "// Generated: sources of ${target} compiled as one unit.\n${unit}")
    target_sources(${target} PRIVATE ${file})
    list(GET unit_includes ${index} folders)
    if(NOT folders STREQUAL "-")
      string(REPLACE "|" ";" folders "${folders}")
      list(REMOVE_DUPLICATES folders)
      set_source_files_properties(${file} TARGET_DIRECTORY ${target} PROPERTIES INCLUDE_DIRECTORIES "${folders}")
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
endfunction()

# korvel_unity_library(<target>)
#   A library compiled in batches of one folder's sources (as the imaging
#   modules are), made when its folder's CMakeLists.txt is done, so that
#   sources added further down the file are batched too.
function(korvel_unity_library target)
  cmake_language(EVAL CODE "cmake_language(DEFER CALL korvel_unity_build [[${target}]] BATCH 16)")
endfunction()

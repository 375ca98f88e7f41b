# korvel_pe32_def_file(<output .def> LIBRARY <dll file name> HEADER <header>
#                      NAMES <macro> [ALIASES <macro>] [DATA <macro>])
#   A DLL's module-definition file, written at build time from the entry
#   table that the header keeps: the cross compiler's preprocessor expands
#   the header's macros, so the exports are the table's names in its order
#   and a new entry is named in the table alone. ALIASES lists "export=symbol"
#   texts for exports named apart from the routine they export; DATA the
#   exports that are data. Call it in the folder of the DLL that uses it.
set(KORVEL_DEF_FILE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/KorvelWriteDefFile.cmake)

function(korvel_pe32_def_file out)
  cmake_parse_arguments(D "" "LIBRARY;HEADER;NAMES;ALIASES;DATA" "" ${ARGN})
  get_filename_component(header ${D_HEADER} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  get_filename_component(stem ${out} NAME_WE)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${stem}.names.cpp)
  set(expanded ${CMAKE_CURRENT_BINARY_DIR}/${stem}.names.txt)
  # One line per list, each behind a word the script looks for.
  file(WRITE ${source} "#include \"${header}\"\n"
    "korvel_def_names: ${D_NAMES}\n"
    "korvel_def_aliases: ${D_ALIASES}\n"
    "korvel_def_data: ${D_DATA}\n")
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_CXX_COMPILER} -E -P -x c++ -std=c++17 -MD -MF ${expanded}.d -MT ${out}
            ${source} -o ${expanded}
    COMMAND ${CMAKE_COMMAND} -DEXPANDED=${expanded} -DOUT=${out} -DLIBRARY=${D_LIBRARY}
            -DHEADER=${D_HEADER} -P ${KORVEL_DEF_FILE_SCRIPT}
    DEPENDS ${header} ${KORVEL_DEF_FILE_SCRIPT}
    DEPFILE ${expanded}.d
    COMMENT "Exports of ${D_LIBRARY} from ${D_HEADER}"
    VERBATIM)
endfunction()

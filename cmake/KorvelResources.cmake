# The build's resource folder <build>/assets/korvel: the authored files of
# assets/korvel (parameter files, profiles, tables) with the PE32 libraries of
# the cross build copied in beside them under oem/. The program and the tests
# that need both read this one folder.
set(KORVEL_BUILD_RESOURCES ${CMAKE_BINARY_DIR}/assets/korvel)

add_custom_target(korvel_resources ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets/korvel ${KORVEL_BUILD_RESOURCES}
  COMMENT "Copying the authored resource files into the build's resource folder"
  VERBATIM)
add_dependencies(korvel_resources korvel_pe32)

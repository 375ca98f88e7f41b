# Compiles through ccache when it is present, set up so that another clone of
# the tree in another folder (CI's fresh clone) hits the entries this one made:
# paths under the source tree are hashed relative to it and the build folder
# is left out of the hash (debug information then names the first clone's
# folder, which only debuggers read). Precompiled headers need the two
# sloppiness flags to be cacheable at all.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(KORVEL_CCACHE_LAUNCHER
      ${CMAKE_CURRENT_LIST_DIR}/ccache-launch.sh ${CCACHE_PROGRAM} ${CMAKE_SOURCE_DIR})
  set(CMAKE_C_COMPILER_LAUNCHER ${KORVEL_CCACHE_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${KORVEL_CCACHE_LAUNCHER})
endif()

# GoogleTest suites through CTest.
#
# korvel_add_test(<name> SOURCES ... [LIBS ...] [LABELS ...] [SANITIZE] [ARGS ...])
#   Builds a test executable linked with GoogleTest (unless it has no C++
#   sources) and registers it with CTest. SANITIZE adds the executable to the
#   target `sanitized_tests` and the label `sanitize`, which the test command
#   builds and runs again under the debug preset's sanitizers.
#
# What SANITIZE is for: the suites whose code can go wrong with memory in ways
# a passing test does not show. Those are the C interface and its byte and
# text hand-over, parsers of outside input (JSON requests, raws and .npy,
# EEPROM sections, PE images, ICC profiles, parameter files), the emulation
# layer, the allocator, and kernels that index planes, strides and tables by
# computed positions. Suites that drive those same pieces end to end
# (placement, previews, export, roll assembly) and the application's Qt code
# run once, in the optimised build; their kernels and parsers are already
# covered by the suites above.

enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)

define_property(GLOBAL PROPERTY KORVEL_SANITIZED_TESTS
  BRIEF_DOCS "Test executables run under the sanitizers"
  FULL_DOCS "Test executables run under the sanitizers")

# korvel_unity_sources(<out-var> <target> <sources...>)
#   Sets <out-var> to the sources to build <target> from: one generated unit
#   that includes its C++ sources by paths relative to the build folder, and
#   the others as they are. CMake's own unity files name the sources by
#   absolute paths, which differ between clones, so ccache could not serve
#   another clone's unit; these are the same text in every clone.
function(korvel_unity_sources out target)
  set(text "// Generated: the sources of ${target} as one unit.\n")
  set(kept)
  foreach(source IN LISTS ARGN)
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(path MATCHES "\\.(cpp|cc|cxx)$")
      file(RELATIVE_PATH relative ${CMAKE_CURRENT_BINARY_DIR} ${path})
      string(APPEND text "#include \"${relative}\"\n")
    else()
      list(APPEND kept ${source})
    endif()
  endforeach()
  set(unity ${CMAKE_CURRENT_BINARY_DIR}/${target}_unity.cpp)
  file(GENERATE OUTPUT ${unity} CONTENT "${text}")
  set(${out} ${unity} ${kept} PARENT_SCOPE)
endfunction()

function(korvel_add_test name)
  cmake_parse_arguments(T "SANITIZE;PLAIN" "" "SOURCES;LIBS;LABELS;ARGS" ${ARGN})
  # A suite compiles as one unit: its files share the heavy test and Qt
  # headers, which dominate their compile time.
  if(CMAKE_AUTOMOC)
    # Qt's code generator must see each source as a source of its own.
    add_executable(${name} ${T_SOURCES})
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
  else()
    korvel_unity_sources(sources ${name} ${T_SOURCES})
    add_executable(${name} ${sources})
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS})
  set(labels ${T_LABELS})
  if(T_SANITIZE)
    list(APPEND labels sanitize)
    set_property(GLOBAL APPEND PROPERTY KORVEL_SANITIZED_TESTS ${name})
  endif()
  if(T_PLAIN)
    add_test(NAME ${name} COMMAND ${name} ${T_ARGS})
    set_tests_properties(${name} PROPERTIES LABELS "${labels}")
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
    gtest_discover_tests(${name} EXTRA_ARGS ${T_ARGS} PROPERTIES LABELS "${labels}"
                         DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

function(korvel_finish_testing)
  get_property(tests GLOBAL PROPERTY KORVEL_SANITIZED_TESTS)
  add_custom_target(sanitized_tests DEPENDS ${tests})
endfunction()

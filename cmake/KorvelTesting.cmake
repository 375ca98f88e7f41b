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

include(KorvelUnityBuild)

# korvel_path_definitions(<target> <NAME> <path> [<NAME> <path>...])
#   Defines each NAME for <target> as the C string of <path>, found at run
#   time from the program's own folder (native/testing/build_path.h). The
#   compiled text holds only the path relative to that folder, the same in
#   every clone, so the compiler cache serves a fresh clone; an absolute path
#   in a definition would make every clone compile the target anew. The
#   target must build an executable in the current binary folder.
function(korvel_path_definitions target)
  set(definitions)
  set(rest ${ARGN})
  while(rest)
    list(POP_FRONT rest name path)
    file(RELATIVE_PATH relative ${CMAKE_CURRENT_BINARY_DIR} ${path})
    list(APPEND definitions "${name}=::korvel::testing::pathBesideProgram(\"${relative}\")")
  endwhile()
  target_link_libraries(${target} PRIVATE korvel_testing)
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-includebuild_path.h>)
  target_compile_definitions(${target} PRIVATE ${definitions})
endfunction()

function(korvel_add_test name)
  cmake_parse_arguments(T "SANITIZE;PLAIN" "" "SOURCES;LIBS;LABELS;ARGS" ${ARGN})
  # A suite compiles as one unit: its files share the heavy test and Qt
  # headers, which dominate their compile time.
  add_executable(${name} ${T_SOURCES})
  korvel_unity_build(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS})
  set(labels ${T_LABELS})
  if(T_SANITIZE)
    list(APPEND labels sanitize)
    set_property(GLOBAL APPEND PROPERTY KORVEL_SANITIZED_TESTS ${name})
  endif()
  if(NOT T_PLAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
  endif()
  # Under the sanitizers a suite runs as one process: starting an
  # instrumented program costs more than most of its tests, and the pass
  # wants the whole suite's verdict, not each test's.
  if(T_PLAIN OR (KORVEL_SANITIZE AND T_SANITIZE))
    add_test(NAME ${name} COMMAND ${name} ${T_ARGS})
    set_tests_properties(${name} PROPERTIES LABELS "${labels}")
  else()
    gtest_discover_tests(${name} EXTRA_ARGS ${T_ARGS} PROPERTIES LABELS "${labels}"
                         DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

function(korvel_finish_testing)
  get_property(tests GLOBAL PROPERTY KORVEL_SANITIZED_TESTS)
  add_custom_target(sanitized_tests DEPENDS ${tests})
endfunction()

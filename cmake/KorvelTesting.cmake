# GoogleTest suites through CTest.
#
# korvel_add_test(<name> SOURCES ... [LIBS ...] [LABELS ...] [SANITIZE] [SLOW] [QT] [CXX17] [ARGS ...]
#                 [ENVIRONMENT <name>=<op>:<value>...] [OPTIMISED_TESTS <test pattern>...])
#   Builds a test executable linked with GoogleTest (unless it has no C++
#   sources) and registers it with CTest. SANITIZE adds the executable to the
#   target `sanitized_tests` and the label `sanitize`, which the test command
#   builds and runs under the debug preset's sanitizers. QT marks a
#   suite built on Qt; CXX17 one that compiles the imaging library's sources
#   itself, at the library's language level. SLOW marks a suite that takes
#   tens of seconds: it gets the label `slow` (which `make test-quick` leaves
#   out) and starts before the others, so that it does not run alone at the
#   end of a run on two processors. ENVIRONMENT changes the suite's
#   environment as ctest's ENVIRONMENT_MODIFICATION does. OPTIMISED_TESTS
#   names the tests of a SANITIZE suite (GoogleTest patterns, `Fixture.*` or
#   `Fixture.Test`) that check results over large inputs (whole rolls and
#   strips, thousands of values) rather than how its pieces use memory: they
#   run in the optimised pass, the suite's other tests under the sanitizers.
#   ONE_PROCESSOR_TESTS names tests (GoogleTest patterns) that run a second
#   time in the optimised pass, as the test `<name>_one_processor`, bound to
#   one processor with OMP_NUM_THREADS=1: code that runs in OpenMP loops
#   (the raw decoder's loaders) meets there the team of one thread that a
#   one-processor machine gives it, which a run on the CI's processors never
#   does. The processor is the first of those the test run may use
#   (cmake/on-first-processor.sh), which need not be processor 0 in a
#   container or a pinned CI job. Without taskset (util-linux) the test is
#   not made.
#
# What SANITIZE is for: the suites whose code can go wrong with memory in ways
# a passing test does not show. Those are the C interface and its byte and
# text hand-over, parsers of outside input (JSON requests, raws and .npy,
# EEPROM sections, PE images, TIFF, JPEG, BMP and Exif files, ICC profiles,
# metadata XML, graph text, parameter files), the emulation layer, the
# allocator, and kernels that index planes, strides and tables by computed
# positions. Suites that drive those same pieces end to end (placement,
# previews, export, roll assembly, the imaging library's processing paths,
# its engine start, facades and dumps), the comparisons of the emulated DLL
# with the host build (their guest side runs in the emulator, which the
# sanitizers do not see) and the application's Qt code run once, in the
# optimised build; their kernels and parsers are covered by the suites above.
#
# Each suite runs in one pass: a suite labelled `sanitize` runs in the
# sanitizer pass only, the others in the optimised pass. Running the
# sanitized suites in the optimised pass too compiled and linked some 150
# suites twice for no check the sanitizer run does not make: the arithmetic
# is the same bits at every optimisation level (no contraction, no fast
# maths), and the optimised library itself is run by the end-to-end suites,
# the comparisons with the emulated DLL and the application's suites. In the
# optimised tree a sanitized suite stays a target outside the default build,
# so that `cmake --build --preset release --target <suite>` still builds it
# for a quick look at full speed.

enable_testing()
find_package(GTest REQUIRED)

set(KORVEL_ON_FIRST_PROCESSOR ${CMAKE_CURRENT_LIST_DIR}/on-first-processor.sh)

define_property(GLOBAL PROPERTY KORVEL_SANITIZED_TESTS
  BRIEF_DOCS "Test executables run under the sanitizers"
  FULL_DOCS "Test executables run under the sanitizers")

include(KorvelUnityBuild)

# korvel_test_settings(<target>)
#   Test code compiles without optimisation in the optimised build: the
#   code under test comes optimised from its libraries, a suite's own unit
#   compiles in about 60 % of its -O1 time (code generation for the test
#   macros is most of it), and the suites' run took 8 % more processor time.
#   The arithmetic is the same bits at any level (no contraction, no fast
#   maths). Test programs keep every symbol visible, as the imaging
#   library's users must (imaging/CMakeLists.txt), so that one precompiled
#   header serves them all.
#
#   Under the sanitizers a suite's own code carries AddressSanitizer only;
#   the code under test, in its libraries, carries both sanitizers. The
#   undefined-behaviour checks on every comparison and member call of the
#   test macros made half of a suite's compile time, and a suite's own
#   arithmetic is not what the pass is for. What this gives up: an inline
#   library function that a suite also instantiates runs the program's copy
#   (the program's definition wins), which has no undefined-behaviour checks.
function(korvel_test_settings target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O0>)
  korvel_test_support(${target})
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET default VISIBILITY_INLINES_HIDDEN OFF)
endfunction()

# korvel_test_support(<target>)
#   A library that only suites and tools use (the synthetic rolls, the
#   red-eye and face data makers, the patch measures): under the sanitizers
#   its code is checked as the suites' own is, by AddressSanitizer only.
#   Such a library makes the suites' inputs pixel by pixel, so under the
#   sanitizers it compiles at -O1: at -O0 the face data maker's calls per
#   pixel were most of the red-eye area suite's time.
function(korvel_test_support target)
  if(KORVEL_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=undefined)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "EXECUTABLE")
      target_compile_options(${target} PRIVATE -O1)
    endif()
  endif()
endfunction()

# The test framework's headers, parsed once for every suite: a suite compiles
# as one unit, and parsing them was the first seconds of each. The suites
# take this target's precompiled header (REUSE_FROM); the build-path helper
# is in it, so suites need no forced include for it.
# It is made by a program, not a library, so that it is compiled as the
# suites are (position-independent executable code). Qt suites (QT) compile
# as libraries do, which Qt asks for, and C++17 suites at another language
# level: they parse the headers themselves.
file(WRITE ${CMAKE_BINARY_DIR}/korvel_test_pch.cpp "// The test framework's precompiled header.\nint main() { return 0; }\n")
add_executable(korvel_test_pch ${CMAKE_BINARY_DIR}/korvel_test_pch.cpp)
target_link_libraries(korvel_test_pch PRIVATE GTest::gtest GTest::gmock)
korvel_test_settings(korvel_test_pch)
# The helper is named as it is found on the include path, not by its
# absolute path: the generated header's text is then the same in every
# clone, and so is the compiler cache's key of the header and of every suite
# compiled with it.
target_include_directories(korvel_test_pch PRIVATE ${PROJECT_SOURCE_DIR}/native/testing)
target_precompile_headers(korvel_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h> [["build_path.h"]])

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
  get_target_property(pch ${target} PRECOMPILE_HEADERS_REUSE_FROM)
  if(NOT pch)
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-includebuild_path.h>)
  endif()
  target_compile_definitions(${target} PRIVATE ${definitions})
endfunction()

function(korvel_add_test name)
  cmake_parse_arguments(T "SANITIZE;SLOW;PLAIN;QT;CXX17" ""
    "SOURCES;LIBS;LABELS;ARGS;ENVIRONMENT;OPTIMISED_TESTS;ONE_PROCESSOR_TESTS" ${ARGN})
  # A suite compiles as one unit: its files share the heavy test and Qt
  # headers, which dominate their compile time.
  set(in_this_pass ON)
  set(filter)
  list(JOIN T_OPTIMISED_TESTS ":" optimised_tests)
  if(T_SANITIZE AND NOT KORVEL_SANITIZE)
    set(in_this_pass OFF)
    if(T_OPTIMISED_TESTS)
      set(in_this_pass ON)
      set(filter --gtest_filter=${optimised_tests})
    endif()
  elseif(T_OPTIMISED_TESTS)
    set(filter --gtest_filter=-${optimised_tests})
  endif()
  set(one_processor OFF)
  if(T_ONE_PROCESSOR_TESTS AND NOT KORVEL_SANITIZE)
    find_program(KORVEL_TASKSET taskset)
    if(KORVEL_TASKSET)
      set(one_processor ON)
    else()
      message(STATUS "${name}: no taskset, so its tests on one processor are not run")
    endif()
  endif()
  if(in_this_pass OR one_processor)
    add_executable(${name} ${T_SOURCES})
  else()
    add_executable(${name} EXCLUDE_FROM_ALL ${T_SOURCES})
  endif()
  korvel_unity_build(${name})
  korvel_test_settings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS})
  set(labels ${T_LABELS})
  if(T_SANITIZE AND (KORVEL_SANITIZE OR NOT T_OPTIMISED_TESTS))
    list(APPEND labels sanitize)
    set_property(GLOBAL APPEND PROPERTY KORVEL_SANITIZED_TESTS ${name})
  endif()
  if(NOT T_PLAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
    # The header is C++ only; a suite with C sources parses its headers itself.
    set(c_sources ${T_SOURCES})
    list(FILTER c_sources INCLUDE REGEX "\\.c$")
    if(T_CXX17)
      set_target_properties(${name} PROPERTIES CXX_STANDARD 17)
    elseif(NOT c_sources AND NOT T_QT)
      target_precompile_headers(${name} REUSE_FROM korvel_test_pch)
    endif()
  endif()
  # A suite runs as one process, in both passes: starting a program that
  # loads the imaging library costs about a tenth of a second of processor
  # time, more than most tests take, and one process per test spent minutes
  # of a two-processor run on starting programs. A failing suite's output
  # names its failing tests; `ctest -R <suite>` and the program's own
  # --gtest_filter run fewer.
  if(one_processor)
    list(JOIN T_ONE_PROCESSOR_TESTS ":" one_processor_tests)
    add_test(NAME ${name}_one_processor
             COMMAND ${KORVEL_ON_FIRST_PROCESSOR} ${KORVEL_TASKSET} $<TARGET_FILE:${name}>
                     --gtest_filter=${one_processor_tests} ${T_ARGS})
    set(environment ${T_ENVIRONMENT} OMP_NUM_THREADS=set:1)
    set_tests_properties(${name}_one_processor PROPERTIES LABELS "${T_LABELS}"
                         ENVIRONMENT_MODIFICATION "${environment}")
  endif()
  if(NOT in_this_pass)
    return()
  endif()
  add_test(NAME ${name} COMMAND ${name} ${filter} ${T_ARGS})
  if(T_SLOW)
    list(APPEND labels slow)
    set_tests_properties(${name} PROPERTIES COST 1000)
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${labels}")
  if(T_ENVIRONMENT)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT_MODIFICATION "${T_ENVIRONMENT}")
  endif()
endfunction()

# korvel_add_benchmark(<name> <source>...)
#   A benchmark program: built by the target `benchmarks` (`make bench`),
#   not by the default build, and never run by ctest.
add_custom_target(benchmarks)
function(korvel_add_benchmark name)
  add_executable(${name} EXCLUDE_FROM_ALL ${ARGN})
  add_dependencies(benchmarks ${name})
endfunction()

function(korvel_finish_testing)
  get_property(tests GLOBAL PROPERTY KORVEL_SANITIZED_TESTS)
  add_custom_target(sanitized_tests DEPENDS ${tests})
endfunction()

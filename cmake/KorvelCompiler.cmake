# Compiler settings shared by every host target.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_C_STANDARD 11)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

include(KorvelCcache)

# mold links the large test programs several times faster than the default
# linker; the output is the same kind of ELF file.
find_program(KORVEL_MOLD mold)
if(KORVEL_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

# The pixel arithmetic is specified bit for bit: no fused multiply-adds and no
# fast-math reassociation, so results match on every machine and thread count.
add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math)

# GCC collects its own garbage once its heap passes 128 MB and again each time
# the heap doubles. Our units (batches of sources, test suites) peak at 300 MB
# to 1 GB, and the collections were 5.5 % of the processor time of the twelve
# largest; collecting only past 1 GB gives the same code (the same
# instructions and data; the debug information's record of the options
# differs) for about 15 % more peak memory per compile.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(--param=ggc-min-heapsize=1048576)
endif()

# korvel_hot_sources(<source>...)
#   The per-pixel loops that an open, a preview, a cut or an export spend
#   their time in, compiled at -O3 in the optimised builds: -O2 leaves most
#   of their unrolling and vectorising out. The results are the same bits,
#   since every operation still rounds as written (no contraction, no fast
#   maths). The sanitizer build compiles them at -O1, as the sanitizers'
#   own advice goes: at -O0 every sample went through a called accessor and
#   a called std::min, and the frame finder's skew search alone was more
#   than half of the C interface suite's time.
function(korvel_hot_sources)
  set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                              PROPERTIES COMPILE_OPTIONS $<IF:$<CONFIG:Debug>,-O1,-O3>)
endfunction()

option(KORVEL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(KORVEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

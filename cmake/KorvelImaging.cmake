# The modules of the imaging library KorvelIMAu. Each module describes
# itself in the CMakeLists.txt of its folder; imaging/CMakeLists.txt adds the
# folders from the bottom of the library to its top and gathers the modules
# into the host library and the DLLs.
#
# korvel_ima_module(<name> [HOST_ONLY] [UNITY_ACROSS_FOLDERS]
#                   [INCLUDE <folder>...] [USES <module>...]
#                   SOURCES <source>... [HOST_SOURCES <source>...] [PE32_SOURCES <source>...])
#   A module: its sources, its public include folders (default: its own
#   folder) and the modules whose headers it includes. On the host it is a
#   static library; in the cross build its objects go into KorvelIMAu.dll.
#   HOST_ONLY marks our host stand-ins for libraries the DLL imports (the JPEG
#   codec, colour management): the cross build keeps only their headers. UNITY_ACROSS_FOLDERS batches sources of several folders
#   into one unit (korvel_unity_build's ACROSS_FOLDERS).
#
#   A module uses only modules added before it. A use that goes up the
#   layering is a cycle in the design and is declared, with its reason, in
#   imaging/ModuleCycles.cmake (korvel_ima_upward_use); the configure fails on
#   any other.
#
# korvel_ima_tests(<folder>)
#   Adds a folder of test suites (host build only).

define_property(GLOBAL PROPERTY KORVEL_IMA_MODULES
  BRIEF_DOCS "Modules of the imaging library, in the order they were added"
  FULL_DOCS "Modules of the imaging library, in the order they were added")

function(korvel_ima_module name)
  cmake_parse_arguments(M "HOST_ONLY;UNITY_ACROSS_FOLDERS" "" "INCLUDE;USES;SOURCES;HOST_SOURCES;PE32_SOURCES" ${ARGN})
  if(NOT M_INCLUDE)
    set(M_INCLUDE .)
  endif()
  set(include_dirs)
  foreach(folder IN LISTS M_INCLUDE)
    cmake_path(ABSOLUTE_PATH folder BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE OUTPUT_VARIABLE folder)
    string(REGEX REPLACE "/$" "" folder "${folder}")
    list(APPEND include_dirs ${folder})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY KORVEL_IMA_MODULES ${name})
  set_property(GLOBAL PROPERTY KORVEL_IMA_USES_${name} ${M_USES})
  set_property(GLOBAL PROPERTY KORVEL_IMA_INCLUDES_${name} ${include_dirs})

  if(KORVEL_PE32_BUILD)
    if(M_HOST_ONLY)
      add_library(${name} INTERFACE)
      target_include_directories(${name} INTERFACE ${include_dirs})
      return()
    endif()
    add_library(${name} OBJECT ${M_SOURCES} ${M_PE32_SOURCES})
    set_property(GLOBAL APPEND PROPERTY KORVEL_IMA_DLL_MODULES ${name})
    # A Windows caller (and an emulated call) only keeps the stack 4-byte
    # aligned; realign where SSE locals need more.
    target_compile_options(${name} PUBLIC -mincoming-stack-boundary=2)
  else()
    add_library(${name} STATIC ${M_SOURCES} ${M_HOST_SOURCES})
    # The modules are linked whole into one shared library (KorvelIMAu_host)
    # that exports all of their symbols, inline ones included: a program
    # using the library then shares one copy of each function-local static.
    set_target_properties(${name} PROPERTIES CXX_STANDARD 17 CXX_EXTENSIONS OFF
      CXX_VISIBILITY_PRESET default VISIBILITY_INLINES_HIDDEN OFF)
  endif()
  target_include_directories(${name} PUBLIC ${include_dirs})
  # Batches of one folder's sources share the heavy headers.
  set(across)
  if(M_UNITY_ACROSS_FOLDERS)
    set(across ACROSS_FOLDERS)
  endif()
  korvel_unity_build(${name} BATCH 16 ${across})
endfunction()

function(korvel_ima_tests folder)
  if(KORVEL_PE32_BUILD)
    return()
  endif()
  if(IS_ABSOLUTE ${folder} OR folder MATCHES "^\\.\\.")
    # A folder of tests beside a module's other folder.
    cmake_path(ABSOLUTE_PATH folder BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE OUTPUT_VARIABLE source)
    file(RELATIVE_PATH relative ${KORVEL_IMA_SOURCE_DIR} ${source})
    add_subdirectory(${source} ${KORVEL_IMA_BINARY_DIR}/${relative})
  else()
    add_subdirectory(${folder})
  endif()
endfunction()

# korvel_ima_upward_use(<module> <used module> <why>)
#   Declares that <module> uses <used module>, added after it: a cycle in the
#   library's design.
function(korvel_ima_upward_use module used why)
  if(why STREQUAL "")
    message(FATAL_ERROR "The upward use ${module} -> ${used} needs its reason.")
  endif()
  set_property(GLOBAL APPEND PROPERTY KORVEL_IMA_UPWARD_USES "${module}->${used}")
endfunction()

# korvel_ima_closure(<module> <out-var>)
#   The module and every module it uses, directly or not.
function(korvel_ima_closure module out)
  set(seen ${module})
  set(queue ${module})
  while(queue)
    list(POP_FRONT queue current)
    get_property(uses GLOBAL PROPERTY KORVEL_IMA_USES_${current})
    foreach(used IN LISTS uses)
      if(NOT used IN_LIST seen)
        list(APPEND seen ${used})
        list(APPEND queue ${used})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# korvel_ima_finish()
#   Checks the layering and gives each module the include folders of the
#   modules it uses, directly or not. The modules do not link each other:
#   object libraries cannot in a cycle, and the host library links them all
#   whole at once (KorvelIMAu_host), so the closure is made here.
function(korvel_ima_finish)
  get_property(modules GLOBAL PROPERTY KORVEL_IMA_MODULES)
  get_property(declared GLOBAL PROPERTY KORVEL_IMA_UPWARD_USES)
  set(found)
  foreach(module IN LISTS modules)
    list(FIND modules ${module} position)
    get_property(uses GLOBAL PROPERTY KORVEL_IMA_USES_${module})
    foreach(used IN LISTS uses)
      list(FIND modules ${used} used_position)
      if(used_position EQUAL -1)
        message(FATAL_ERROR "The imaging module ${module} uses ${used}, which is no module.")
      elseif(used_position GREATER position)
        if(NOT "${module}->${used}" IN_LIST declared)
          message(FATAL_ERROR "The imaging module ${module} uses ${used}, which is added after it: "
            "move the use down the layering or declare it in imaging/ModuleCycles.cmake.")
        endif()
        list(APPEND found "${module}->${used}")
      endif()
    endforeach()
  endforeach()
  foreach(use IN LISTS declared)
    if(NOT use IN_LIST found)
      message(FATAL_ERROR "imaging/ModuleCycles.cmake declares ${use}, which no module uses upward.")
    endif()
  endforeach()
  foreach(module IN LISTS modules)
    get_target_property(type ${module} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      continue()
    endif()
    korvel_ima_closure(${module} closure)
    set(folders)
    foreach(used IN LISTS closure)
      get_property(used_folders GLOBAL PROPERTY KORVEL_IMA_INCLUDES_${used})
      list(APPEND folders ${used_folders})
    endforeach()
    list(REMOVE_DUPLICATES folders)
    target_include_directories(${module} PRIVATE ${folders})
    # The host stand-ins bring their libraries' headers.
    if(NOT KORVEL_PE32_BUILD)
      foreach(used IN LISTS closure)
        if(NOT used STREQUAL module)
          target_include_directories(${module} PRIVATE $<TARGET_PROPERTY:${used},INTERFACE_INCLUDE_DIRECTORIES>)
        endif()
      endforeach()
    endif()
  endforeach()
endfunction()

# korvel_ima_include_dirs(<out-var>)
#   Every module's public include folders, for code that uses the whole
#   library (the test suites, the native library's stage tests).
function(korvel_ima_include_dirs out)
  get_property(modules GLOBAL PROPERTY KORVEL_IMA_MODULES)
  set(folders)
  foreach(module IN LISTS modules)
    get_property(module_folders GLOBAL PROPERTY KORVEL_IMA_INCLUDES_${module})
    list(APPEND folders ${module_folders})
  endforeach()
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

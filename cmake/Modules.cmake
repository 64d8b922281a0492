# Helpers that keep each engine layer a library of its own, with its dependencies declared and
# checked.
#
# Component types register themselves from static initialisers, so executables link every
# module they use whole (a plain static link would drop the registrations nobody references).
# Modules therefore do not link each other; each declares the modules it builds on (DEPS),
# and fb_link_modules() pulls in a target's modules with everything they depend on.
# fb_check_modules() (called once all modules exist) rejects a dependency cycle, and the
# include check (cmake/CheckIncludes.cmake) fails the build when a module includes a module it
# has not declared, or when anything under src/platform/ includes the game.
#
# The game's folders under src/game/ are declared the same way (fb_game_folder in
# src/game/CMakeLists.txt): each names the folders it builds on, and a file may include its own
# folder and every folder below it in that order, never one above or beside it.

set(FB_ALL_MODULES "" CACHE INTERNAL "")
set(FB_GAME_FOLDERS "" CACHE INTERNAL "")

# Static libraries linked whole into each program, or (FB_SHARED_MODULES, the sanitizer build)
# shared ones that every program loads: the sanitizers' checks make each copy of the engine
# a few hundred MB, so thirty test programs with their own copies would fill a small disk.
# Component registrations run either way (a shared library's initialisers run when it loads).
if(FB_SHARED_MODULES)
  set(FB_LIBRARY_KIND SHARED)
else()
  set(FB_LIBRARY_KIND STATIC)
endif()

# fb_module(NAME [DIRS folders under src/platform...] [DEPS modules...] [LIBS system targets...])
# Builds engine_NAME from every .cpp under its folders (default: the calling folder).
function(fb_module name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS;LIBS" ${ARGN})
  if(NOT ARG_DIRS)
    set(ARG_DIRS ${name})
  endif()
  set(sources "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    message(STATUS "engine_${name}: no sources yet, skipped")
    return()
  endif()
  add_library(engine_${name} ${FB_LIBRARY_KIND} ${sources})
  target_link_libraries(engine_${name} PUBLIC Threads::Threads ${ARG_LIBS})
  add_dependencies(engine_${name} fb_check_includes)
  set_property(GLOBAL PROPERTY FB_DIRS_${name} ${ARG_DIRS})
  set_property(GLOBAL PROPERTY FB_DEPS_${name} ${ARG_DEPS})
  set(FB_ALL_MODULES ${FB_ALL_MODULES} ${name} CACHE INTERNAL "")
endfunction()

# Everything `out` reaches from the given names through the global properties PREFIX<name>
# (the declared dependencies), directly or not, each once.
function(fb_closure out prefix)
  set(result "")
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo m)
    if(m IN_LIST result)
      continue()
    endif()
    list(APPEND result ${m})
    get_property(deps GLOBAL PROPERTY ${prefix}${m})
    list(APPEND todo ${deps})
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# The modules the given ones build on, directly or not, each once (themselves included).
function(fb_module_closure out)
  fb_closure(result FB_DEPS_ ${ARGN})
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Fails the configuration when the declared dependencies form a cycle (CMake itself allows
# cycles between static libraries) or name a module that does not exist; writes the table the
# include check reads.
function(fb_check_modules)
  set(table "")
  foreach(m IN LISTS FB_ALL_MODULES)
    get_property(deps GLOBAL PROPERTY FB_DEPS_${m})
    get_property(dirs GLOBAL PROPERTY FB_DIRS_${m})
    foreach(d IN LISTS deps)
      if(NOT d IN_LIST FB_ALL_MODULES)
        message(FATAL_ERROR "engine module ${m} depends on '${d}', which is not a module")
      endif()
      fb_module_closure(reach ${d})
      if(m IN_LIST reach)
        message(FATAL_ERROR "engine modules depend on each other in a cycle: ${m} -> ${d} -> ... -> ${m}")
      endif()
    endforeach()
    string(APPEND table "set(FB_DIRS_${m} \"${dirs}\")\nset(FB_DEPS_${m} \"${deps}\")\n")
  endforeach()
  string(APPEND table "set(FB_MODULES \"${FB_ALL_MODULES}\")\n")
  # The game's folders: each with every folder it may include (its declared ones and theirs).
  foreach(f IN LISTS FB_GAME_FOLDERS)
    get_property(deps GLOBAL PROPERTY FB_GAME_DEPS_${f})
    foreach(d IN LISTS deps)
      if(NOT d IN_LIST FB_GAME_FOLDERS)
        message(FATAL_ERROR "game folder ${f} builds on '${d}', which is not declared before it in src/game/CMakeLists.txt")
      endif()
    endforeach()
    fb_game_closure(reach ${deps})
    string(MAKE_C_IDENTIFIER ${f} key)
    string(APPEND table "set(FB_GAME_REACH_${key} \"${reach}\")\n")
  endforeach()
  string(APPEND table "set(FB_GAME_FOLDERS \"${FB_GAME_FOLDERS}\")\n")
  file(WRITE ${CMAKE_BINARY_DIR}/fb_modules.cmake "${table}")
endfunction()

# fb_game_folder(FOLDER [DEPS folders...]): a folder of src/game/ and the folders it builds on,
# which must be declared before it: declaring in order is what makes a loop impossible.
function(fb_game_folder folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(folder IN_LIST FB_GAME_FOLDERS)
    message(FATAL_ERROR "game folder ${folder} is declared twice")
  endif()
  foreach(d IN LISTS ARG_DEPS)
    if(NOT d IN_LIST FB_GAME_FOLDERS)
      message(FATAL_ERROR "game folder ${folder} builds on '${d}', which is not declared before it")
    endif()
  endforeach()
  if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/game/${folder})
    message(FATAL_ERROR "game folder ${folder} is declared but src/game/${folder} does not exist")
  endif()
  set_property(GLOBAL PROPERTY FB_GAME_DEPS_${folder} ${ARG_DEPS})
  set(FB_GAME_FOLDERS ${FB_GAME_FOLDERS} ${folder} CACHE INTERNAL "")
endfunction()

# The game folders reached through the given ones, each once (themselves included).
function(fb_game_closure out)
  fb_closure(result FB_GAME_DEPS_ ${ARGN})
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# The include check runs whenever a source of src/platform or src/game changes.
function(fb_include_check_target)
  file(GLOB_RECURSE platform_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/*.cpp
       ${CMAKE_SOURCE_DIR}/src/platform/*.h ${CMAKE_SOURCE_DIR}/src/game/*.cpp ${CMAKE_SOURCE_DIR}/src/game/*.h)
  set(stamp ${CMAKE_BINARY_DIR}/fb_includes.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DFB_SOURCE=${CMAKE_SOURCE_DIR}/src -DFB_TABLE=${CMAKE_BINARY_DIR}/fb_modules.cmake
            -DFB_STAMP=${stamp} -P ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
    DEPENDS ${platform_files} ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake ${CMAKE_BINARY_DIR}/fb_modules.cmake
    COMMENT "Checking the engine's and the game's includes against their declared dependencies"
    VERBATIM)
  add_custom_target(fb_check_includes DEPENDS ${stamp})
endfunction()

# fb_game_library(): the game's folders as one library over the whole engine (their order is
# a rule of the sources, checked by the include check, not a link order).
function(fb_game_library)
  set(sources "")
  foreach(dir IN LISTS FB_GAME_FOLDERS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/game/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(game ${FB_LIBRARY_KIND} ${sources})
    target_link_libraries(game PUBLIC nlohmann_json::nlohmann_json)
    add_dependencies(game fb_check_includes)
    set_property(GLOBAL PROPERTY FB_GAME_DEPS ${FB_ALL_MODULES})
  endif()
endfunction()

# fb_link_modules(TARGET names...): engine module names without the engine_ prefix, "game",
# "examples", or ALL (every engine module and the game). Each module brings the modules it depends on; the
# game brings the whole engine. ("data" and "store" are folders of the core layer.)
function(fb_link_modules target)
  set(extra "")
  set(modules "")
  foreach(m IN LISTS ARGN)
    if(m STREQUAL "ALL")
      list(APPEND modules ${FB_ALL_MODULES})
      if(TARGET game AND NOT "game" IN_LIST extra)
        list(APPEND extra game)
      endif()
    elseif(m STREQUAL "game" OR m STREQUAL "examples")
      # The examples build on the game (the level-frame demo walks with its input events).
      foreach(t IN ITEMS ${m} game)
        if(TARGET ${t} AND NOT t IN_LIST extra)
          list(APPEND extra ${t})
        endif()
      endforeach()
      list(APPEND modules ${FB_ALL_MODULES})
    elseif(m STREQUAL "data" OR m STREQUAL "store")
      list(APPEND modules core)
    else()
      list(APPEND modules ${m})
    endif()
  endforeach()
  fb_module_closure(closure ${modules})
  set(libs ${extra})
  foreach(m IN LISTS closure)
    if(TARGET engine_${m})
      list(APPEND libs engine_${m})
    endif()
  endforeach()
  if(FB_SHARED_MODULES)
    target_link_libraries(${target} PRIVATE ${libs})
  else()
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${libs}>")
  endif()
endfunction()

# fb_test(NAME [GL] MODULES m... [SOURCES files...])
# A GoogleTest program over the given sources (default: every .cpp of the calling folder).
# GL: the tests open GL contexts. Mesa's driver leaks a little at exit from a module it has
# already unloaded, which no suppression can name, so leak checking is off for these programs
# (AddressSanitizer's other checks stay on). The environment every test needs (silent audio,
# offscreen video) is set by the shared test main. With FB_TEST_PER_PROGRAM each program is one
# ctest entry and runs all its cases in one process (the sanitizer build: starting a program
# under the sanitizers costs far more than most cases do).
function(fb_test name)
  cmake_parse_arguments(ARG "GL" "" "MODULES;SOURCES" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT ARG_SOURCES)
    message(STATUS "${name}: no sources yet, skipped")
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  fb_link_modules(${name} ${ARG_MODULES})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock fb_test_main)
  target_compile_definitions(${name} PRIVATE FB_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
  if(FB_UNITY_TESTS)
    # Most of a test file's compile is the code GoogleTest, JSON and the engine's inline
    # functions generate, the same in every file: eight files to a unit make it once for them.
    # Each file stays the unit of review and of ctest's names; a file whose local helpers
    # clash with another's is marked SKIP_UNITY_BUILD_INCLUSION in its folder.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    # Included into the unit, a test file counts as a header to GCC, which then warns of every
    # fixture in its anonymous namespace; in a file compiled on its own it does not.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  if(FB_PCH AND TARGET fb_test_pch)
    target_precompile_headers(${name} REUSE_FROM fb_test_pch)
    target_compile_options(${name} PRIVATE -Winvalid-pch)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      # With the standard headers from a precompiled header, GCC 12's optimiser reports a copy
      # out of bounds inside std::string's own operator+ (a false positive of its late
      # array-bounds check, which the same code without the header does not get).
      target_compile_options(${name} PRIVATE -Wno-array-bounds -Wno-stringop-overflow)
    endif()
  endif()
  if(ARG_GL)
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/NoLeakCheck.cpp)
  endif()
  if(FB_TEST_PER_PROGRAM)
    # One ctest entry per program: the program's own output names each failing case.
    add_test(NAME ${name} COMMAND ${name})
  else()
    # One ctest entry per case, named by the case's own name generator (no printed parameter).
    # Suites named "...Child" are the halves a test runs in a child process of its own, and
    # cases named "Figures..." print measured tables when asked (run by hand); neither is a
    # test by itself, so they get no entry.
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES TEST_FILTER "-*Child.*:*.Figures*")
  endif()
endfunction()

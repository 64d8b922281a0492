# Helpers that keep each engine folder a library of its own.
#
# Component types register themselves from static initialisers, so executables must link every
# module whole (a plain static link would drop the registrations nobody references). Modules
# therefore never link each other: they share the include root, declare only their system
# libraries, and executables pull in the modules they need with fb_link_modules().

set(FB_ALL_MODULES "" CACHE INTERNAL "")

# fb_module(NAME [LIBS system targets...])
# Builds engine_NAME from every .cpp under the calling folder.
function(fb_module name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    message(STATUS "engine_${name}: no sources yet, skipped")
    return()
  endif()
  add_library(engine_${name} STATIC ${sources})
  target_link_libraries(engine_${name} PUBLIC Threads::Threads ${ARG_LIBS})
  set(FB_ALL_MODULES ${FB_ALL_MODULES} engine_${name} CACHE INTERNAL "")
endfunction()

# fb_game_library(): the game's subsystem folders as one library, when they hold sources.
function(fb_game_library)
  set(sources "")
  foreach(dir IN ITEMS frame input player items enemies redlight economy ads)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(game STATIC ${sources})
    set(FB_ALL_MODULES ${FB_ALL_MODULES} game CACHE INTERNAL "")
  endif()
endfunction()

# fb_link_modules(TARGET ALL | module names without the engine_ prefix, or "game")
function(fb_link_modules target)
  set(libs "")
  if(ARGN STREQUAL "ALL")
    set(libs ${FB_ALL_MODULES})
  else()
    foreach(m IN LISTS ARGN)
      if(m STREQUAL "game")
        list(APPEND libs game)
      else()
        list(APPEND libs engine_${m})
      endif()
    endforeach()
  endif()
  target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${libs}>")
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
  if(ARG_GL)
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/NoLeakCheck.cpp)
  endif()
  if(FB_TEST_PER_PROGRAM)
    # One ctest entry per program: the program's own output names each failing case.
    add_test(NAME ${name} COMMAND ${name})
  else()
    # One ctest entry per case, named by the case's own name generator (no printed parameter).
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
  endif()
endfunction()

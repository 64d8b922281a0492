# The libraries of the stack, found once. Bullet has no usable target on Debian, so it gets an
# INTERFACE target of ours; stb is header-only and its implementations are compiled in our code.
# The web build (Emscripten) finds the same names elsewhere: cmake/WebDependencies.cmake.
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(Bullet REQUIRED)
find_package(OpenAL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(CURL REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

add_library(fb_bullet INTERFACE)
target_include_directories(fb_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(fb_bullet INTERFACE ${BULLET_LIBRARIES})

add_library(fb_stb INTERFACE)
target_include_directories(fb_stb SYSTEM INTERFACE ${STB_INCLUDE_DIRS})

if(FB_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(FB_BENCH)
  find_package(benchmark REQUIRED)
endif()

# The stack's libraries for the web build (Emscripten), from the prefix tools/web/deps.sh fills:
# the same target names the desktop build links, so the engine's modules stay as they are.
# There is no curl (the remote read runs on the browser's fetch) and no threads (a build with
# them needs cross-origin isolation, which third-party ad scripts on a real site break).
if(NOT FB_WEB_PREFIX OR NOT EXISTS "${FB_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "the web build needs FB_WEB_PREFIX from tools/web/deps.sh (see docs/web.md)")
endif()
add_library(SDL2::SDL2 INTERFACE IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${FB_WEB_PREFIX}/include/SDL2"
                      INTERFACE_LINK_LIBRARIES "${FB_WEB_PREFIX}/lib/libSDL2.a")

add_library(Threads::Threads INTERFACE IMPORTED)

add_library(fb_bullet INTERFACE)
target_include_directories(fb_bullet SYSTEM INTERFACE "${FB_WEB_PREFIX}/include/bullet")
target_link_libraries(fb_bullet INTERFACE "${FB_WEB_PREFIX}/lib/libBulletDynamics.a"
                      "${FB_WEB_PREFIX}/lib/libBulletCollision.a" "${FB_WEB_PREFIX}/lib/libLinearMath.a")

add_library(OpenAL::OpenAL INTERFACE IMPORTED)
set_target_properties(OpenAL::OpenAL PROPERTIES INTERFACE_LINK_LIBRARIES "-lopenal")

add_library(SQLite::SQLite3 INTERFACE IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${FB_WEB_PREFIX}/include"
                      INTERFACE_LINK_LIBRARIES "${FB_WEB_PREFIX}/lib/libsqlite3.a")

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${FB_WEB_PREFIX}/include")

add_library(CURL::libcurl INTERFACE IMPORTED)

add_library(fb_stb INTERFACE)
target_include_directories(fb_stb SYSTEM INTERFACE "${FB_WEB_PREFIX}/include/stb")

# Exceptions are caught (JSON faults are reported, not fatal), as on the desktop.
add_compile_options(-fexceptions)
# The coroutines of the web compiler's library are still the experimental ones (Coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
set(FB_TESTS OFF CACHE BOOL "" FORCE)
set(FB_BENCH OFF CACHE BOOL "" FORCE)
# The game's folders include the header-only libraries without linking a target for them.
include_directories(SYSTEM "${FB_WEB_PREFIX}/include")
